/*
 * Shows a strip and the wait cursor for as long as the object lives: the constructor puts both up
 * and the destructor takes both away. It is therefore meant as a local variable around the
 * blocking request.
 */
#include "messaging/SendingNotice.h"

#include "messaging/SmsGateway.h"
#include "platform/net/Http.h"

#include <QApplication>
#include <QLabel>

namespace messaging {

SendingNotice::SendingNotice(QWidget *window, const QString &what, int waitMs) : m_waitMs(waitMs)
{
    // Without a window m_active stays false, so the destructor does not restore an override cursor
    // that was not set here.
    if (!window)
        return;
    m_label = new QLabel(text(what, waitMs), window);
    m_label->setObjectName(QStringLiteral("lblSendingNotice"));
    m_label->setStyleSheet(
        QStringLiteral("background: rgb(255, 255, 192); border: 1px solid gray; padding: 4px;"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(0, 0, window->width(), m_label->sizeHint().height());
    m_label->show();
    m_label->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_active = true;
    // Painted at once, because the request that follows may block before the event loop gets to
    // it.
    m_label->repaint();
}

SendingNotice::~SendingNotice()
{
    if (!m_active)
        return;
    // The QPointer is null if the window has already deleted its child label, and deleting null
    // does nothing. The cursor still has to be restored then, which is why m_active is tested and
    // not the label.
    delete m_label.data();
    QApplication::restoreOverrideCursor();
}

void SendingNotice::setWhat(const QString &what)
{
    if (!m_label)
        return;
    m_label->setText(text(what, m_waitMs));
    m_label->repaint();
}

QString SendingNotice::text(const QString &what, int waitMs)
{
    const QString bound = waitMs < 0 ? smsRequestTimeoutText() : net::Wait::text(waitMs);
    return what + QStringLiteral("... (waiting at most ") + bound +
           QStringLiteral(" for an answer)");
}

} // namespace messaging
