#pragma once

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

namespace test {

// Answers the program's dialogs during a test and records what they showed. Outside a
// DialogScript any dialog fails the running test: a box nobody expected is a fault.
class DialogScript
{
public:
    DialogScript();
    ~DialogScript();

    // Replies used in order; when none is queued, message boxes get `defaultAnswer` and
    // input and file dialogs are cancelled.
    void answer(ui::Answer a);
    void answerText(const QString &text);
    void cancel();
    ui::Answer defaultAnswer = ui::Answer::Ok;
    // Each message box stands as a real window that takes the focus while it is open, as a
    // modal box does: the field that had the focus loses it to the box and gets it back.
    bool boxesTakeFocus = false;
    // Runs while each box is up, before it is answered: what happens meanwhile elsewhere (another
    // program at work) while the clerk has the box in front of him.
    std::function<void(const ui::Dialog &)> whileOpen;

    QList<ui::Dialog> shown;
    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    int count() const { return int(shown.size()); }

    static void installDefault();

private:
    void showAsWindow(const QString &text);

    QQueue<ui::Reply> m_replies;
};

} // namespace test
