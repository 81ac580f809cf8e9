#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// While a window waits for the SMS gateway or the vendor's services, a strip across its top
// says what it waits for and for how long at most; it goes when the wait ends. The request
// lets the window paint but takes no input meanwhile.
namespace messaging {

class SendingNotice
{
public:
    SendingNotice(QWidget *window, const QString &what);
    ~SendingNotice();
    SendingNotice(const SendingNotice &) = delete;
    SendingNotice &operator=(const SendingNotice &) = delete;

    // The text a notice shows: what, and the longest wait.
    static QString text(const QString &what);

private:
    QPointer<QLabel> m_label;
    bool m_active = false;
};

} // namespace messaging
