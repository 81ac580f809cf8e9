/*
 * Tests unit conversion first by itself and then through its window. A typed text goes to
 * convertFrom, which parses it and, if it fits, sets the held values of the units of the same
 * quantity; the fields and the clipboard text are then written from those held values. The window
 * keeps them in programHeldValues, which outlives it, so the fixture starts each test from a fresh
 * set.
 */
#include "printing/Conversions.h"
#include "printing/frmConversions.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::conversions;

namespace {
// The C locale fixes the decimal point, so the expected strings hold whatever the machine's own
// settings are.
QString held(const HeldValues &values, const char *field)
{
    return values.text(unitIndex(QLatin1String(field)), QLocale::c());
}
} // namespace

// The expected texts pin the factor of each pair of units, and these need not agree with one
// another: 2 stone give 12700.352 grams but 12.712 kilograms, so working one out from the other
// would fail here. Rounding comes before converting: 0.00006 centimetres are held as 0.0001, and
// the millimetres follow from that as 0.001, not as 0.0006.
TEST(Conversions, TheWindowsFactorsGiveTheseValues)
{
    const struct
    {
        const char *from;
        const char *typed;
        // Not every unit of the quantity has to be listed; those left out are simply not checked
        // for that case.
        QList<QPair<const char *, const char *>> results;
    } cases[] = {
        {"Centi",
         "1",
         {{"Centi", "1"},
          {"Milli", "10"},
          {"Metre", "0.01"},
          {"Kilo", "0"},
          {"Inch", "0.3937"},
          {"Feet", "0.0328"},
          {"Yard", "0.0109"},
          {"Mile", "0"}}},
        {"Mile",
         "1",
         {{"Inch", "63360"},
          {"Feet", "5280"},
          {"Yard", "1760"},
          {"Kilo", "1.609"},
          {"Metre", "1609"},
          {"Centi", "160900"}}},
        {"Kilo",
         "1",
         {{"Mile", "0.6215"},
          {"Yard", "1093.6133"},
          {"Feet", "3280.8399"},
          {"Inch", "39370.0787"}}},
        {"Centig", "100", {{"Faren", "212"}}},
        {"Faren", "-40", {{"Centig", "-40"}}},
        {"Faren", "98.6", {{"Centig", "37"}}},
        {"Days",
         "1",
         {{"Secs", "86400"},
          {"Mins", "1440"},
          {"Hours", "24"},
          {"Months", "0.0329"},
          {"Years", "0.0027"}}},
        {"Months", "1", {{"Days", "30.4167"}, {"Years", "0.0833"}}},
        {"Stone",
         "2",
         {{"Ounce", "448"},
          {"Pound", "28"},
          {"Ton", "0.0125"},
          {"Gram", "12700.352"},
          {"Kilos", "12.712"},
          {"Tonne", "0.0127"}}},
        {"Ton", "1", {{"Pound", "2240"}, {"Stone", "160"}, {"Kilos", "1016"}}},
        {"Gram", "1", {{"Ounce", "0.035"}, {"Kilos", "0.001"}}},
        {"Ounce", "1", {{"Gram", "28.349"}}},
        {"Letre",
         "1",
         {{"Millil", "1000"}, {"Pint", "1.76"}, {"Quart", "0.88"}, {"Gallon", "0.22"}}},
        {"Pint", "1", {{"Quart", "0.5"}, {"Gallon", "0.125"}}},
        {"SHectare",
         "1",
         {{"SMetre", "10000"}, {"SKilo", "0.01"}, {"Sacre", "2.471"}, {"Smile", "0.0039"}}},
        {"SKilo", "1", {{"SHectare", "100"}, {"Sacre", "247.1"}}},
        {"Smile", "1", {{"SHectare", "259"}, {"SKilo", "2.59"}, {"Sacre", "640"}}},
        {"Sacre", "1", {{"Sfeet", "43560"}, {"SInch", "6272640"}, {"SMetre", "4047.1073"}}},
        // Held to four decimals, halves to the even neighbour.
        {"Centi", "0.00006", {{"Centi", "0.0001"}, {"Milli", "0.001"}}},
        {"Centi", "0.00005", {{"Centi", "0"}}},
        {"Centi", "0.00015", {{"Centi", "0.0002"}}},
        {"Gram", "1,000", {{"Gram", "1000"}, {"Kilos", "1"}}},
        {"Gram", "2.50", {{"Gram", "2.5"}}},
        {"Gram", "-0.5", {{"Gram", "-0.5"}, {"Kilos", "-0.0005"}}},
        {"Gram", "1e3", {{"Kilos", "1"}}},
    };
    for (const auto &c : cases) {
        // A fresh set for each case, so a result cannot be left over from the case before.
        HeldValues values;
        ASSERT_TRUE(values.convertFrom(unitIndex(QLatin1String(c.from)), QLatin1String(c.typed),
                                       QLocale::c()))
            << c.from << " " << c.typed;
        for (const auto &[field, expected] : c.results)
            EXPECT_EQ(held(values, field), QLatin1String(expected))
                << c.typed << " " << c.from << " in " << field;
    }
}

