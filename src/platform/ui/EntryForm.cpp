#include "platform/ui/EntryForm.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/ui/WindowShape.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>

namespace ui {

namespace {

void setBase(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

void selectAllOf(QWidget *box)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        text->selectAll();
}

// The line edit an editable combo box types into.
bool isComboEdit(const QWidget *w)
{
    const auto *combo = qobject_cast<const QComboBox *>(w->parentWidget());
    return combo && combo->lineEdit() == w;
}

} // namespace

EntryForm::EntryForm(QWidget *window) : QObject(window), m_window(window)
{
    // Closed by Ctrl+F4 with an entry open, it asks as its Cancel button does.
    setCloseCheck(window, [this] { return m_mode == EntryMode::Idle || askCancelTransaction(); });
}

void EntryForm::watch(QWidget *field)
{
    if (m_fields.contains(field))
        return;
    m_fields.insert(field, field);
    field->installEventFilter(this);
    if (auto *date = qobject_cast<QDateTimeEdit *>(field))
        acceptTypedDates(date);
    // An editable combo box types into its own line edit.
    if (auto *combo = qobject_cast<QComboBox *>(field)) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (QLineEdit *edit = combo->lineEdit()) {
            m_fields.insert(edit, field);
            edit->installEventFilter(this);
        }
        // A pick from the open list (Enter or a click in it) moves on to the next field, as
        // Enter does in a closed one.
        for (QObject *list : {static_cast<QObject *>(combo->view()),
                              static_cast<QObject *>(combo->view()->viewport())}) {
            m_lists.insert(list, combo);
            list->installEventFilter(this);
        }
    }
}

void EntryForm::addAllControls()
{
    const auto children = m_window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (isComboEdit(w))
            continue; // watched with its combo box
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            addTextBox(edit);
        else if (auto *text = qobject_cast<QPlainTextEdit *>(w))
            addTextBox(text);
        else
            watch(w);
    }
    resetFieldColours();
}

void EntryForm::addField(QWidget *field)
{
    watch(field);
}

void EntryForm::addTextBoxWidget(QWidget *box)
{
    watch(box);
    if (!isTextBox(box))
        m_textBoxes.append(box);
    setBase(box, UnfocusedFieldColour);
}

void EntryForm::addTextBox(QLineEdit *box)
{
    addTextBoxWidget(box);
}

void EntryForm::addTextBox(QPlainTextEdit *box)
{
    box->setTabChangesFocus(true);
    addTextBoxWidget(box);
}

bool EntryForm::isTextBox(QWidget *field) const
{
    for (const QPointer<QWidget> &box : m_textBoxes) {
        if (box == field)
            return true;
    }
    return false;
}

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

void EntryForm::skipNextFocusAction(QWidget *field)
{
    m_noFocusAction = field;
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

void EntryForm::filterKeys(QWidget *field, int (*filter)(int))
{
    watch(field);
    m_filters.insert(field, filter);
    readPastedNumbers(qobject_cast<QLineEdit *>(field), filter);
}

void EntryForm::resetFieldColours()
{
    for (const QPointer<QWidget> &box : std::as_const(m_textBoxes)) {
        if (box)
            setBase(box, UnfocusedFieldColour);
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

void EntryForm::setMode(EntryMode mode)
{
    // Where the entry had the keyboard (a box of it, or one of its buttons), an idle window
    // gives it to "&New": the next key starts the next entry.
    QWidget *had = QApplication::focusWidget();
    // Just after a box has closed the window has not been given back yet: the keyboard is
    // where the window will give it back.
    if (!had || had->window() != m_window->window())
        had = m_window->focusWidget();
    bool inEntry = had && m_window->isAncestorOf(had) &&
                   (had == m_add || had == m_update || had == m_remove || had == m_close);
    for (QWidget *area : std::as_const(m_areas))
        inEntry = inEntry || (had && (had == area || area->isAncestorOf(had)));
    m_mode = mode;
    if (m_add) {
        m_add->setText(mode == EntryMode::Adding ? caption::Save : caption::New);
        m_add->setEnabled(mode != EntryMode::Editing);
    }
    if (m_update)
        m_update->setEnabled(mode != EntryMode::Adding);
    if (m_remove)
        m_remove->setEnabled(mode != EntryMode::Adding);
    if (m_close)
        m_close->setText(mode == EntryMode::Idle ? caption::Close : caption::Cancel);
    for (QWidget *area : std::as_const(m_areas))
        area->setEnabled(mode != EntryMode::Idle);
    if (mode == EntryMode::Idle && inEntry && takesFocus(m_add))
        m_add->setFocus(Qt::OtherFocusReason);
}

void EntryForm::closeOrCancel(const std::function<void()> &dropEntry)
{
    if (m_mode == EntryMode::Idle) {
        closeWindow(m_window);
        return;
    }
    if (!askCancelTransaction())
        return;
    dropEntry();
    setMode(EntryMode::Idle);
}

void EntryForm::setCancelButton(QAbstractButton *button)
{
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), m_window);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}

QWidget *EntryForm::s_movingFrom = nullptr;

void EntryForm::moveToNext(QWidget *field)
{
    // A date box takes Tab for its day, month and year: Enter leaves it at once, for the
    // next control Tab would reach from its last part.
    if (qobject_cast<QDateTimeEdit *>(field)) {
        for (QWidget *next = field->nextInFocusChain(); next && next != field;
             next = next->nextInFocusChain()) {
            if (field->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) ||
                !next->isEnabled() || !next->isVisibleTo(field->window()) || next->focusProxy())
                continue;
            next->setFocus(Qt::TabFocusReason);
            return;
        }
        return;
    }
    // The Tab sent here only moves the focus: a field's own Tab action (which may itself
    // move on from the field) does not run for it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QWidget *const before = s_movingFrom;
    s_movingFrom = field;
    QCoreApplication::sendEvent(field, &tab);
    s_movingFrom = before;
}

