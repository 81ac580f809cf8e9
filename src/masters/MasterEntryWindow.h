#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace db {
class Recordset;
}
namespace ui {
class EntryForm;
}

namespace masters {

// The one design of the small masters (categories, delivery modes, jobs): the whole table
// listed by name, an entry area open only while a row is added or edited, the row's key in
// a hidden box, and the New/Save, Update, Delete and Close/Cancel buttons. A window builds
// its controls, calling createButtons() after its list and key box so that Tab reaches
// them in that order, then setUpEntry(), registers its own fields with m_form and calls
// loadEntry(); the buttons and the list's double click are handled here through the
// window's hooks.
class MasterEntryWindow : public QWidget
{
    Q_OBJECT
public:
    ~MasterEntryWindow() override;
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

    QFrame *fraInformation = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    // `word` names the master in its messages ("Job", "Category", "DeliveryMode"). The
    // window is white and is deleted when it closes.
    MasterEntryWindow(const QString &word, QWidget *parent);

    // The four buttons, "&New", "&Update", "&Delete" and "&Close", named as their members.
    void createButtons();
    // The entry conventions for the buttons and the entry area, the name box as a text box
    // that takes no quotes and the list as a field; a double click in the list opens its row.
    void setUpEntry(QTreeWidget *list, QLineEdit *name, QLineEdit *key);
    // The opening steps: empty boxes, the company database, the list, the entry closed.
    void loadEntry();
    // Opens the list's current row for change.
    void openListRow();

    // The window's own part.
    virtual void ClearTextBoxes() = 0;
    virtual void FillList() = 0;
    // One row by its key; empty when the key has none.
    virtual db::Recordset readRow(qint64 key) = 0;
    virtual void LoadFields(const db::Recordset &row) = 0;
    virtual QString rowName(const db::Recordset &row) const = 0;
    // Whether the entry's own boxes may be stored (each refusal shown in its box).
    virtual bool fieldsAccepted() { return true; }
    // Stores the entry as a new row and returns its key.
    virtual qint64 addRow() = 0;
    virtual void updateRow() = 0;
    // Why the row may not be deleted; empty when it may.
    virtual QString useMessage(qint64 key) = 0;
    virtual void deleteRow(qint64 key) = 0;

    ui::EntryForm *m_form = nullptr;
    // Cancel asks "Do you want to Cancel Transaction?"; without, Cancel closes the window.
    bool m_cancelAsks = true;

private:
    // After a row is stored or deleted: the boxes emptied, the list read again, the entry
    // closed.
    void backToIdle();

    QString m_word;
    QTreeWidget *m_list = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QLineEdit *m_keyBox = nullptr;
};

} // namespace masters