// A refused text must leave the whole set as it was, so both the unit typed in and another unit of
// mass are read back after each attempt.
TEST(Conversions, TextThatIsNotANumberOrOutOfRangeChangesNothing)
{
    HeldValues values;
    ASSERT_TRUE(values.convertFrom(unitIndex("Tonne"), QStringLiteral("2"), QLocale::c()));
    // Values are held as a 64-bit count of ten-thousandths. 922337203685477.5808 is one step above
    // the largest, while 900000000000000 fits as tonnes and fails only when multiplied by a
    // million for grams. The conversion therefore has to refuse before it stores anything.
    for (const char *typed : {"", "abc", "1.2.3", "12kg", "922337203685477.5808",
                              "900000000000000" /* in grams it would not fit */}) {
        EXPECT_FALSE(values.convertFrom(unitIndex("Tonne"), QLatin1String(typed), QLocale::c()))
            << typed;
        EXPECT_EQ(held(values, "Tonne"), QStringLiteral("2")) << typed;
        EXPECT_EQ(held(values, "Gram"), QStringLiteral("2000000")) << typed;
    }
    // The ends of the range are held exactly.
    EXPECT_EQ(FixedPoint4::parse(QStringLiteral("922337203685477.5807"), QLocale::c())->units(),
              std::numeric_limits<qint64>::max());
    // The lowest value has no positive counterpart in 64 bits, so writing it out by negating the
    // count first would overflow.
    EXPECT_EQ(FixedPoint4::parse(QStringLiteral("-922337203685477.5808"), QLocale::c())
                  ->toText(QLocale::c()),
              QStringLiteral("-922337203685477.5808"));
    // The user's own separators.
    const QLocale german(QLocale::German, QLocale::Germany);
    // In German the point groups thousands and the comma marks decimals. Output leaves the
    // grouping out, so 1.234,5 comes back as 1234,5.
    EXPECT_EQ(FixedPoint4::parse(QStringLiteral("1.234,5"), german)->toText(german),
              QStringLiteral("1234,5"));
}

// The window is created with the fixture object, before SetUp runs. It is held by a QPointer
// because it can delete itself when closed; the pointer is then null, and the delete in TearDown
// does nothing.
class ConversionsWindow : public ::testing::Test
{
protected:
    void SetUp() override { programHeldValues() = HeldValues(); }
    void TearDown() override { delete w.data(); }

    // Clears the field first, since an earlier conversion may have filled it. The modifiers go
    // with the Return key alone and not with the typed text.
    void typeAndEnter(const char *field, const QString &text,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QLineEdit *edit = w->field(QLatin1String(field));
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return, modifiers);
    }

    QPointer<frmConversions> w = new frmConversions;
};

TEST_F(ConversionsWindow, OpensOnMassWithEmptyFields)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Conversions"));
    EXPECT_EQ(w->SSTab1->tabText(w->SSTab1->currentIndex()), QStringLiteral("Mass"));
    for (QLineEdit *f : w->fields)
        EXPECT_TRUE(f->text().isEmpty());
    EXPECT_TRUE(w->statusText().isEmpty());
}

