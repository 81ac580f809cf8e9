#include "support/DialogScript.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAbstractPrintDialog>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace test {

namespace {

QMessageBox::StandardButton standardButtonOf(ui::Answer a)
{
    switch (a) {
    case ui::Answer::Cancel:
        return QMessageBox::Cancel;
    case ui::Answer::Yes:
        return QMessageBox::Yes;
    case ui::Answer::No:
        return QMessageBox::No;
    case ui::Answer::Retry:
        return QMessageBox::Retry;
    default:
        return QMessageBox::Ok;
    }
}

// The preview's own printer chooser, known by its class alone (the support library does not
// link the report library).
bool isPrinterChooser(const QWidget *w)
{
    return w && w->inherits("report::frmPrinterChooser");
}

// The boxes a real-box script answers: those the program shows through its dialogs, and the
// print dialogs.
bool isBox(const QWidget *w)
{
    return qobject_cast<const QMessageBox *>(w) || qobject_cast<const QInputDialog *>(w) ||
           qobject_cast<const QFileDialog *>(w) || qobject_cast<const QAbstractPrintDialog *>(w) ||
           isPrinterChooser(w);
}

// The box as the program's dialogs describe it.
ui::Dialog describe(QWidget *box)
{
    ui::Dialog d;
    d.title = box->windowTitle();
    if (auto *m = qobject_cast<QMessageBox *>(box)) {
        d.kind = ui::Dialog::Kind::Message;
        d.text = m->text();
    } else if (auto *i = qobject_cast<QInputDialog *>(box)) {
        d.kind = ui::Dialog::Kind::Input;
        d.text = i->labelText();
        d.value = i->textValue();
    } else if (auto *f = qobject_cast<QFileDialog *>(box)) {
        d.kind = f->fileMode() == QFileDialog::Directory      ? ui::Dialog::Kind::Folder
                 : f->acceptMode() == QFileDialog::AcceptSave ? ui::Dialog::Kind::SaveFile
                                                              : ui::Dialog::Kind::OpenFile;
        d.text = d.title;
        d.value = f->selectedFiles().value(0); // what it offers
    } else {
        d.kind = ui::Dialog::Kind::Print;
        d.text = d.title;
    }
    return d;
}

// A key as the clerk's keyboard sends it: to the control of the box that has the focus, or to
// the box itself while none of its controls has it.
void keyToBox(QWidget *box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, key, modifiers);
}

void textToBox(QWidget *box, const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClicks(focus && box->isAncestorOf(focus) ? focus : box, text);
}

// Tab through the box until `control` has the focus.
bool tabTo(QWidget *box, QWidget *control)
{
    for (int i = 0; i < 16 && QApplication::focusWidget() != control; ++i)
        keyToBox(box, Qt::Key_Tab);
    return QApplication::focusWidget() == control;
}

// On a screen of its own, the window that the X server gives the keys to. Qt takes its own
// request to activate a box, echoed back to it, for the activation itself: the box is the
// active window before the window manager has given it the keyboard, and a key sent to it then
// is one no clerk could send (his keys still go to the window under it). A box closed by such a
// key never had the keyboard, so none comes back to the window under it. The script answers a
// box once the server has given it the keys, as the clerk sees it in front.
class DialogScriptKeyboardHolder : public QAbstractNativeEventFilter
{
public:
    static bool hasKeyboard(const QWidget *box)
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return true;
        return box->internalWinId() && instance().m_holder == box->internalWinId();
    }
    static void watch() { instance(); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int kind = event->response_type & ~0x80;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        // Focus events sent only because the pointer lies over a window give it no keys.
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        if (kind == XCB_FOCUS_IN)
            m_holder = focus->event;
        else if (m_holder == focus->event)
            m_holder = 0;
        return false;
    }

private:
    static DialogScriptKeyboardHolder &instance()
    {
        static DialogScriptKeyboardHolder *holder = [] {
            auto *h = new DialogScriptKeyboardHolder;
            qApp->installNativeEventFilter(h);
            return h;
        }();
        return *holder;
    }
    WId m_holder = 0;
};

} // namespace

