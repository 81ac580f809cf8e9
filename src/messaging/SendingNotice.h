#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// While a window waits for the SMS gateway or the vendor's services, a strip across its top
// says what it waits for and for how long at most, the whole action's wait however many
// requests it makes; it goes when the wait ends. The request lets the window paint but takes
// no input meanwhile.
namespace messaging {

class SendingNotice
{
public:
    // `waitMs`: the action's whole wait; the SMS senders' by default.
    SendingNotice(QWidget *window, const QString &what, int waitMs = -1);
    ~SendingNotice();
    SendingNotice(const SendingNotice &) = delete;
    SendingNotice &operator=(const SendingNotice &) = delete;

    // The next step of the same action, under the same wait.
    void setWhat(const QString &what);

    // The text a notice shows: what, and the longest wait.
    static QString text(const QString &what, int waitMs = -1);

private:
    QPointer<QLabel> m_label;
    bool m_active = false;
    int m_waitMs = -1;
};

} // namespace messaging
