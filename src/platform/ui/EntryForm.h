#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The data-entry conventions every window shares, written once: Enter moves to the next
// field (and presses a button that has the focus), a text box selects its whole text and
// turns white on focus (light grey again when it loses it), and the New/Save/Update and
// Close/Cancel buttons follow the mode of the entry. It knows nothing of the database.
//
// How a window uses it, in its constructor once its controls exist (in tab order):
//
//     m_form = new ui::EntryForm(this);
//     m_form->setButtons(cmdAdd, cmdUpdate, cmdDelete, cmdClose);
//     m_form->setEntryAreas({fraInformation});      // open only while adding or editing
//     m_form->addTextBox(txtName);                   // or addAllControls() for every control
//     m_form->addField(cboKind);
//     m_form->onEnter(txtName, [this] { ...; return true; }); // false keeps the focus
//     m_form->setMode(ui::EntryMode::Idle);
//
// then New calls setMode(Adding), choosing a row setMode(Editing), Save/Update/Delete
// setMode(Idle), and the Close/Cancel button closeOrCancel(). A window that registers
// actions capturing itself calls release() in its destructor. A window's own event filter
// installed afterwards on a control sees that control's keys first.
namespace ui {

// The button captions of an entry window.
namespace caption {
inline const QString New = QStringLiteral("&New");
inline const QString Save = QStringLiteral("&Save");
inline const QString Update = QStringLiteral("&Update");
inline const QString Search = QStringLiteral("&Search");
inline const QString Delete = QStringLiteral("&Delete");
inline const QString Close = QStringLiteral("&Close");
inline const QString Cancel = QStringLiteral("&Cancel");
} // namespace caption

inline const QColor FocusedFieldColour(0xFF, 0xFF, 0xFF);
// &H00F3F3ED: red 237, green 243, blue 243.
inline const QColor UnfocusedFieldColour(0xED, 0xF3, 0xF3);

enum class EntryMode { Idle, Adding, Editing };

class EntryForm : public QObject
{
public:
    explicit EntryForm(QWidget *window);

    // Every control the window holds now: its one-line and multi-line text boxes as text
    // boxes, every other control as a field.
    void addAllControls();
    // A field in which Enter moves the focus to the next control in tab order (a button
    // that is not a toggle is pressed instead).
    void addField(QWidget *field);
    // A text box: a field that selects its text and takes the field colours.
    void addTextBox(QLineEdit *box);
    // A multi-line box is a text box too; Tab and Enter move on from it.
    void addTextBox(QPlainTextEdit *box);
    // Runs when Enter is pressed in the field, before the focus moves; returning false
    // keeps the focus in the field.
    void onEnter(QWidget *field, std::function<bool()> action);
    void onFocus(QWidget *field, std::function<void()> action);
    // The field's next focus is no new visit: its focus action does not run, once (a box given
    // back the clerk's text after a refusal, whose focus would propose something over it);
    // nullptr forgets a field so marked.
    void skipNextFocusAction(QWidget *field);
    void onFocusOut(QWidget *field, std::function<void()> action);
    // A key (Qt::Key_F3...) with its own action in the field; the key goes no further.
    void onKey(QWidget *field, int key, std::function<void()> action);
    // Drops typed characters the filter refuses (it returns 0 for them), for fields that
    // take their keys themselves, such as editable combo boxes. A text box whose filter takes
    // numbers only reads what is pasted into it too (readPastedNumbers).
    void filterKeys(QWidget *field, int (*filter)(int));
    // Every text box back to the unfocused colour; a box turns white again as it next gets
    // the focus, so a window resets before it moves the focus.
    void resetFieldColours();

    // The four master buttons and the areas that are open only while an entry is made.
    void setButtons(QAbstractButton *add, QAbstractButton *update, QAbstractButton *remove,
                    QAbstractButton *close);
    void setEntryAreas(const QList<QWidget *> &areas) { m_areas = areas; }
    // Captions and enabled states: idle "&New" / "&Close" with the entry closed; adding
    // "&Save" / "&Cancel" with Update and Delete disabled; editing "&New" disabled /
    // "&Cancel". Buttons hidden by rights stay hidden. Going idle while the keyboard is in the
    // entry (a box of its areas, or one of the four buttons), "&New" takes it.
    // Ctrl+F4 on the window asks "Do you want to Cancel Transaction?" while an entry is open.
    void setMode(EntryMode mode);
    EntryMode mode() const { return m_mode; }
    // The Close/Cancel button: with no entry open the window closes (closeEntryWindow);
    // otherwise, once "Do you want to Cancel Transaction?" is answered Yes, `dropEntry`
    // clears the entry and the mode goes back to Idle.
    void closeOrCancel(const std::function<void()> &dropEntry);

    // Esc anywhere in the window presses `button` (its Close or Cancel button) while the
    // button is visible and enabled.
    void setCancelButton(QAbstractButton *button);

    // Stops every action; a window calls it as it is destroyed, since its fields still send
    // focus events then.
    void release() { m_released = true; }

    // Moves the focus from `field` to the next control, as Tab does.
    static void moveToNext(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QWidget *s_movingFrom; // the field a Tab of moveToNext is sent to
    void watch(QWidget *field);
    void addTextBoxWidget(QWidget *box);
    bool isTextBox(QWidget *field) const;

    QWidget *m_window;
    QList<QPointer<QWidget>> m_textBoxes;
    QHash<QObject *, QWidget *> m_fields;  // watched object -> field (a combo's line edit too)
    QHash<QObject *, QComboBox *> m_lists; // a combo's drop-down list and its viewport
    QHash<QWidget *, std::function<bool()>> m_enter;
    QHash<QWidget *, std::function<void()>> m_focus;
    QWidget *m_noFocusAction = nullptr;
    QHash<QWidget *, std::function<void()>> m_focusOut;
    QHash<QWidget *, QHash<int, std::function<void()>>> m_keys;
    QHash<QWidget *, int (*)(int)> m_filters;
    QAbstractButton *m_add = nullptr;
    QAbstractButton *m_update = nullptr;
    QAbstractButton *m_remove = nullptr;
    QAbstractButton *m_close = nullptr;
    QList<QWidget *> m_areas;
    EntryMode m_mode = EntryMode::Idle;
    bool m_released = false;
};

// The bold heading over a window's fields.
QLabel *headingLabel(const QString &text, int pointSize = 16);

// "Do you want to Cancel Transaction?" with Yes and No; true on Yes.
bool askCancelTransaction(const QString &title = QString());

} // namespace ui