DialogScript::DialogScript(Boxes boxes) : m_boxes(boxes)
{
    if (m_boxes == Boxes::Real) {
        m_lastWindow = QApplication::activeWindow();
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            DialogScriptKeyboardHolder::watch();
        ui::setResponder({});
        m_watch.setInterval(5);
        QObject::connect(&m_watch, &QTimer::timeout, [this] { watch(); });
        m_watch.start();
        return;
    }
    ui::setResponder([this](const ui::Dialog &d) {
        shown.append(d);
        if (boxesTakeFocus && d.kind == ui::Dialog::Kind::Message)
            showAsWindow(d.text);
        if (whileOpen)
            whileOpen(d);
        ui::Reply r;
        r.answer = defaultAnswer;
        r.accepted = d.kind == ui::Dialog::Kind::Message;
        if (!m_replies.isEmpty()) {
            const Expected e = m_replies.dequeue();
            if (!e.text.isEmpty())
                EXPECT_EQ(d.text, e.text) << "a box nobody expected";
            r = e.reply;
        }
        return r;
    });
}

DialogScript::~DialogScript()
{
    m_watch.stop();
    if (m_boxes == Boxes::Real) {
        if (m_box && m_box->isVisible())
            ADD_FAILURE() << "a box still open: " << describe(m_box).text.toStdString();
        for (const Expected &e : std::as_const(m_replies))
            ADD_FAILURE() << "a box never shown: "
                          << (e.print ? "the print dialog" : e.text.toStdString());
    }
    installDefault();
}

void DialogScript::showAsWindow(const QString &text)
{
    // A box right after another, before the window was given back, stands over the same window.
    const QPointer<QWidget> before =
        QApplication::activeWindow() ? QApplication::activeWindow() : m_givenBack.data();
    QLabel box(text);
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    box.hide();
    // No window is active until the window manager gives the window back, after the box's
    // handler has gone on.
    QApplication::setActiveWindow(nullptr);
    giveBackLater(before);
}

void DialogScript::giveBackLater(QWidget *before)
{
    const QPointer<QWidget> window(before);
    m_givenBack = window;
    QTimer::singleShot(0, qApp, [window] {
        // On a screen of its own the window manager gives it back itself.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            return;
        if (window && window->isVisible() && !QApplication::activeWindow() &&
            !QApplication::activeModalWidget())
            QApplication::setActiveWindow(window);
    });
}

void DialogScript::watch()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (m_box && modal == m_box) {
        if (!m_keysSent) {
            // The clerk answers the box once it is in front, its keys going to it.
            if ((QApplication::activeWindow() == m_box &&
                 DialogScriptKeyboardHolder::hasKeyboard(m_box)) ||
                m_deadline.hasExpired())
                answerBox(m_box);
        } else if (m_deadline.hasExpired()) {
            ADD_FAILURE() << "the box \"" << describe(m_box).text.toStdString()
                          << "\" did not close by its keys";
            if (auto *dialog = qobject_cast<QDialog *>(m_box.data()))
                dialog->reject();
            m_box = nullptr;
        }
        return;
    }
    if (!modal) {
        if (QWidget *active = QApplication::activeWindow(); active && !isBox(active))
            m_lastWindow = active;
        return;
    }
    if (modal == m_box || !isBox(modal))
        return;
    m_box = modal;
    m_keysSent = false;
    m_deadline = QDeadlineTimer(DeadlineMs);
    // The window the box stands over: its parent's, else the one active before it.
    QWidget *before = modal->parentWidget() ? modal->parentWidget()->window() : m_lastWindow.data();
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [this, before = QPointer<QWidget>(before)] { giveBackLater(before); });
}

