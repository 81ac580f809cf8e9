/*
 * Checks that a period window's buttons take a half-typed date into account, by comparing effects
 * and messages instead of knowing what a button does. walkPeriodButtons first collects the button
 * texts from a throwaway window, then finds each button again by index and text in later windows.
 * For a valid date it records what a click does on the picked period and expects the same after
 * typing. For a refused date it expects the window's effects to stay as they were. Clicks can
 * close windows and delete buttons, so both are held in QPointers and checked again after events
 * have run.
 */
#include "support/PeriodButtons.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace test {

QList<QAbstractButton *> windowButtons(QWidget *window)
{
    QList<QAbstractButton *> out;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // Climbs from the button to the window, so a button nested at any depth inside a list is
        // left out, not just a direct child of the list.
        bool inList = false;
        for (QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
            inList = inList || qobject_cast<QAbstractItemView *>(p);
        // findChildren also returns the buttons of dialogs parented to this window, and comparing
        // window() drops those. isVisibleTo asks about the button relative to the window, so the
        // answer does not depend on the window itself being on screen.
        if (!inList && b->window() == window && b->isVisibleTo(window))
            out << b;
    }
    return out;
}

QStringList listedTexts(const QWidget *window)
{
    QStringList out;
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->window() != window || !view->isVisibleTo(window) || !view->model())
            continue;
        const QAbstractItemModel *model = view->model();
        // The list's name heads its rows, so equal rows in two lists still give different texts. A
        // row with the cells 3 and Paid becomes "3|Paid", and an empty list leaves just its name.
        out << view->objectName();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c)
                row << model->index(r, c).data().toString();
            out << row.join(QLatin1Char('|'));
        }
    }
    for (const QLineEdit *box : window->findChildren<QLineEdit *>())
        if (box->isReadOnly() && box->window() == window && box->isVisibleTo(window))
            out << box->objectName() + QLatin1Char('=') + box->text();
    return out;
}

namespace {

enum class Way { Mouse, Program, Accelerator };

const char *wayName(Way way)
{
    switch (way) {
    case Way::Mouse:
        return "by the mouse";
    case Way::Program:
        return "by the program";
    case Way::Accelerator:
        return "by its accelerator";
    }
    return "";
}

// Qt reads the letter after the ampersand: "&Print" gives Alt+P. A text with no such mark gives an
// empty sequence, and waysOf then leaves that way out.
QKeySequence acceleratorOf(const QAbstractButton *button)
{
    return QKeySequence::mnemonic(button->text());
}

QList<Way> waysOf(const QAbstractButton *button)
{
    QList<Way> ways{Way::Mouse, Way::Program};
    if (!acceleratorOf(button).isEmpty())
        ways << Way::Accelerator;
    return ways;
}

// Returns once the click has run and pending events are handled, so callers can compare effects at
// once. The button may be gone by then.
void clickBy(QAbstractButton *button, Way way)
{
    QPointer<QAbstractButton> b(button);
    switch (way) {
    case Way::Mouse: {
        // A tick box or option button is clicked on its mark.
        const bool marked =
            qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        // The mark sits at the left edge, so the click lands 8 pixels in at half height. The
        // centre of a wide tick box could lie beyond its text, where a click does nothing.
        QTest::mouseClick(button, Qt::LeftButton, {},
                          marked ? QPoint(8, button->height() / 2) : button->rect().center());
        break;
    }
    case Way::Program:
        button->click();
        break;
    case Way::Accelerator: {
        QWidget *focus = QApplication::focusWidget();
        // Keys go to the widget with the focus, as from a keyboard, so the period box being typed
        // into sees the shortcut first. With no focus widget they go to the button's window.
        QTest::keySequence(focus ? focus : button->window(), acceleratorOf(button));
        // The accelerator draws the button down a moment, then clicks it.
        QElapsedTimer waited;
        waited.start();
        // Ends when the button is up, when the click has deleted it, or after 5 seconds. A button
        // still down after that fails the caller's isDown check.
        while (b && b->isDown() && waited.elapsed() < 5000)
            QTest::qWait(10);
        break;
    }
    }
    QCoreApplication::processEvents();
}

// The button at `index` of a new window of the kind, which must be the one walked.
QAbstractButton *buttonAt(QWidget *window, int index, const QString &text)
{
    const QList<QAbstractButton *> buttons = windowButtons(window);
    // Buttons are matched across windows by position alone, so the text guards against a window
    // that builds its buttons in another order.
    if (index >= buttons.size() || buttons[index]->text() != text) {
        ADD_FAILURE() << "a new window has other buttons than the first";
        return nullptr;
    }
    return buttons[index];
}

// The QPointer turns null on deletion, so disposing of a window that has already gone does
// nothing, and a later listAgain sees that it must open a new one.
void dispose(QPointer<QWidget> &window)
{
    delete window.data();
    QCoreApplication::processEvents();
}

QPointer<QWidget> openListed(const PeriodWindowDriver &driver, const QDate &from, const QDate &to)
{
    QPointer<QWidget> w = driver.create();
    if (w)
        driver.list(w, from, to);
    return w;
}

// The window listed again on the period, or, closed, a new one.
void listAgain(const PeriodWindowDriver &driver, QPointer<QWidget> &w, const QDate &from,
               const QDate &to)
{
    // A hidden window counts as closed: it is deleted below and replaced, so buttons found in it
    // earlier must be looked up again after this call.
    if (w && w->isVisible()) {
        // A window a click opened (a print's preview) gives the focus back.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        driver.list(w, from, to);
        return;
    }
    dispose(w);
    w = openListed(driver, from, to);
}

} // namespace

