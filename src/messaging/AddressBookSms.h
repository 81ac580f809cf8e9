#pragma once

#include <QObject>
#include <QStringList>

class frmAddressBook;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class Grid;
}

// The address book's message panel (its frame fraSMS): a text for the customers ticked in
// the list, typed or taken from the "Customer Master" templates. A plain text goes out in
// one request with every number; a text with placeholders is filled for each customer and
// queued for the outside sender program, which the panel then starts.
namespace messaging {

class AddressBookSms : public QObject
{
public:
    explicit AddressBookSms(frmAddressBook *window);

    // The panel of a window, or nullptr when none was installed.
    static AddressBookSms *of(const frmAddressBook *window);
    // The pause before the outside sender is started, so the queue is written through.
    static int senderStartDelayMs;

    QLabel *Label1;
    QLabel *Label6;
    QLabel *Label3;
    QPlainTextEdit *txtMessage;
    QLabel *lblLength;
    QLabel *lblSMS;
    QPushButton *cmdSendSMS;
    QLabel *lblDefine;
    QLabel *lblSelect;
    QLabel *lblStatus;
    widgets::Grid *GridSMS;

    void FillSmsTemplateGrid();
    void cmdSendSMS_Click();
    void txtMessage_Change();
    void lblDefine_Click();
    void lblSelect_Click();
    void GridSMS_DblClick();
    void Label6_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void SendBulkSms();
    void QueuePersonalisedSms();

    frmAddressBook *m_window;
    QStringList m_templates; // the texts of GridSMS's rows
};

// Makes every address book carry the panel.
void installAddressBookSms();

} // namespace messaging
