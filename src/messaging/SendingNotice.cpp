#include "messaging/SendingNotice.h"

#include "messaging/SmsGateway.h"

#include <QApplication>
#include <QLabel>

namespace messaging {

SendingNotice::SendingNotice(QWidget *window, const QString &what)
{
    if (!window)
        return;
    m_label = new QLabel(text(what), window);
    m_label->setObjectName(QStringLiteral("lblSendingNotice"));
    m_label->setStyleSheet(
        QStringLiteral("background: rgb(255, 255, 192); border: 1px solid gray; padding: 4px;"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(0, 0, window->width(), m_label->sizeHint().height());
    m_label->show();
    m_label->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_active = true;
    m_label->repaint();
}

SendingNotice::~SendingNotice()
{
    if (!m_active)
        return;
    delete m_label.data();
    QApplication::restoreOverrideCursor();
}

QString SendingNotice::text(const QString &what)
{
    return what + QStringLiteral("... (waiting at most ") + smsRequestTimeoutText() +
           QStringLiteral(" for an answer)");
}

} // namespace messaging
