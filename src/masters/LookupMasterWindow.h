#pragma once

#include "masters/LookupStore.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ui {
class EntryForm;
}
namespace masters {

// The one design of the category and delivery-mode masters: the whole table listed by
// name, an entry area open only while a row is added or edited, the row's key in a hidden
// box, and the New/Save, Update, Delete and Close/Cancel buttons.
class LookupMasterWindow : public QWidget
{
    Q_OBJECT
public:
    ~LookupMasterWindow() override;
    void cmdAdd_Click();
    void LV1_DblClick();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

    QFrame *fraInformation;
    QTreeWidget *LV1;
    QPushButton *cmdAdd;
    QPushButton *cmdUpdate;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;

protected:
    // `word` names the master in its messages ("Category", "DeliveryMode").
    LookupMasterWindow(const LookupDefinition &definition, const QString &word,
                       const QString &title, const QString &nameLabel, const QString &nameBox,
                       const QString &keyBox, const QStringList &headings, QWidget *parent);

    QLineEdit *m_name;
    QLineEdit *m_rate = nullptr; // categories only
    QLineEdit *m_key;
    QLabel *m_title;

private:
    void FillList();
    void LoadFields(const db::Recordset &row);
    void ClearTextBoxes();
    void ResetFieldColours();

    const LookupDefinition &m_def;
    QString m_word;
    ui::EntryForm *m_form;
};

} // namespace masters
