#include "platform/ui/EntryForm.h"
#include "platform/ui/Activation.h"
#include "support/DialogScript.h"
#include "support/TypedDates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window of one box, one multi-line box and the four master buttons.
struct Window : QWidget
{
    QLineEdit *name = new QLineEdit(this);
    QPlainTextEdit *notes = new QPlainTextEdit(this);
    QPushButton *add = new QPushButton(ui::caption::New, this);
    QPushButton *update = new QPushButton(ui::caption::Update, this);
    QPushButton *remove = new QPushButton(ui::caption::Delete, this);
    QPushButton *close = new QPushButton(ui::caption::Close, this);
    ui::EntryForm *form;
    int added = 0;
    int closed = 0;

    Window()
    {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{name, notes, add, update, remove, close})
            layout->addWidget(w);
        connect(add, &QPushButton::clicked, this, [this] { ++added; });
        connect(close, &QPushButton::clicked, this, [this] { ++closed; });
        form = new ui::EntryForm(this);
        form->addAllControls();
        form->setButtons(add, update, remove, close);
        form->setCancelButton(close);
    }
};

void activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

TEST(EntryForm, EnterWalksTheFieldsPressesButtonsAndEscCancels)
{
    Window w;
    activate(&w);
    w.name->setText(QStringLiteral("ravi"));
    w.notes->setPlainText(QStringLiteral("two\nlines"));
    w.add->setFocus();
    w.name->setFocus();
    EXPECT_EQ(w.name->selectedText(), QStringLiteral("ravi"));
    EXPECT_EQ(w.name->palette().color(QPalette::Base), ui::FocusedFieldColour);

    QTest::keyClick(w.name, Qt::Key_Return);
    ASSERT_TRUE(w.notes->hasFocus());
    EXPECT_EQ(w.name->palette().color(QPalette::Base), ui::UnfocusedFieldColour);
    EXPECT_EQ(w.notes->textCursor().selectedText().size(), 9);
    QTest::keyClick(w.notes, Qt::Key_Return); // moves on, no new line
    EXPECT_EQ(w.notes->toPlainText(), QStringLiteral("two\nlines"));
    ASSERT_TRUE(w.add->hasFocus());
    QTest::keyClick(w.add, Qt::Key_Return);
    EXPECT_EQ(w.added, 1);

    // After a reset the box that next gets the focus is the white one.
    w.name->setFocus();
    w.form->resetFieldColours();
    EXPECT_EQ(w.name->palette().color(QPalette::Base), ui::UnfocusedFieldColour);
    w.notes->setFocus();
    EXPECT_EQ(w.notes->palette().color(QPalette::Base), ui::FocusedFieldColour);
    w.name->setFocus();

    QTest::keyClick(w.name, Qt::Key_Escape);
    EXPECT_EQ(w.closed, 1);
    w.close->setEnabled(false);
    QTest::keyClick(w.name, Qt::Key_Escape);
    EXPECT_EQ(w.closed, 1);
}

// A date box and a pick from a combo's open list take one Enter each; the list does not open
// again when the focus comes back from it.
TEST(EntryForm, OneEnterPerDateBoxAndPerPickFromAList)
{
    QWidget w;
    auto *date = new QDateEdit(QDate(2024, 6, 3), &w);
    date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    auto *combo = new QComboBox(&w);
    combo->addItems({QStringLiteral("Dry Clean"), QStringLiteral("Press"), QStringLiteral("Wash")});
    auto *rate = new QLineEdit(&w);
    auto *layout = new QVBoxLayout(&w);
    for (QWidget *f : std::initializer_list<QWidget *>{date, combo, rate})
        layout->addWidget(f);
    ui::EntryForm form(&w);
    form.addAllControls();
    int dropDowns = 0;
    form.onFocus(combo, [&] {
        ++dropDowns;
        combo->showPopup();
    });
    activate(&w);

    date->setFocus();
    QTest::keyClick(date, Qt::Key_Return);
    // The combo took the focus and opened its list, which holds the keys now.
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), combo->view());
    EXPECT_EQ(date->date(), QDate(2024, 6, 3));
    EXPECT_EQ(dropDowns, 1);

    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Press"));
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(dropDowns, 1);
    // The window's own focus: offscreen, the closing list leaves no window active.
    EXPECT_EQ(w.focusWidget(), rate);
    QTest::keyClicks(rate, QStringLiteral("45"));
    EXPECT_EQ(rate->text(), QStringLiteral("45"));
}

