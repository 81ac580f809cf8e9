#pragma once

#include "platform/ui/Dialogs.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

class QWidget;

#include <functional>

namespace test {

// Answers the program's dialogs during a test and records what they showed. Outside a
// DialogScript any dialog fails the running test: a box nobody expected is a fault.
//
// Scripted (the default): the boxes are answered in place of the real ones. Real: the program
// shows its real boxes (message and input boxes, the file and folder choosers, the print
// dialog), each in its own event loop, and the script answers the one that is the active modal
// widget, once the window system has given it the keyboard, by keys sent to it, as a clerk
// answers it: Tab to the button and Enter, the text typed and Enter, Esc to cancel. In that mode every box must be expected, by its text when one is
// given; a box still open past the deadline after its keys fails the test and is closed, so
// that a test never hangs. Once a box has closed and the handler that showed it has run, the
// window that was active before it is made active again, as a window manager does.
class DialogScript
{
public:
    enum class Boxes { Scripted, Real };
    explicit DialogScript(Boxes boxes = Boxes::Scripted);
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    // Replies used in order; when none is queued, message boxes get `defaultAnswer` and
    // input and file dialogs are cancelled (scripted boxes only: a real box nobody expected
    // fails the test). `expected` is the box's text (a message or a prompt; a chooser's or the
    // print dialog's caption): another text fails the test.
    void answer(ui::Answer a, const QString &expected = QString());
    void answerText(const QString &text, const QString &expected = QString());
    void cancel(const QString &expected = QString());
    // Real boxes: the print dialog accepted by Enter, on `printer` chosen in its list by the
    // arrow keys (the one it offers when empty).
    void answerPrint(const QString &printer = QString());
    ui::Answer defaultAnswer = ui::Answer::Ok;
    // Each scripted message box stands as a real window that takes the focus while it is
    // open, as a modal box does: the field that had the focus loses it to the box, and its
    // window is made active again after the handler that showed the box has run, on the next
    // turn of the event loop, as a window manager does (real boxes likewise).
    bool boxesTakeFocus = false;
    // Lets the event loop run until the window the last box stood over is active again (true),
    // or the deadline passes (false): what a clerk waits for before his next key.
    bool windowBack();
    // Runs while each box is up, before it is answered: what happens meanwhile elsewhere (another
    // program at work) while the clerk has the box in front of him.
    std::function<void(const ui::Dialog &)> whileOpen;

    QList<ui::Dialog> shown;
    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    int count() const { return int(shown.size()); }
    // Real boxes: every reply queued was used, and no box is open (a failure says which not).
    bool allAnswered() const;

    // How long a real box may stay open after its keys, and how long the script waits for a
    // box to become the active window with the keyboard before it answers it anyway.
    static constexpr int DeadlineMs = 20000;

    static void installDefault();

private:
    struct Expected
    {
        ui::Reply reply;
        QString text;
        bool print = false;
    };

    void showAsWindow(const QString &text);
    void watch();
    void answerBox(QWidget *box);
    void giveBackLater(QWidget *before);

    Boxes m_boxes;
    QQueue<Expected> m_replies;
    QTimer m_watch;
    QPointer<QWidget> m_box;        // the real box being answered
    QPointer<QWidget> m_lastWindow; // the last window active with no box up
    QPointer<QWidget> m_givenBack;  // the window the last box closed gives back
    bool m_keysSent = false;
    QDeadlineTimer m_deadline;
};

} // namespace test
