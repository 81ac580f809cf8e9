#include "gstreturns/MDIForm1.h"

#include "gstreturns/HandOver.h"
#include "gstreturns/ReturnPanel.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>

namespace gstreturns {

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent), m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    m_area->setBackground(palette().brush(QPalette::Dark));
    // Closing a preview brings back the window it was opened from, not the first one.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_area);
    resize(px(15660), px(9930));
    move(px(100), px(500));
    ui::setWindowHost([this](QWidget *w) { showChild(w); });
}

MDIForm1::~MDIForm1()
{
    ui::setWindowHost({});
}

void MDIForm1::showChild(QWidget *window)
{
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        if (sub->widget() == window) {
            m_area->setActiveSubWindow(sub);
            return;
        }
    }
    // The report preview opens maximised with its caption; the panels and the report
    // windows have no frame of their own and stand at the top left.
    const bool preview = window->objectName() == QLatin1String("frmCRViewer");
    QMdiSubWindow *sub =
        m_area->addSubWindow(window, preview ? Qt::WindowFlags() : Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (preview) {
        sub->showMaximized();
    } else {
        sub->move(0, px(12));
        sub->show();
    }
    m_area->setActiveSubWindow(sub);
}

bool MDIForm1::startUp()
{
    StartUpResult result;
    runTrapped([&] { result = takeHandOver(); });
    if (!result.opened) {
        if (!result.message.isEmpty())
            ui::message(result.message, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return false;
    }
    setWindowTitle(result.title);
    auto *panel = qobject_cast<ReturnPanel *>(ui::createWindow(QStringLiteral("frmGSTReport1")));
    if (!panel)
        return false;
    connect(panel, &ReturnPanel::endProgram, qApp, &QCoreApplication::quit);
    showChild(panel);
    return true;
}

} // namespace gstreturns
