/*
 * Builds an entry window over one lookup table from a LookupDefinition and the texts handed to the
 * constructor, and supplies the hooks that MasterEntryWindow calls from its buttons and list. Rows
 * are read and written through the LookupStore functions, with the same definition each time. The
 * hidden key box links the steps: LoadFields() puts the opened row's key there and updateRow()
 * stores under it. Whether the definition names a rate column decides if m_rate exists, so the
 * hooks test that pointer before using it.
 */
#include "masters/LookupMasterWindow.h"

#include "data/EntryWidgets.h"
#include "data/TextHelpers.h"
#include "masters/MasterHelpers.h"
#include "masters/MastersText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

namespace {

const QString DiscountRateCaption = masters::LookupRateCaption;

QFont entryFont()
{
    QFont f(QStringLiteral("Trebuchet MS"));
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

} // namespace

// The definition is kept by reference, so it has to outlive the window; categoryDefinition() and
// deliveryModeDefinition() return function statics, which do.
LookupMasterWindow::LookupMasterWindow(const LookupDefinition &definition, const QString &word,
                                       const QString &title, const QString &nameLabel,
                                       const QString &nameBox, const QString &keyBox,
                                       const QStringList &headings, QWidget *parent)
    : MasterEntryWindow(word, parent), m_def(definition)
{
    // At 15 twips to the pixel, 7110 / 15 = 474 and 6765 / 15 = 451.
    resize(474, 451); // 7110 x 6765 twips

    m_title = new QLabel(title, this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Tw Cen MT Condensed Extra Bold"));
    titleFont.setPointSizeF(20.25);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    fraInformation = new QFrame(this);
    fraInformation->setObjectName(QStringLiteral("fraInformation"));
    auto *entry = new QGridLayout(fraInformation);
    m_name = new QLineEdit(fraInformation);
    m_name->setObjectName(nameBox);
    QPalette navy = m_name->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    m_name->setPalette(navy);
    m_name->setFont(entryFont());
    entry->addWidget(new QLabel(nameLabel, fraInformation), 0, 0);
    entry->addWidget(m_name, 0, 1);
    // Without a rate column m_rate stays null, and the name is the only box in the entry area.
    if (!definition.rateColumn.isEmpty()) {
        m_rate = new QLineEdit(fraInformation);
        m_rate->setObjectName(QStringLiteral("txtDiscountRate"));
        m_rate->setPalette(navy);
        m_rate->setFont(entryFont());
        m_rate->setMaximumWidth(120);
        entry->addWidget(new QLabel(DiscountRateCaption, fraInformation), 1, 0);
        entry->addWidget(m_rate, 1, 1, Qt::AlignLeft);
    }

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    LV1->setAllColumnsShowFocus(true);
    LV1->setHeaderLabels(headings);
    // openListRow() reads the key from column 0 of the current item, so the column is hidden
    // rather than left out.
    LV1->setColumnHidden(0, true); // the key
    // Two headings are key and name, so the name gets 430 pixels; a third one, the rate, leaves it
    // 290.
    LV1->setColumnWidth(1, headings.size() > 2 ? 290 : 430);
    if (headings.size() > 2)
        LV1->headerItem()->setTextAlignment(2, Qt::AlignRight);
    data::StripeListView(LV1);

    // The key box sits in an invisible frame: it never shows, yet its text carries the opened
    // row's key between the hooks.
    auto *hidden = new QFrame(this);
    hidden->setVisible(false);
    m_key = new QLineEdit(hidden);
    m_key->setObjectName(keyBox);
    m_key->setReadOnly(true);
    m_key->setFocusPolicy(Qt::NoFocus);

    createButtons();
    QFont buttonFont(QStringLiteral("Trebuchet MS"));
    buttonFont.setPointSizeF(11.25);
    buttonFont.setBold(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose}) {
        b->setFont(buttonFont);
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(fraInformation);
    layout->addWidget(LV1, 1);
    layout->addLayout(buttons);
    layout->addWidget(hidden);

    // setUpEntry() creates m_form and needs the buttons and fraInformation, so it follows them and
    // comes before the rate box is registered.
    setUpEntry(LV1, m_name, m_key);
    if (m_rate) {
        m_form->addTextBox(m_rate);
        data::installKeyFilter(m_rate, data::KeyPressDecimal);
    }
    // This runs last because it calls ClearTextBoxes() and FillList(), which need every control.
    // During construction those calls reach this class's versions, not overrides in a subclass.
    loadEntry();
}

void LookupMasterWindow::FillList()
{
    // Cleared before the read, so a database error leaves an empty list instead of old rows.
    LV1->clear();
    try {
        const db::Recordset rs = lookupRows(m_def);
        QList<QTreeWidgetItem *> items;
        for (int r = 0; r < rs.recordCount(); ++r) {
            // The texts follow the heading order: key, name, then the rate when there is one.
            QStringList texts{QString::number(rs.at(r, m_def.keyColumn).toLongLong()),
                              db::variantText(rs.at(r, m_def.nameColumn))};
            // The list shows two decimals, 12.5 as "12.50", while LoadFields() puts "12.5" in the
            // box.
            if (!m_def.rateColumn.isEmpty())
                texts << QString::number(db::variantNumber(rs.at(r, m_def.rateColumn)), 'f', 2);
            auto *item = new QTreeWidgetItem(texts);
            if (texts.size() > 2)
                item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        LV1->addTopLevelItems(items);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void LookupMasterWindow::LoadFields(const db::Recordset &row)
{
    // A filled key box is what lets the Update and Delete buttons go ahead.
    m_key->setText(QString::number(row.id(m_def.keyColumn)));
    m_name->setText(row.text(m_def.nameColumn));
    if (m_rate)
        m_rate->setText(plainNumber(row.number(m_def.rateColumn)));
}

void LookupMasterWindow::ClearTextBoxes()
{
    m_name->clear();
    if (m_rate)
        m_rate->clear();
    // With the key gone, Update and Delete find no opened row and stop with a message.
    m_key->clear();
}

db::Recordset LookupMasterWindow::readRow(qint64 key)
{
    return lookupRow(m_def, key);
}

QString LookupMasterWindow::rowName(const db::Recordset &row) const
{
    return row.text(m_def.nameColumn);
}

bool LookupMasterWindow::fieldsAccepted()
{
    return !m_rate || data::PercentAccepted(m_rate, DiscountRateCaption);
}

qint64 LookupMasterWindow::addRow()
{
    // Without a rate box the rate is passed as 0, which addLookup() ignores for a table that has
    // no rate column.
    return addLookup(m_def, m_name->text(), m_rate ? typedNumber(m_rate->text()) : 0);
}

void LookupMasterWindow::updateRow()
{
    updateLookup(m_def, m_key->text().toLongLong(), m_name->text(),
                 m_rate ? typedNumber(m_rate->text()) : 0);
}

QString LookupMasterWindow::useMessage(qint64 key)
{
    return lookupUseMessage(m_def, key);
}

void LookupMasterWindow::deleteRow(qint64 key)
{
    deleteLookup(m_def, key);
}

} // namespace masters