void DialogScript::answerBox(QWidget *box)
{
    m_keysSent = true;
    m_deadline = QDeadlineTimer(DeadlineMs);
    const ui::Dialog d = describe(box);
    shown.append(d);
    if (m_replies.isEmpty()) {
        ADD_FAILURE() << "a box nobody expected: \"" << d.title.toStdString()
                      << "\": " << d.text.toStdString();
        keyToBox(box, Qt::Key_Escape);
        return;
    }
    const Expected e = m_replies.dequeue();
    if (e.print != (d.kind == ui::Dialog::Kind::Print) || (!e.text.isEmpty() && e.text != d.text)) {
        ADD_FAILURE() << "a box nobody expected: \"" << d.text.toStdString() << "\", not \""
                      << (e.print ? "the print dialog" : e.text.toStdString()) << '"';
        keyToBox(box, Qt::Key_Escape);
        return;
    }
    if (auto *m = qobject_cast<QMessageBox *>(box)) {
        QAbstractButton *button = m->button(standardButtonOf(e.reply.answer));
        EXPECT_TRUE(button) << d.text.toStdString() << ": no such button";
        if (!button) {
            keyToBox(box, Qt::Key_Escape);
            return;
        }
        EXPECT_TRUE(tabTo(box, button))
            << d.text.toStdString() << ": Tab never reached " << button->text().toStdString();
        keyToBox(box, Qt::Key_Return);
        return;
    }
    if (!e.reply.accepted) {
        keyToBox(box, Qt::Key_Escape);
        return;
    }
    if (e.print) {
        const bool chooser = isPrinterChooser(box);
        if (!e.reply.text.isEmpty()) {
            auto *printers = box->findChild<QComboBox *>(chooser ? QStringLiteral("cboPrinter")
                                                                 : QStringLiteral("printers"));
            EXPECT_TRUE(printers && tabTo(box, printers)) << "the print dialog's printers";
            if (printers) {
                keyToBox(box, Qt::Key_Home);
                for (int i = 0; i < printers->count() && printers->currentText() != e.reply.text;
                     ++i)
                    keyToBox(box, Qt::Key_Down);
                EXPECT_EQ(printers->currentText(), e.reply.text);
            }
        }
        // The chooser takes one Enter a field, the last pressing Print.
        const QPointer<QWidget> open(box);
        for (int i = 0; i < (chooser ? 12 : 1) && open && open->isVisible(); ++i)
            keyToBox(box, Qt::Key_Return);
        return;
    }
    // An input box or a chooser: the text typed over what it offers.
    if (auto *f = qobject_cast<QFileDialog *>(box))
        if (auto *name = f->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            EXPECT_TRUE(tabTo(box, name)) << "the chooser's file name";
    keyToBox(box, Qt::Key_A, Qt::ControlModifier);
    textToBox(box, e.reply.text);
    keyToBox(box, Qt::Key_Return);
}

bool DialogScript::windowBack()
{
    if (!m_givenBack)
        return true;
    const QPointer<QWidget> window = m_givenBack;
    const bool back = QTest::qWaitFor(
        [&] { return !window || QApplication::activeWindow() == window->window(); }, DeadlineMs);
    if (back)
        m_givenBack = nullptr;
    return back;
}

bool DialogScript::allAnswered() const
{
    return m_replies.isEmpty() && !(m_box && m_box->isVisible());
}

void DialogScript::answer(ui::Answer a, const QString &expected)
{
    Expected e;
    e.reply.answer = a;
    e.text = expected;
    m_replies.enqueue(e);
}

void DialogScript::answerText(const QString &text, const QString &expected)
{
    Expected e;
    e.reply.text = text;
    e.reply.accepted = true;
    e.text = expected;
    m_replies.enqueue(e);
}

void DialogScript::cancel(const QString &expected)
{
    Expected e;
    e.reply.answer = ui::Answer::Cancel;
    e.reply.accepted = false;
    e.text = expected;
    m_replies.enqueue(e);
}

void DialogScript::answerPrint(const QString &printer)
{
    Expected e;
    e.reply.text = printer;
    e.print = true;
    m_replies.enqueue(e);
}

QStringList DialogScript::texts() const
{
    QStringList t;
    for (const ui::Dialog &d : shown)
        t << d.text;
    return t;
}

void DialogScript::installDefault()
{
    ui::setResponder([](const ui::Dialog &d) {
        ADD_FAILURE() << "unexpected dialog \"" << d.title.toStdString()
                      << "\": " << d.text.toStdString();
        ui::Reply r;
        r.answer = ui::Answer::Cancel;
        r.accepted = false;
        return r;
    });
}

} // namespace test
