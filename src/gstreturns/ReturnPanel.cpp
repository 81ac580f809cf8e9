/*
 * Builds a panel of coloured buttons from a table of PanelButton entries and opens the window a
 * clicked button names. The constructor turns each entry into a QPushButton, sized from twips
 * through px(), and connects it to cmdGST_Click(), which looks the entry up by index and creates,
 * titles and shows the window under runTrapped(). The title bar is a label, so its clicks arrive
 * through eventFilter() and end in lblClose1_Click(), as do those of the Close button. m_buttons
 * and m_cmdGST run in parallel, and button() relies on that.
 */
#include "gstreturns/ReturnPanel.h"

#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/ui/WindowRegistry.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

namespace gstreturns {

namespace {

// A caption broken at its blanks into lines that each fit the button, as the panel is drawn.
QString wrapped(const QString &caption, const QFontMetrics &fm, int width)
{
    // Lines are filled greedily: with room for about ten letters, "Sales to Buyers" becomes "Sales
    // to" and "Buyers". Line breaks already in the caption are kept.
    QStringList lines;
    for (const QString &given : caption.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : given.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The empty check lets a word wider than the button stand on a line of its own instead
            // of putting an empty line before it.
            if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ReturnPanel::ReturnPanel(const QString &name, const QVector<PanelButton> &buttons, QWidget *parent)
    : QWidget(parent), m_buttons(buttons)
{
    setFixedSize(px(15300), px(9705));
    auto *frame = new QFrame(this);
    frame->setGeometry(0, 0, width(), height());
    frame->setStyleSheet(QStringLiteral("background: rgb(186, 232, 245);"));

    const QString bar = QStringLiteral("background: rgb(39, 135, 182); color: white; "
                                       "font: bold 14pt 'Calibri';");
    lblClose1 = new QLabel(frame);
    lblClose1->setObjectName(QStringLiteral("lblClose1"));
    // The bars span the panel, so the close mark at the bar's end stays in sight.
    lblClose1->setGeometry(0, 0, width(), px(345));
    lblClose1->setStyleSheet(bar);
    lblClose1->setAlignment(Qt::AlignCenter);
    lblClose1->setText(name);
    lblClose1->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the panel watches the label's events itself.
    lblClose1->installEventFilter(this);
    auto *x = new QLabel(QStringLiteral("X "), lblClose1);
    x->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Lets the mouse through to lblClose1 below; otherwise a click on the mark would go to this
    // label, which has no event filter.
    x->setAttribute(Qt::WA_TransparentForMouseEvents);
    x->adjustSize();
    x->move(lblClose1->width() - x->width(), (lblClose1->height() - x->height()) / 2);
    auto *footer = new QLabel(frame);
    footer->setGeometry(0, px(9360), width(), px(345));
    footer->setStyleSheet(bar);

    for (const PanelButton &b : m_buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), frame);
        button->setObjectName(QStringLiteral("cmdGST_%1").arg(b.index));
        button->setGeometry(px(b.x), px(b.y), px(b.width), px(b.height));
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: white; font: bold 12.75pt 'Calibri'; border: 0; "
                           "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(%1, "
                           "%2, %3), stop:1 rgb(237, 243, 243)); } QPushButton:disabled { "
                           "color: #D0D0D0; }")
                .arg(b.red)
                .arg(b.green)
                .arg(b.blue));
        // Applies the style sheet's font now; without it the caption could be measured in the
        // default font and broken at the wrong places.
        button->ensurePolished();
        button->setText(wrapped(button->text(), button->fontMetrics(), button->width() - 8));
        button->setEnabled(ui::isWindowRegistered(QString::fromLatin1(b.window)));
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmdGST_Click(index); });
        // Appended in the order of m_buttons, so position i means the same button in both vectors.
        m_cmdGST << button;
    }
    // Beyond the panel's edge, as the panel was designed; its click closes like the bar.
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setGeometry(px(15720), px(2040), px(855), px(495));
    connect(cmdClose, &QPushButton::clicked, this, &ReturnPanel::lblClose1_Click);
}

QPushButton *ReturnPanel::button(int index) const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].index == index)
            return m_cmdGST[i];
    }
    return nullptr;
}

QWidget *ReturnPanel::cmdGST_Click(int index)
{
    for (const PanelButton &b : m_buttons) {
        if (b.index != index)
            continue;
        // Declared outside the trapped work, so a failure reported while the window is being
        // created leaves it null and the caller gets nullptr.
        QWidget *window = nullptr;
        runTrapped([&] {
            window = ui::createWindow(QString::fromLatin1(b.window));
            if (!window)
                return;
            if (b.section) {
                if (auto *header = window->findChild<QLabel *>(QStringLiteral("lblHeader1")))
                    header->setText(QString::fromUtf8(b.section));
            }
            ui::showWindow(window);
        });
        return window;
    }
    return nullptr;
}

void ReturnPanel::lblClose1_Click()
{
    // In this case the panel only emits the signal and does not close itself; ending the program
    // is left to the receiver.
    if (m_endsProgram) {
        emit endProgram();
        return;
    }
    // Windows opened from this panel stay open.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

bool ReturnPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release and consumes it; other events go on to the base class.
    if (watched == lblClose1 && event->type() == QEvent::MouseButtonRelease) {
        lblClose1_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace gstreturns