bool EntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (QComboBox *combo = m_released ? nullptr : m_lists.value(watched, nullptr)) {
        const auto *key =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        if ((key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) ||
            event->type() == QEvent::MouseButtonRelease) {
            // Once the list has closed on the pick and given the focus back.
            // A pick is the field's Enter: its own action runs first and may keep the focus.
            QTimer::singleShot(0, combo, [this, combo] {
                if (combo->view()->isVisible() || !combo->hasFocus())
                    return;
                if (const auto action = m_enter.value(combo); action && !action())
                    return;
                moveToNext(combo);
            });
        }
        return false;
    }
    QWidget *field = m_released ? nullptr : m_fields.value(watched, nullptr);
    if (!field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A combo's line edit passes its keys on to the combo: act once, on the combo.
        if (watched != field)
            return false;
        const bool movingOn = key->key() == Qt::Key_Tab && field == s_movingFrom;
        if (const auto keys = m_keys.constFind(field); !movingOn && keys != m_keys.constEnd()) {
            if (const auto action = keys->value(key->key())) {
                action();
                return true;
            }
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            const auto filter = m_filters.value(field);
            // Tab carries a text of its own but types nothing: it moves on from any box.
            if (!filter || key->text().isEmpty() || key->key() == Qt::Key_Tab ||
                key->key() == Qt::Key_Backtab ||
                (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            const int code = key->key() == Qt::Key_Backspace ? 8 : int(key->text().at(0).unicode());
            return filter(code) == 0;
        }
        if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->view()->isVisible())
            return false; // Enter picks from the open list first
        if (auto *button = qobject_cast<QAbstractButton *>(field);
            button && !button->isCheckable()) {
            button->click();
            return true;
        }
        const auto action = m_enter.value(field);
        if (!action || action())
            moveToNext(field);
        return true;
    }
    case QEvent::FocusIn: {
        if (watched != field && qobject_cast<QComboBox *>(field))
            return false;
        if (isTextBox(field)) {
            setBase(field, FocusedFieldColour);
            selectAllOf(field);
            // Again after the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, field, [field] {
                if (field->hasFocus())
                    selectAllOf(field);
            });
        }
        // The focus coming back from the field's own drop-down list is no new visit: the
        // list would open again and swallow the next keys.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
            return false;
        if (m_noFocusAction == field) {
            m_noFocusAction = nullptr;
            return false;
        }
        if (const auto action = m_focus.value(field))
            action();
        return false;
    }
    case QEvent::FocusOut: {
        if (watched != field && qobject_cast<QComboBox *>(field))
            return false;
        if (isTextBox(field))
            setBase(field, UnfocusedFieldColour);
        if (const auto action = m_focusOut.value(field))
            action();
        return false;
    }
    default:
        return false;
    }
}

QLabel *headingLabel(const QString &text, int pointSize)
{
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

} // namespace ui
