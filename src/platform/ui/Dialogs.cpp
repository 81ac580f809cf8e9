#include "platform/ui/Dialogs.h"

#include "platform/db/DbError.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <utility>

namespace ui {

namespace {

Responder &responder()
{
    static Responder r;
    return r;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        return Answer::Ok;
    }
}

QWidget *parentOr(QWidget *parent)
{
    // A box shown right after another, before the window under them is active again, stands
    // over that window too, which takes the keyboard back when the box closes.
    static QPointer<QWidget> lastActive;
    if (parent)
        return parent;
    if (QWidget *active = QApplication::activeWindow(); active && !active->isModal()) {
        lastActive = active;
        return active;
    }
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return lastActive && lastActive->isVisible() ? lastActive.data() : nullptr;
}

// A company file gone from under the windows is met by every step of one key or click (each
// list a window fills, each store it calls): its box is shown once per key or click. A key
// or a mouse button pressed outside a box starts the next action.
class OncePerAction : public QObject
{
public:
    // Whether it was told already in this action (in whichever box's words); notes it when not.
    static bool toldAlready()
    {
        watch();
        return std::exchange(told(), true);
    }
    // The next one is told again.
    static void startAfresh() { told() = false; }

private:
    static bool &told()
    {
        static bool value = false;
        return value;
    }
    static void watch()
    {
        static QPointer<OncePerAction> watcher;
        if (!watcher && qApp) {
            watcher = new OncePerAction;
            watcher->setParent(qApp);
            qApp->installEventFilter(watcher);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (told()) {
                auto *widget = qobject_cast<QWidget *>(watched);
                if (widget && !qobject_cast<QMessageBox *>(widget->window()))
                    told() = false;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void setResponder(Responder r)
{
    // Whoever answers from here on is told afresh.
    OncePerAction::startAfresh();
    responder() = std::move(r);
}

QString programTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Lorvane") : name;
}

Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
               QWidget *parent)
{
    Dialog d;
    d.kind = Dialog::Kind::Message;
    d.text = text;
    d.title = title.isEmpty() ? programTitle() : title;
    d.icon = icon;
    d.buttons = buttons;
    if (buttons == Buttons::Ok && db::tellsFileMoved(text) && OncePerAction::toldAlready())
        return Answer::Ok;
    if (responder())
        return responder()(d).answer;
    QMessageBox box(toQt(icon), d.title, text, toQt(buttons), parentOr(parent));
    return fromQt(box.exec());
}

void info(const QString &text, const QString &title, QWidget *parent)
{
    message(text, Buttons::Ok, Icon::Information, title, parent);
}

bool inputBox(const QString &prompt, const QString &title, QString &value, QWidget *parent)
{
    Dialog d;
    d.kind = Dialog::Kind::Input;
    d.text = prompt;
    d.title = title.isEmpty() ? programTitle() : title;
    d.value = value;
    if (responder()) {
        const Reply r = responder()(d);
        if (r.accepted)
            value = r.text;
        return r.accepted;
    }
    bool ok = false;
    const QString typed =
        QInputDialog::getText(parentOr(parent), d.title, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = typed;
    return ok;
}

static QString fileDialog(Dialog::Kind kind, const QString &caption, const QString &start,
                          const QString &filter, QWidget *parent)
{
    Dialog d;
    d.kind = kind;
    d.title = caption;
    d.value = start;
    d.filter = filter;
    if (responder()) {
        const Reply r = responder()(d);
        return r.accepted ? r.text : QString();
    }
    switch (kind) {
    case Dialog::Kind::Folder:
        return QFileDialog::getExistingDirectory(parentOr(parent), caption, start);
    case Dialog::Kind::OpenFile:
        return QFileDialog::getOpenFileName(parentOr(parent), caption, start, filter);
    default:
        return QFileDialog::getSaveFileName(parentOr(parent), caption, start, filter);
    }
}

QString chooseFolder(const QString &caption, const QString &start, QWidget *parent)
{
    return fileDialog(Dialog::Kind::Folder, caption, start, QString(), parent);
}

QString openFile(const QString &caption, const QString &start, const QString &filter,
                 QWidget *parent)
{
    return fileDialog(Dialog::Kind::OpenFile, caption, start, filter, parent);
}

QString saveFile(const QString &caption, const QString &start, const QString &filter,
                 QWidget *parent)
{
    return fileDialog(Dialog::Kind::SaveFile, caption, start, filter, parent);
}

QString noPrinterText()
{
    return QStringLiteral("No printer is installed, so nothing was printed.");
}

QString errorBoxText(int number, const QString &description, bool trailingBlank)
{
    QString t =
        QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\n') + description;
    // Nothing a vendor could do: a print the printers did not take (482: its words say how to
    // go on), a file another program held past the wait (3218: its words say to try again), or
    // a company file gone from under the windows (its words say how to go on).
    if (number == 482 || number == 3218 || db::tellsFileMoved(description))
        return t;
    t += QStringLiteral("\n\n") +
         QStringLiteral("If you continuously experience such errors then please "
                        "contact your Program vendor.");
    if (trailingBlank)
        t += QLatin1Char(' ');
    return t;
}

void errorBox(int number, const QString &description, bool trailingBlank, QWidget *parent)
{
    message(errorBoxText(number, description, trailingBlank), Buttons::Ok, Icon::None, QString(),
            parent);
}

void informationMessageBox(int number, const QString &description, QWidget *parent)
{
    message(QStringLiteral("Information Message No. : ") + QString::number(number) +
                QLatin1Char('\n') + description,
            Buttons::Ok, Icon::None, QString(), parent);
}

void infoBox(int number, const QString &description, QWidget *parent)
{
    message(QStringLiteral("Info No. : ") + QString::number(number) + QLatin1Char('\n') +
                description,
            Buttons::Ok, Icon::None, QString(), parent);
}

void showRefusal(const platform::Refusal &refusal, QWidget *parent)
{
    Icon icon = Icon::None;
    switch (refusal.severity) {
    case platform::Severity::None:
        break;
    case platform::Severity::Information:
        icon = Icon::Information;
        break;
    case platform::Severity::Exclamation:
        icon = Icon::Exclamation;
        break;
    case platform::Severity::Critical:
        icon = Icon::Critical;
        break;
    }
    message(refusal.text, Buttons::Ok, icon, refusal.title, parent);
}

} // namespace ui
