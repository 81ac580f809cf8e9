#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class EntryForm;
}

// The SMS template editor: every template of the six events in one list, ticked when
// enabled; a double-click opens one in the editing frame, where fields of its event are
// inserted as placeholders, and it is stored, copied, made the default or deleted.
class frmSMSTemplate : public QWidget
{
    Q_OBJECT
public:
    explicit frmSMSTemplate(QWidget *parent = nullptr);
    ~frmSMSTemplate() override;

    // The "SMS Templates" right of the signed-in user; the window opens only with it,
    // whichever way it is asked for.
    static bool mayOpen();

    // Columns of LV1.
    enum Column { ColProcess, ColTemplate, ColId };

    QLabel *lblHeader;
    QPushButton *cmdClose;
    QTreeWidget *LV1;
    QFrame *fraMessage;
    QLabel *lblMessageType;
    QLabel *lblClose;
    QPlainTextEdit *txtMessage;
    QListWidget *LV2;
    QCheckBox *chkSetDefault;
    QLabel *lblLength;
    QLabel *lblSMS;
    QPushButton *cmdSaveNew;
    QPushButton *cmdOK;
    QPushButton *cmdDelete;
    // The template being edited (empty for a new one) and its event.
    QLineEdit *txtMessageID;
    QLineEdit *txtMessageType;

    void ListSmsTemplates();
    void LV1_DblClick();
    void LV2_DblClick();
    void txtMessage_Change();
    void cmdOK_Click();
    void cmdSaveNew_Click();
    void cmdDelete_Click();
    void lblClose_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void Form_Load();
    void LoadProcessTemplates(const QString &process);
    void FillSmsDynamicFields(const QString &process);
    void LV1_ItemCheck(QTreeWidgetItem *item);
    void ClearTextBoxes();
    bool save();

    ui::EntryForm *m_form;
    bool m_loading = false;
};
