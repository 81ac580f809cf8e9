/*
 * Gives the fields of an entry window their keyboard and focus behaviour through one shared event
 * filter. The registering methods go through watch(), which installs the filter, and then store
 * their handler under the field; eventFilter() looks the handlers up when key and focus events
 * arrive. setMode() works apart from this, on the buttons and areas already handed over, so
 * setButtons() has to come before the setMode() call that is to affect them.
 */
#include "masters/EntryForm.h"

#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>

namespace masters {

EntryForm::EntryForm(QWidget *window) : QObject(window), m_window(window) {}

void EntryForm::watch(QWidget *field)
{
    if (m_fields.contains(field))
        return;
    // Maps a watched object to the field it acts for: a field to itself, a combo's line edit to
    // the combo. eventFilter() tells the two apart by comparing the watched object with the field.
    m_fields.insert(field, field);
    field->installEventFilter(this);
    // An editable combo box types into its own line edit.
    if (auto *combo = qobject_cast<QComboBox *>(field)) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Null unless the combo is already editable, so make it editable before registering it: a
        // later watch() returns at the check above and would not pick up the new line edit.
        if (QLineEdit *edit = combo->lineEdit()) {
            m_fields.insert(edit, field);
            edit->installEventFilter(this);
        }
    }
}

void EntryForm::addField(QWidget *field)
{
    watch(field);
}

void EntryForm::addTextBox(QLineEdit *box)
{
    watch(box);
    m_textBoxes.append(box);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, UnfocusedFieldColour);
    box->setPalette(p);
}

// The action's result decides the focus: true moves on to the next field, false stays. A second
// action for the same field replaces the first.
void EntryForm::onEnter(QWidget *field, std::function<bool()> action)
{
    watch(field);
    m_enter.insert(field, std::move(action));
}

void EntryForm::onFocus(QWidget *field, std::function<void()> action)
{
    watch(field);
    m_focus.insert(field, std::move(action));
}

void EntryForm::onFocusOut(QWidget *field, std::function<void()> action)
{
    watch(field);
    m_focusOut.insert(field, std::move(action));
}

void EntryForm::onKey(QWidget *field, int key, std::function<void()> action)
{
    watch(field);
    m_keys[field].insert(key, std::move(action));
}

// The filter gets a character code and returns 0 to swallow the key.
void EntryForm::filterKeys(QWidget *field, int (*filter)(int))
{
    watch(field);
    m_filters.insert(field, filter);
}

void EntryForm::resetFieldColours()
{
    for (const QPointer<QLineEdit> &box : std::as_const(m_textBoxes)) {
        if (!box)
            continue;
        QPalette p = box->palette();
        p.setColor(QPalette::Base, UnfocusedFieldColour);
        box->setPalette(p);
    }
}

void EntryForm::setButtons(QAbstractButton *add, QAbstractButton *update, QAbstractButton *remove,
                           QAbstractButton *close)
{
    m_add = add;
    m_update = update;
    m_remove = remove;
    m_close = close;
}

// Idle shows New and Close with the areas disabled; Adding turns New into Save and disables update
// and remove; Editing disables New and leaves update and remove enabled. A null button is skipped.
void EntryForm::setMode(EntryMode mode)
{
    m_mode = mode;
    if (m_add) {
        m_add->setText(mode == EntryMode::Adding ? QStringLiteral("&Save")
                                                 : QStringLiteral("&New"));
        m_add->setEnabled(mode != EntryMode::Editing);
    }
    if (m_update)
        m_update->setEnabled(mode != EntryMode::Adding);
    if (m_remove)
        m_remove->setEnabled(mode != EntryMode::Adding);
    if (m_close)
        m_close->setText(mode == EntryMode::Idle ? QStringLiteral("&Close")
                                                 : QStringLiteral("&Cancel"));
    for (QWidget *area : std::as_const(m_areas))
        area->setEnabled(mode != EntryMode::Idle);
}

void EntryForm::moveToNext(QWidget *field)
{
    // The event is delivered at once and passes through eventFilter() again, so an onKey() action
    // for Tab would run. It carries no text, so a key filter does not see it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &tab);
}

QWidget *EntryForm::fieldOf(QObject *watched) const
{
    return m_fields.value(watched, nullptr);
}

bool EntryForm::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *field = m_released ? nullptr : fieldOf(watched);
    if (!field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A combo's line edit passes its keys on to the combo: act once, on the combo.
        if (watched != field)
            return false;
        // Key actions come first, so one registered for Enter replaces the onEnter() handling
        // below.
        if (const auto keys = m_keys.constFind(field); keys != m_keys.constEnd()) {
            if (const auto action = keys->value(key->key())) {
                action();
                return true;
            }
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            const auto filter = m_filters.value(field);
            if (!filter || key->text().isEmpty() ||
                (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            // With a filter set, "7" arrives as 55 and Backspace as 8. Keys without text and Ctrl
            // or Alt combinations have already passed unfiltered.
            const int code = key->key() == Qt::Key_Backspace ? 8 : int(key->text().at(0).unicode());
            return filter(code) == 0;
        }
        if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->view()->isVisible())
            return false; // Enter picks from the open list first
        // Without an action Enter simply moves on. It is consumed either way, even when the action
        // refuses.
        const auto action = m_enter.value(field);
        if (!action || action())
            moveToNext(field);
        return true;
    }
    case QEvent::FocusIn: {
        // Only the combo's own focus event counts, not its line edit's, so the action does not run
        // for both.
        if (watched != field && qobject_cast<QComboBox *>(field))
            return false;
        if (auto *box = qobject_cast<QLineEdit *>(field); box && m_textBoxes.contains(box)) {
            QPalette p = box->palette();
            p.setColor(QPalette::Base, FocusedFieldColour);
            box->setPalette(p);
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        // Runs before the widget handles the event itself, which still reaches it because false is
        // returned.
        if (const auto action = m_focus.value(field))
            action();
        return false;
    }
    case QEvent::FocusOut: {
        if (watched != field && qobject_cast<QComboBox *>(field))
            return false;
        if (auto *box = qobject_cast<QLineEdit *>(field); box && m_textBoxes.contains(box)) {
            QPalette p = box->palette();
            p.setColor(QPalette::Base, UnfocusedFieldColour);
            box->setPalette(p);
        }
        if (const auto action = m_focusOut.value(field))
            action();
        return false;
    }
    default:
        return false;
    }
}

bool askCancelTransaction()
{
    return ui::message(QStringLiteral("Do you want to Cancel Transaction?"), ui::Buttons::YesNo,
                       ui::Icon::Question) == ui::Answer::Yes;
}

void closeEntryWindow(QWidget *window)
{
    // Inside an MDI area the frame is closed, which takes the window with it; a window without
    // such a parent closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace masters
