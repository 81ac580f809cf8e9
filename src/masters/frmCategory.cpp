/*
 * Sets up the shared lookup window for categories, whose list has a third column for the discount.
 */
#include "masters/frmCategory.h"
#include "platform/ui/WindowShape.h"

frmCategory::frmCategory(QWidget *parent)
    : LookupMasterWindow(
          masters::categoryDefinition(), QStringLiteral("Category"),
          QStringLiteral("CATEGORY ENTRY FORM"), QStringLiteral("Category "),
          QStringLiteral("txtCategoryName"), QStringLiteral("txtCategoryID"),
          {QStringLiteral("CategoryID"), QStringLiteral("Category"), QStringLiteral("DIscount %")},
          parent)
{
    setObjectName(QStringLiteral("frmCategory"));
    ui::setWindowShape(this, {ui::Placement::Centred, ui::Frame::Untitled, false});
    // These are second names for the base window's own boxes, not new widgets; both pointers reach
    // the same text.
    txtCategoryName = m_name;
    txtDiscountRate = m_rate;
    txtCategoryID = m_key;
}
