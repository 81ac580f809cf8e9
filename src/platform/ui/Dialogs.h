#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/core/Refusal.h"

#include <QString>

#include <functional>

class QWidget;

// Every message box, input box and file or folder dialog of both programs goes through
// here, so that a test can answer it instead of a person.
namespace ui {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Dialog
{
    // Print: the print dialog, shown by the report preview itself; a test sees it as a box.
    enum class Kind { Message, Input, Folder, OpenFile, SaveFile, Print };
    Kind kind = Kind::Message;
    QString text;  // message or prompt
    QString title; // caption as shown (the program's title when none was given)
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString value;  // default text, start folder or file
    QString filter; // file dialogs
};

struct Reply
{
    Answer answer = Answer::Ok; // message boxes
    QString text;               // input box text, chosen folder or file
    bool accepted = true;       // false: the input box or file dialog was cancelled
};

using Responder = std::function<Reply(const Dialog &)>;
// Installs a responder that answers every dialog; an empty one restores the real dialogs.
void setResponder(Responder responder);

// A message box. The caption is the program's title unless one is given.
Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               const QString &title = QString(), QWidget *parent = nullptr);
// An input box; returns false when cancelled.
bool inputBox(const QString &prompt, const QString &title, QString &value,
              QWidget *parent = nullptr);
// Folder and file pickers; an empty text means cancelled.
QString chooseFolder(const QString &caption, const QString &start = QString(),
                     QWidget *parent = nullptr);
QString openFile(const QString &caption, const QString &start = QString(),
                 const QString &filter = QString(), QWidget *parent = nullptr);
QString saveFile(const QString &caption, const QString &start = QString(),
                 const QString &filter = QString(), QWidget *parent = nullptr);

QString programTitle();

// A message with the information icon and OK, titled as the window's boxes are: `title`,
// or the program's title when none is given.
void info(const QString &text, const QString &title = QString(), QWidget *parent = nullptr);
// Shows what a core's check refused, with its text, title and kind.
void showRefusal(const platform::Refusal &refusal, QWidget *parent = nullptr);

// The program's standard boxes.
// "Error No. : " n, desc, then the advice; trailingBlank adds the blank some handlers show.
// A print the printers did not take (number 482: no printer, none the default, or one that
// refused the job) gets no advice: there is no fault of the program to report, and its words
// say how to go on.
void errorBox(int number, const QString &description, bool trailingBlank = false,
              QWidget *parent = nullptr);
QString errorBoxText(int number, const QString &description, bool trailingBlank = false);
// What every print says when no printer is installed.
QString noPrinterText();
// Start-up and database opening: "Information Message No. : " n, a line break, desc.
void informationMessageBox(int number, const QString &description, QWidget *parent = nullptr);
// The start screen's short box: "Info No. : " n, a line break, desc; OK only.
void infoBox(int number, const QString &description, QWidget *parent = nullptr);

} // namespace ui
