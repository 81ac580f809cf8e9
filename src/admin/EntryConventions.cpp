/*
 * Gives a window's controls their Enter key and focus colour habits through one shared event
 * filter. installEntryConventions puts the filter on the child widgets that exist at that moment
 * and paints the starting colours; from then on the filter reacts to key and focus events by
 * itself. A control created later gets no filter from that call.
 */
#include "admin/EntryConventions.h"

#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QWidget>

namespace admin {

namespace {

bool isTextBox(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o);
}

void setBase(QWidget *w, const QColor &colour)
{
    // Only the Base role of a palette copy is replaced, so the widget's other colours stay as they
    // were.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

class EntryFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                return false;
            // Checkable buttons such as check boxes skip this branch and get the Tab below, so
            // Enter passes over them without changing their state.
            if (auto *button = qobject_cast<QAbstractButton *>(w);
                button && !button->isCheckable()) {
                button->click();
                return true;
            }
            // The Tab goes to the control itself and passes through this filter again, where the
            // first key test lets it on to the control's own Tab handling.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &tab);
            return true;
        }
        case QEvent::FocusIn:
            if (isTextBox(w)) {
                setBase(w, FocusedFieldColour);
                if (auto *edit = qobject_cast<QLineEdit *>(w))
                    edit->selectAll();
                else
                    static_cast<QPlainTextEdit *>(w)->selectAll();
            }
            // The control still needs the event for its own focus handling, so it is not consumed.
            return false;
        case QEvent::FocusOut:
            if (isTextBox(w))
                setBase(w, UnfocusedFieldColour);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void installEntryConventions(QWidget *window)
{
    // The window is the filter's parent, so the one object lives as long as the controls it
    // serves.
    auto *filter = new EntryFilter(window);
    // The search is recursive and also reaches line edits inside spin boxes; the window itself is
    // not in the list.
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        w->installEventFilter(filter);
        // Tab in a multi-line box moves on as well, so Enter does too.
        if (auto *text = qobject_cast<QPlainTextEdit *>(w))
            text->setTabChangesFocus(true);
    }
    resetFieldColours(window);
}

void setCancelButton(QWidget *window, QAbstractButton *button)
{
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, button, [button] {
        // click() ignores a disabled button but still works on a hidden one, hence the visibility
        // test.
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}

void resetFieldColours(QWidget *window)
{
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (isTextBox(w))
            setBase(w, w->hasFocus() ? FocusedFieldColour : UnfocusedFieldColour);
    }
}

QLabel *headingLabel(const QString &text, int pointSize)
{
    // The label has no parent yet; it gets an owner when the caller places it in a window.
    auto *heading = new QLabel(text);
    QFont font = heading->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

bool askCancelTransaction(const QString &title)
{
    return ui::message(QStringLiteral("Do you want to Cancel Transaction?"), ui::Buttons::YesNo,
                       ui::Icon::Question, title) == ui::Answer::Yes;
}

} // namespace admin
