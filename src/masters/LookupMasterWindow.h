#pragma once

#include "masters/LookupStore.h"
#include "masters/MasterEntryWindow.h"

class QLabel;

namespace masters {

// The category and delivery-mode masters: a name (and for categories a discount rate) per
// row of a lookup table.
class LookupMasterWindow : public MasterEntryWindow
{
    Q_OBJECT
public:
    void LV1_DblClick() { openListRow(); }

    QTreeWidget *LV1;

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
    void ClearTextBoxes() override;
    void FillList() override;
    db::Recordset readRow(qint64 key) override;
    void LoadFields(const db::Recordset &row) override;
    QString rowName(const db::Recordset &row) const override;
    bool fieldsAccepted() override;
    qint64 addRow() override;
    void updateRow() override;
    QString useMessage(qint64 key) override;
    void deleteRow(qint64 key) override;

    const LookupDefinition &m_def;
};

} // namespace masters