TEST_F(ConversionsWindow, EnterConvertsAndRewritesEveryField)
{
    // Neither text is converted, and both are lost when the next conversion rewrites the fields:
    // Feet shows the new result and Kilos its held 0.
    w->field("Feet")->setText(QStringLiteral("99")); // typed without Enter
    w->field("Kilos")->setText(QStringLiteral("7"));
    typeAndEnter("Metre", QStringLiteral("2"));
    EXPECT_EQ(w->field("Metre")->text(), QStringLiteral("2"));
    EXPECT_EQ(w->field("Feet")->text(), QStringLiteral("6.5617"));
    EXPECT_EQ(w->field("Centi")->text(), QStringLiteral("200"));
    EXPECT_EQ(w->field("Kilos")->text(), QStringLiteral("0")); // another tab's held value

    // Return converts with Shift or Ctrl held down as well.
    typeAndEnter("Centig", QStringLiteral("100"), Qt::ShiftModifier);
    EXPECT_EQ(w->field("Faren")->text(), QStringLiteral("212"));
    typeAndEnter("Gram", QStringLiteral("1,000"), Qt::ControlModifier);
    EXPECT_EQ(w->field("Gram")->text(), QStringLiteral("1000"));
    EXPECT_EQ(w->field("Kilos")->text(), QStringLiteral("1"));
    // Still the result of the 2 metres: converting a temperature and a mass leaves the held
    // lengths alone.
    EXPECT_EQ(w->field("Feet")->text(), QStringLiteral("6.5617"));

    // Typing alone converts nothing; a text that is not a number changes nothing.
    QTest::keyClicks(w->field("Pound"), QStringLiteral("5"));
    EXPECT_EQ(w->field("Kilos")->text(), QStringLiteral("1"));
    // After a refused text the fields are not rewritten, so the user's own text stays to be
    // corrected, and the status line says what to type.
    typeAndEnter("Pound", QStringLiteral("five"));
    EXPECT_EQ(w->field("Pound")->text(), QStringLiteral("five"));
    EXPECT_EQ(w->field("Kilos")->text(), QStringLiteral("1"));
    EXPECT_EQ(w->statusText(),
              QStringLiteral("Type in a number in the pounds box and press enter."));
}

TEST_F(ConversionsWindow, CopiesTheResultsOfTheTabOnShow)
{
    // The clipboard is shared with the other tests, so it is emptied to make sure the text comes
    // from this click.
    QApplication::clipboard()->clear();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("Conversion for mass...\r\n\r\nThe following masses, all have the same "
                       "value:\r\n\r\n0 g\r\n0 kg\r\n0 t\r\n0 oz\r\n0 lb\r\n0 st\r\n0 long tons"));
    EXPECT_TRUE(w->statusText().isEmpty());

    typeAndEnter("Faren", QStringLiteral("98.6"));
    // The copy is made from the held values, so it reads 37 and not the 50 standing in the field.
    w->field("Centig")->setText(QStringLiteral("50")); // not converted: not copied
    w->SSTab1->setCurrentIndex(int(Tab::Temperature));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("Conversion for temperature...\r\n\r\nThe following temperatures, "
                                "have the same value:\r\n\r\n37 °c\r\n98.6 °f"));
}

TEST_F(ConversionsWindow, TheStatusLineSaysWhatIsUnderThePointer)
{
    // The event is sent straight to the widget, so the test needs no real pointer, and its handler
    // has finished when sendEvent returns.
    const auto moveOver = [](QWidget *widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    w->show(); // laid out: its top left corner is background
    moveOver(w->field("Ton"));
    EXPECT_EQ(w->statusText(), QStringLiteral("Type in a number in the tons box and press enter."));
    moveOver(w->Command2);
    EXPECT_EQ(w->statusText(),
              QStringLiteral("Copies the results to the clipboard, for use in word processors"));
    moveOver(w->Command1);
    EXPECT_EQ(w->statusText(), QStringLiteral("Quits conversions"));
    moveOver(w->Label18);
    EXPECT_EQ(w->statusText(), QStringLiteral("Conversion Program"));
    moveOver(w.data());
    EXPECT_TRUE(w->statusText().isEmpty());
    QTest::mouseClick(w->StatusBar, Qt::LeftButton);
    EXPECT_EQ(w->statusText(),
              QStringLiteral("This Status Bar Tells You What Everything in Conversions Does"));
}

TEST_F(ConversionsWindow, HeldValuesOutliveTheWindow)
{
    typeAndEnter("Stone", QStringLiteral("2"));
    w->show();
    QTest::keyClick(w->field("Stone"), Qt::Key_Escape);
    // Escape may delete the window at once or leave it waiting for deletion with its farewell on
    // the status line; either is accepted.
    EXPECT_TRUE(w.isNull() || w->statusText() == QLatin1String("Exiting..."));
    // Deferred deletions normally wait for the event loop, which does not run here, so they are
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    w = new frmConversions; // opened again: empty fields until the first conversion
    EXPECT_TRUE(w->field("Pound")->text().isEmpty());
    // Converting a volume rewrites the mass fields too, which brings back the 28 pounds held since
    // the first window's 2 stone.
    typeAndEnter("Letre", QStringLiteral("1"));
    EXPECT_EQ(w->field("Pound")->text(), QStringLiteral("28"));
    EXPECT_EQ(w->field("Pint")->text(), QStringLiteral("1.76"));
}