// A date field takes a whole date typed, with a separator after each part or digits alone, as
// typed whatever the month it showed (February's 28 or 29 days, a month of 30); a part of a
// date typed keeps the rest of what the box showed.
TEST(EntryForm, ADateFieldTakesAWholeDateTypedWhateverMonthItShows)
{
    QWidget w;
    auto *date = new QDateEdit(QDate(2019, 4, 1), &w);
    date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    auto *next = new QLineEdit(&w);
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(date);
    layout->addWidget(next);
    ui::EntryForm form(&w);
    form.addAllControls();
    activate(&w);
    const auto typeOver = [&](const QDate &shown, const char *typed) {
        date->setDate(shown);
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(date, QLatin1String(typed));
        QTest::keyClick(date, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
        return date->date().toString(Qt::ISODate).toStdString();
    };
    for (const QDate &shown : test::ShownDates) {
        SCOPED_TRACE(shown.toString(Qt::ISODate).toStdString());
        for (const test::WholeTypedDate &c : test::WholeTypedDates)
            EXPECT_EQ(typeOver(shown, c.typed), c.date.toString(Qt::ISODate).toStdString())
                << c.typed;
        EXPECT_EQ(typeOver(shown, "15"),
                  QDate(shown.year(), shown.month(), 15).toString(Qt::ISODate).toStdString());
        EXPECT_EQ(typeOver(shown, "5-3"),
                  QDate(shown.year(), 3, 5).toString(Qt::ISODate).toStdString());
    }
}

// A day and month typed keep the day and month typed over any month shown, and a date no
// calendar holds is refused, whether the clerk goes on by Enter or by a click elsewhere or in
// the box: the box shows the date it showed and keeps the focus, and the date typed next is
// taken. A
// button's accelerator pressed while a date is being typed acts on the date typed.
TEST(EntryForm, ADateNoCalendarHoldsIsRefusedAndTheBoxKeepsItsDateAndTheFocus)
{
    QWidget w;
    auto *date = new QDateEdit(&w);
    date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    auto *next = new QLineEdit(&w);
    auto *save = new QPushButton(QStringLiteral("&Save"), &w);
    auto *layout = new QVBoxLayout(&w);
    for (QWidget *f : std::initializer_list<QWidget *>{date, next, save})
        layout->addWidget(f);
    ui::EntryForm form(&w);
    form.addAllControls();
    QList<QDate> saved;
    QObject::connect(save, &QPushButton::clicked, [&] { saved << date->date(); });
    activate(&w);
    test::DialogScript dialogs;
    dialogs.boxesTakeFocus = true; // as a real box does: the focus comes back to the date box
    const auto iso = [](const QDate &d) { return d.toString(Qt::ISODate).toStdString(); };
    const auto typeOver = [&](const QDate &shown, const char *typed) {
        date->setDate(shown);
        date->setFocus(Qt::TabFocusReason);
        date->setSelectedSection(QDateTimeEdit::DaySection); // where a click may have left it
        QTest::keyClicks(date, QLatin1String(typed));
    };
    enum class Then { Enter, ClickElsewhere, ClickInTheBox };
    for (const auto &[then, how] : {std::pair{Then::Enter, "then Enter"},
                                    std::pair{Then::ClickElsewhere, "then a click elsewhere"},
                                    std::pair{Then::ClickInTheBox, "then a click in the box"}}) {
        SCOPED_TRACE(how);
        for (const test::DateTypedOver &c : test::DatesTypedOverMonths) {
            SCOPED_TRACE(c.typed);
            const int before = dialogs.count();
            typeOver(c.shown, c.typed);
            // A whole date is refused at its last key, a part of one as the clerk leaves.
            const bool refusedAsTyped = dialogs.count() > before;
            if (refusedAsTyped) {
                EXPECT_TRUE(dialogs.windowBack());
                EXPECT_EQ(QApplication::focusWidget(), date);
            }
            if (then == Then::Enter)
                QTest::keyClick(date, Qt::Key_Return);
            else if (then == Then::ClickElsewhere)
                QTest::mouseClick(next, Qt::LeftButton);
            else
                QTest::mouseClick(date->findChild<QLineEdit *>(), Qt::LeftButton);
            if (c.date.isValid()) {
                EXPECT_EQ(iso(date->date()), iso(c.date));
                EXPECT_EQ(QApplication::focusWidget(),
                          then == Then::ClickInTheBox ? static_cast<QWidget *>(date) : next);
                EXPECT_EQ(dialogs.count(), before);
                continue;
            }
            ASSERT_EQ(dialogs.count(), before + 1);
            EXPECT_EQ(dialogs.lastText(),
                      QLatin1String(c.typed) + QStringLiteral(" is not a date."));
            EXPECT_EQ(iso(date->date()), iso(c.shown));
            EXPECT_EQ(date->text(), c.shown.toString(QStringLiteral("dd-MM-yyyy")));
            EXPECT_TRUE(dialogs.windowBack());
            if (!refusedAsTyped) {
                EXPECT_EQ(QApplication::focusWidget(), date);
            }
            typeOver(c.shown, "15");
            QTest::keyClick(date, Qt::Key_Return);
            EXPECT_EQ(iso(date->date()), iso(QDate(c.shown.year(), c.shown.month(), 15)));
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
    }

    typeOver(QDate(2024, 2, 10), "31-01");
    QTest::keyClick(date, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300); // an accelerator's click comes after its pressed look
    EXPECT_EQ(saved, QList<QDate>{QDate(2024, 1, 31)});
    const int before = dialogs.count();
    typeOver(QDate(2024, 2, 10), "31-04");
    QTest::keyClick(date, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(dialogs.count(), before + 1);
    EXPECT_EQ(date->date(), QDate(2024, 2, 10));
}

TEST(EntryForm, ButtonsFollowTheModeAndCancelAsks)
{
    Window w;
    const auto expect = [&](const QString &add, bool addOn, bool updateOn, const QString &close) {
        EXPECT_EQ(w.add->text(), add);
        EXPECT_EQ(w.add->isEnabled(), addOn);
        EXPECT_EQ(w.update->isEnabled(), updateOn);
        EXPECT_EQ(w.remove->isEnabled(), updateOn);
        EXPECT_EQ(w.close->text(), close);
    };
    w.remove->setVisible(false); // hidden by rights
    w.form->setMode(ui::EntryMode::Adding);
    expect(QStringLiteral("&Save"), true, false, QStringLiteral("&Cancel"));
    w.form->setMode(ui::EntryMode::Editing);
    expect(QStringLiteral("&New"), false, true, QStringLiteral("&Cancel"));
    w.form->setMode(ui::EntryMode::Idle);
    expect(QStringLiteral("&New"), true, true, QStringLiteral("&Close"));
    EXPECT_TRUE(w.remove->isHidden());

    test::DialogScript dialogs;
    dialogs.answer(ui::Answer::No);
    EXPECT_FALSE(ui::askCancelTransaction(QStringLiteral("Series")));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do you want to Cancel Transaction?"));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Series"));

    // Cancel drops an open entry only when the question is answered Yes; Close closes.
    w.show();
    int dropped = 0;
    w.form->setMode(ui::EntryMode::Adding);
    dialogs.answer(ui::Answer::No);
    w.form->closeOrCancel([&] { ++dropped; });
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(w.form->mode(), ui::EntryMode::Adding);
    dialogs.answer(ui::Answer::Yes);
    w.form->closeOrCancel([&] { ++dropped; });
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(w.form->mode(), ui::EntryMode::Idle);
    EXPECT_EQ(dialogs.count(), 3);
    w.form->closeOrCancel([&] { ++dropped; });
    EXPECT_EQ(dialogs.count(), 3);
    EXPECT_FALSE(w.isVisible());
}

TEST(Activation, ActionsRunAsTheirChildWindowBecomesActive)
{
    QMdiArea area;
    activate(&area);
    auto *every = new QWidget;
    auto *afterAnother = new QWidget;
    auto *other = new QWidget;
    int everyRuns = 0;
    int afterRuns = 0;
    ui::onActivated(every, [&] { ++everyRuns; });
    ui::onActivated(
        afterAnother, [&] { ++afterRuns; }, ui::Activation::AfterAnotherWindow);
    QMdiSubWindow *frames[] = {area.addSubWindow(every), area.addSubWindow(afterAnother),
                               area.addSubWindow(other)};
    for (QMdiSubWindow *f : frames)
        f->show();

    area.setActiveSubWindow(frames[0]);
    const int everyBefore = everyRuns;
    area.setActiveSubWindow(frames[1]);
    EXPECT_EQ(everyRuns, everyBefore);
    const int afterBefore = afterRuns;
    area.setActiveSubWindow(frames[0]);
    EXPECT_EQ(everyRuns, everyBefore + 1);
    area.setActiveSubWindow(frames[1]);
    EXPECT_EQ(afterRuns, afterBefore + 1);
    area.setActiveSubWindow(frames[2]);
    area.setActiveSubWindow(frames[1]);
    EXPECT_EQ(afterRuns, afterBefore + 2);
    EXPECT_EQ(everyRuns, everyBefore + 1);

    // A window of its own runs its action each time it gains the activation.
    QWidget single;
    int singleRuns = 0;
    ui::onActivated(&single, [&] { ++singleRuns; });
    activate(&single);
    EXPECT_EQ(singleRuns, 1);
    activate(&area);
    activate(&single);
    EXPECT_EQ(singleRuns, 2);
}