void walkPeriodButtons(const PeriodWindowDriver &driver, const TypedPeriod &p,
                       const QString &refused)
{
    const QString refusal = refused + QStringLiteral(" is not a date.");
    QStringList texts;
    {
        // This window serves only to read the texts and to check that no two buttons share an
        // accelerator. Nothing is clicked in it.
        QPointer<QWidget> w = openListed(driver, p.from, p.to);
        ASSERT_TRUE(w);
        QList<QKeySequence> accelerators;
        for (QAbstractButton *b : windowButtons(w)) {
            texts << b->text();
            const QKeySequence accelerator = acceleratorOf(b);
            if (accelerator.isEmpty())
                continue;
            EXPECT_FALSE(accelerators.contains(accelerator))
                << b->text().toStdString() << ": its accelerator is another button's";
            accelerators << accelerator;
        }
        dispose(w);
    }
    {
        // The box's expected date is whichever end the typing moved. With 1 to 31 March picked and
        // 5 March typed into From, typedFrom differs from p.from and is taken; with From unchanged
        // it is typedTo.
        const QDate typedDate = p.typedFrom != p.from ? p.typedFrom : p.typedTo;
        for (int i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i].toStdString() + " while " + p.typed.toStdString() +
                         " is typed into " + p.box.toStdString());
            QPointer<QWidget> w = openListed(driver, p.from, p.to);
            QPointer<QAbstractButton> b = buttonAt(w, i, texts[i]);
            if (!b || !b->isEnabled()) {
                dispose(w);
                continue;
            }
            // Worked out before the first click, since the button may not outlive it.
            const QList<Way> ways = waysOf(b);
            const bool pushButton = qobject_cast<QPushButton *>(b.data());
            // An option clicked stays changed in its window: each click has a new one.
            const bool option = b->isCheckable();
            // What the button does on the period picked, by the program.
            qsizetype saidBefore = driver.said().size();
            // This run sets the standard: the period is picked, so no typing is pending, and
            // click() needs neither focus nor mouse. said() keeps growing, so only the texts after
            // saidBefore belong to this click.
            driver.pick(w, p.typedFrom, p.typedTo);
            b->click();
            QCoreApplication::processEvents();
            const QStringList effects = driver.effects(w);
            const QStringList said = driver.said().mid(saidBefore);
            for (const Way way : ways) {
                SCOPED_TRACE(wayName(way));
                // Leaves w null, which makes listAgain open a fresh window with the option in its
                // first state.
                if (option)
                    dispose(w);
                listAgain(driver, w, p.from, p.to);
                // The window may be a new one, so the old pointer cannot be relied on and the
                // button is looked up again.
                b = buttonAt(w, i, texts[i]);
                ASSERT_TRUE(b);
                saidBefore = driver.said().size();
                driver.type(w, p.box, p.typed);
                clickBy(b, way);
                EXPECT_EQ(driver.effects(w), effects);
                EXPECT_EQ(driver.said().mid(saidBefore), said);
                // The button may have been deleted along with its window, and then there is
                // nothing left to check on it.
                if (b) {
                    EXPECT_FALSE(b->isDown());
                    if (pushButton && w->isVisible()) {
                        EXPECT_EQ(driver.boxDate(w, p.box), typedDate); // the typing was taken
                    }
                }
            }
            dispose(w);
        }

        // A date refused: nothing runs, in one window clicked button after button.
        QPointer<QWidget> w = openListed(driver, p.from, p.to);
        // Taken once right after listing. No click below may change it, so one window serves for
        // every button.
        const QStringList unchanged = driver.effects(w);
        for (int i = 0; i < texts.size(); ++i) {
            QPointer<QAbstractButton> b = buttonAt(w, i, texts[i]);
            if (!b || !b->isEnabled())
                continue;
            const bool pushButton = qobject_cast<QPushButton *>(b.data());
            for (const Way way : waysOf(b)) {
                SCOPED_TRACE(texts[i].toStdString() + " " + wayName(way) + " while " +
                             refused.toStdString() + " is typed into " + p.box.toStdString());
                const QDate shown = driver.boxDate(w, p.box);
                const qsizetype saidBefore = driver.said().size();
                driver.type(w, p.box, refused);
                clickBy(b, way);
                const QStringList said = driver.said().mid(saidBefore);
                // A program's click on an option button moves no focus, so the typed text may stay
                // unread: silence and the refusal are both accepted there. In the other cases
                // exactly one refusal must be said.
                if (pushButton || way != Way::Program) {
                    EXPECT_EQ(said, QStringList{refusal});
                } else {
                    EXPECT_TRUE(said.isEmpty() || said == QStringList{refusal})
                        << said.join(QLatin1Char('\n')).toStdString();
                }
                ASSERT_TRUE(w && w->isVisible()) << "the window was closed";
                EXPECT_EQ(driver.effects(w), unchanged);
                ASSERT_TRUE(b);
                EXPECT_FALSE(b->isDown());
                // Only a refusal that was said promises that the box has its earlier date back and
                // holds the focus.
                if (!said.isEmpty()) {
                    EXPECT_EQ(driver.boxDate(w, p.box), shown);
                    EXPECT_EQ(QApplication::focusWidget(), driver.boxWidget(w, p.box));
                }
                // The box shows its date again; the next typing starts over it.
                driver.pick(w, p.from, p.to);
            }
        }
        dispose(w);
    }
}

// Three shares give six entries: From with shares 0, 1 and 2, then To with the same.
std::vector<PeriodWalkShare> periodWalkShares(int shares)
{
    std::vector<PeriodWalkShare> all;
    for (const char *box : {"From", "To"})
        for (int share = 0; share < shares; ++share)
            all.push_back({box, share, shares});
    return all;
}

// Shares count from 0 in the struct and from 1 in the name, so share 0 of 3 reads "1of3".
std::string periodWalkShareName(const PeriodWalkShare &share)
{
    return std::string(share.box) + std::to_string(share.share + 1) + "of" +
           std::to_string(share.shares);
}

// googletest finds this by the parameter's type, so it has to stay in the namespace of
// PeriodWalkShare.
void PrintTo(const PeriodWalkShare &share, std::ostream *out)
{
    *out << periodWalkShareName(share);
}

} // namespace test
