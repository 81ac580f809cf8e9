#include "platform/widgets/Grid.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using widgets::ColumnType;
using widgets::Grid;

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;

// The shape of the order form's job grid: a hidden locked id, an editable name and
// quantity, a formatted rate and a locked value.
void addJobColumns(Grid &g)
{
    g.addColumn(QStringLiteral("ID"), 0, Left, ColumnType::Number, QString(), false, true);
    g.addColumn(QStringLiteral("Job"), 200);
    g.addColumn(QStringLiteral("Qty"), 60, Right, ColumnType::Number);
    g.addColumn(QStringLiteral("Rate"), 80, Right, ColumnType::Number, QStringLiteral("0.00"));
    g.addColumn(QStringLiteral("Value"), 80, Right, ColumnType::Number, QStringLiteral("0.00"),
                true, true);
}

// A shown, active window holding one job grid with two rows, the current cell on "Job".
struct JobGrid : QWidget
{
    Grid *grid = new Grid(this);
    QStringList log;

    JobGrid()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(grid);
        resize(600, 300);
        addJobColumns(*grid);
        grid->setEditMove(widgets::EditMove::Right);
        grid->addItem(QStringLiteral("7\tDry Clean\t2\t150\t300"), 7);
        grid->addItem(QStringLiteral("9\tPress\t1\t20\t20"), 9);
        connect(grid, &Grid::keyUp, this, [this](int key, Qt::KeyboardModifiers) {
            log << QStringLiteral("up %1").arg(key);
        });
        connect(grid, &Grid::editKeyPress, this, [this](int column, QChar *c) {
            log << QStringLiteral("char %1 %2").arg(column).arg(*c);
        });
        connect(grid, &Grid::afterEdit, this, [this](int row, int column, QString *text, bool *) {
            log << QStringLiteral("edit %1,%2 %3").arg(row).arg(column).arg(*text);
        });
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        grid->setFocus();
        grid->setCurrentCell(0, 1);
    }
    ~JobGrid() override { grid->disconnect(this); }
    QWidget *editor() const { return QApplication::focusWidget(); }
};

// Types as a person does: each key goes to whatever has the focus (the cell editor, once
// the first character has opened it).
void type(const QString &text)
{
    for (QChar c : text) {
        QTest::keyPress(QApplication::focusWidget(), c.toLatin1());
        QTest::keyRelease(QApplication::focusWidget(), c.toLatin1());
    }
}

void key(Qt::Key k)
{
    QTest::keyPress(QApplication::focusWidget(), k);
    QTest::keyRelease(QApplication::focusWidget(), k);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(Grid, StandardFormatAndNumberReading)
{
    const struct
    {
        const char *text, *format, *shown;
    } formats[] = {
        {"1500", "0.00", "1500.00"},
        {"1234.5", "0.00", "1234.50"},
        {"1.005", "0.00", "1.01"},
        {"2.675", "0.00", "2.68"},
        {"-0.004", "0.00", "0.00"},
        {"-12.5", "0", "-13"},
        {"1234567.5", "#,##0.00", "1,234,567.50"},
        {"12.50", "0.##", "12.5"},
        {"abc", "0.00", "abc"},
        {"", "0.00", ""},
        {"12abc", "0.00", "12abc"},
        {"2024-03-05", "dd-MM-yyyy", "05-03-2024"},
        {"318.6", "", "318.6"},
    };
    for (const auto &f : formats)
        EXPECT_EQ(widgets::standardFormat(QString::fromUtf8(f.text), QString::fromUtf8(f.format)),
                  QString::fromUtf8(f.shown))
            << f.text << " " << f.format;

    const struct
    {
        const char *text;
        double value;
    } numbers[] = {{"12.5kg", 12.5}, {"1,250", 1}, {"12 50", 1250}, {"", 0},
                   {" -3.5", -3.5},  {"abc", 0},   {"1.2.3", 1.2}};
    for (const auto &n : numbers)
        EXPECT_DOUBLE_EQ(widgets::gridNumber(QString::fromUtf8(n.text)), n.value) << n.text;
}

TEST(Grid, ColumnsRowsFormatsAndTotals)
{
    Grid g;
    addJobColumns(g);
    ASSERT_EQ(g.columnCount(), 5);
    EXPECT_FALSE(g.isColumnVisible(0));
    EXPECT_TRUE(g.isColumnLocked(4));
    EXPECT_EQ(g.columnAlignment(2), Right);
    EXPECT_EQ(g.columnFormat(3), QStringLiteral("0.00"));

    EXPECT_EQ(g.addItem(QStringLiteral("7\tDry Clean\t2\t1500"), 7), 0);
    EXPECT_EQ(g.addItem(QStringLiteral("9\tसूखी धुलाई 👔\t1\t250.5\t250.5"), 9), 1);
    EXPECT_EQ(g.addItem(), 2); // an empty row
    EXPECT_EQ(g.addItem(QStringLiteral("\tnote\t\tabc")), 3);
    ASSERT_EQ(g.rowCount(), 4);

    // Texts are kept as given; only the shown text is formatted.
    EXPECT_EQ(g.cellText(0, 3), QStringLiteral("1500"));
    EXPECT_EQ(g.displayText(0, 3), QStringLiteral("1500.00"));
    EXPECT_EQ(g.model()->index(1, 3).data().toString(), QStringLiteral("250.50"));
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("सूखी धुलाई 👔"));
    EXPECT_EQ(g.cellText(0, 4), QString()); // fewer pieces than columns
    EXPECT_EQ(g.displayText(2, 3), QString());
    EXPECT_EQ(g.displayText(3, 3), QStringLiteral("abc"));
    EXPECT_EQ(g.cellText(99, 1), QString());
    EXPECT_EQ(g.cellText(0, 99), QString());
    EXPECT_EQ(g.rowTag(0), 7);
    EXPECT_EQ(g.rowTag(1), 9);
    EXPECT_EQ(g.rowTag(2), 0);
    g.setRowTag(2, 1234567890123);
    EXPECT_EQ(g.rowTag(2), 1234567890123);

    // Totals: only number columns, summed from the stored readings.
    EXPECT_DOUBLE_EQ(g.columnTotal(3), 1750.5);
    EXPECT_EQ(g.totalDisplayText(3), QStringLiteral("1750.50"));
    EXPECT_EQ(g.totalDisplayText(2), QStringLiteral("3"));
    EXPECT_EQ(g.totalDisplayText(1), QString());
    g.setCellText(0, 3, QStringLiteral("100"));
    EXPECT_EQ(g.totalDisplayText(3), QStringLiteral("350.50"));
    g.setColumnFormat(3, QString());
    EXPECT_EQ(g.totalDisplayText(3), QStringLiteral("350.5"));
    EXPECT_EQ(g.displayText(1, 3), QStringLiteral("250.5"));
    g.removeRow(0);
    EXPECT_EQ(g.totalDisplayText(3), QStringLiteral("250.5"));

    // Another formatter (the returns program's) is used for cells and totals alike.
    g.setColumnFormat(3, QStringLiteral("0.00"));
    g.setFormatter([](const QString &text, const QString &format) {
        return QStringLiteral("[%1|%2]").arg(text, format);
    });
    EXPECT_EQ(g.displayText(0, 3), QStringLiteral("[250.5|0.00]"));
    EXPECT_EQ(g.totalDisplayText(3), QStringLiteral("[250.5|0.00]"));
    EXPECT_EQ(g.cellText(0, 3), QStringLiteral("250.5"));

    g.clearRows();
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(g.columnCount(), 5);
    EXPECT_EQ(g.currentRow(), -1);
    g.clearAll();
    EXPECT_EQ(g.columnCount(), 0);
}

TEST(Grid, RedrawOffFillsInOneGoAndKeepsTheLayout)
{
    Grid g;
    g.resize(500, 300);
    g.show();
    g.setRedraw(false);
    g.clearAll();
    addJobColumns(g);
    for (int i = 0; i < 2000; ++i) {
        const int row = g.addItem(QStringLiteral("%1\tjob %1").arg(i), i);
        g.setCellText(row, 2, QString::number(i % 7));
    }
    // The rows are there at once, before any redraw.
    EXPECT_EQ(g.rowCount(), 2000);
    EXPECT_EQ(g.cellText(1999, 1), QStringLiteral("job 1999"));
    g.fitColumns();
    g.setRedraw(true);

    EXPECT_EQ(g.model()->rowCount(), 2000);
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.currentColumn(), 1); // the first shown column
    // Fitted: the shown columns fill the width in proportion to their widths.
    int sum = 0;
    for (int c = 1; c < 5; ++c)
        sum += g.columnWidth(c);
    EXPECT_LE(sum, g.viewport()->width());
    EXPECT_GE(sum, g.viewport()->width() - 4);
    EXPECT_NEAR(double(g.columnWidth(1)) / g.columnWidth(2), 200.0 / 60.0, 0.1);

    g.setCurrentCell(5, 2);
    g.setCurrentRow(2000); // no such row: nothing changes
    g.setCurrentColumn(-1);
    EXPECT_EQ(g.currentRow(), 5);
    EXPECT_EQ(g.currentColumn(), 2);
    EXPECT_EQ(g.currentIndex(), g.model()->index(5, 2));
}

TEST(Grid, TypingEditsTheCurrentCellAndEnterCommits)
{
    JobGrid w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Grid &g = *w.grid;

    type(QStringLiteral("dc"));
    ASSERT_TRUE(g.isEditing());
    key(Qt::Key_Return);
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("dc")); // the first character replaced the text
    // Every typed character is reported; key-up only once the grid has the focus again.
    EXPECT_EQ(w.log, (QStringList{QStringLiteral("char 1 d"), QStringLiteral("char 1 c"),
                                  QStringLiteral("edit 0,1 dc"),
                                  QStringLiteral("up %1").arg(Qt::Key_Return)}));
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.currentColumn(), 1);

    // Esc abandons the edit.
    w.log.clear();
    key(Qt::Key_Right);
    type(QStringLiteral("55"));
    key(Qt::Key_Escape);
    EXPECT_EQ(g.cellText(0, 2), QStringLiteral("2"));
    EXPECT_FALSE(w.log.join(QLatin1Char(';')).contains(QStringLiteral("edit")));

    // F2 edits from the stored text, not the shown one.
    key(Qt::Key_Right);
    key(Qt::Key_F2);
    ASSERT_TRUE(g.isEditing());
    auto *line = qobject_cast<QLineEdit *>(w.editor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("150"));
    key(Qt::Key_End);
    type(QStringLiteral(".5"));
    key(Qt::Key_Return);
    EXPECT_EQ(g.cellText(0, 3), QStringLiteral("150.5"));
    EXPECT_EQ(g.displayText(0, 3), QStringLiteral("150.50"));

    // Moving to another cell commits too.
    key(Qt::Key_Left);
    type(QStringLiteral("3"));
    key(Qt::Key_Down);
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(0, 2), QStringLiteral("3"));
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_EQ(g.currentColumn(), 2);
}

TEST(Grid, LockedColumnsAndEditingOffRefuseEdits)
{
    JobGrid w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Grid &g = *w.grid;
    g.setCurrentCell(0, 4); // "Value" is locked
    type(QStringLiteral("9"));
    key(Qt::Key_F2);
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(0, 4), QStringLiteral("300"));
    EXPECT_EQ(g.currentRow(), 0); // typing never searches the rows
    EXPECT_TRUE(w.log.filter(QStringLiteral("char")).isEmpty());

    g.setAllowEdit(false);
    g.setCurrentCell(0, 1);
    type(QStringLiteral("x"));
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("Dry Clean"));

    // Code may still write locked cells.
    g.setCellText(0, 4, QStringLiteral("1"));
    EXPECT_EQ(g.cellText(0, 4), QStringLiteral("1"));
}

TEST(Grid, AfterEditCanCancelOrChangeTheNewText)
{
    JobGrid w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Grid &g = *w.grid;
    QObject::connect(&g, &Grid::afterEdit, [](int, int column, QString *text, bool *cancel) {
        if (column == 2 && text->toDouble() <= 0)
            *cancel = true; // a quantity must be positive
        if (column == 1)
            *text = text->toUpper();
    });
    g.setCurrentCell(1, 2);
    type(QStringLiteral("0"));
    key(Qt::Key_Return);
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(1, 2), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(g.columnTotal(2), 3);

    g.setCurrentCell(1, 1);
    type(QStringLiteral("wash"));
    key(Qt::Key_Return);
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("WASH"));
}

TEST(Grid, KeyDownComesFirstAndCanSuppressTheKey)
{
    JobGrid w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Grid &g = *w.grid;
    QStringList seen;
    // As the job grid does: Enter in an edited cell commits with the move allowed; F3 and
    // "q" are taken by the form.
    QObject::connect(&g, &Grid::keyDown, [&](int key, Qt::KeyboardModifiers, bool *suppress) {
        seen << QStringLiteral("%1@%2,%3%4")
                    .arg(key)
                    .arg(g.currentRow())
                    .arg(g.currentColumn())
                    .arg(g.isEditing() ? QStringLiteral(" editing") : QString());
        if (key == Qt::Key_Return && g.isEditing())
            g.commitEdit(true);
        if (key == Qt::Key_F3 || key == Qt::Key_Q)
            *suppress = true;
    });
    type(QStringLiteral("q"));
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("Dry Clean"));

    g.setCurrentCell(0, 2);
    type(QStringLiteral("4"));
    key(Qt::Key_Return);
    EXPECT_EQ(g.cellText(0, 2), QStringLiteral("4"));
    EXPECT_EQ(g.currentColumn(), 3); // moved on to "Rate"
    type(QStringLiteral("9"));
    key(Qt::Key_Return);
    // "Value" is locked and "ID" hidden: the move wraps round to "Job" in the same row.
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.currentColumn(), 1);
    EXPECT_EQ(g.cellText(0, 3), QStringLiteral("9"));

    key(Qt::Key_F3);
    key(Qt::Key_Down);
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("%1@0,1").arg(Qt::Key_Q),
                        QStringLiteral("%1@0,2").arg(Qt::Key_4),
                        QStringLiteral("%1@0,2 editing").arg(Qt::Key_Return),
                        QStringLiteral("%1@0,3").arg(Qt::Key_9),
                        QStringLiteral("%1@0,3 editing").arg(Qt::Key_Return),
                        QStringLiteral("%1@0,1").arg(Qt::Key_F3),
                        QStringLiteral("%1@0,1").arg(Qt::Key_Down),
                    }));
    EXPECT_EQ(g.currentRow(), 1);

    // Without a handler taking it, Enter commits and stays on the cell.
    QObject::disconnect(&g, &Grid::keyDown, nullptr, nullptr);
    type(QStringLiteral("x"));
    key(Qt::Key_Return);
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("x"));
    EXPECT_EQ(g.currentColumn(), 1);
}

TEST(Grid, EditKeyPressCanReplaceOrDropACharacter)
{
    JobGrid w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Grid &g = *w.grid;
    QObject::connect(&g, &Grid::editKeyPress, [](int, QChar *c) {
        if (*c == QLatin1Char(','))
            *c = QLatin1Char('.');
        else if (*c == QLatin1Char('x'))
            *c = QChar();
    });
    g.setCurrentCell(0, 3);
    type(QStringLiteral("x12,5x"));
    key(Qt::Key_Return);
    EXPECT_EQ(g.cellText(0, 3), QStringLiteral("12.5"));
}

// A number column takes only "1234567890.-," as they are typed; a character it refuses opens
// no edit. A text column takes anything.
// A number column takes only digits and ". - ," as they are typed, and keeps what is typed or
// pasted only when it reads as a number by the amount boxes' rule: as its plain digits.
TEST(Grid, NumberColumnsTakeOnlyNumbersTypedOrPasted)
{
    JobGrid w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Grid &g = *w.grid;
    const struct
    {
        int column;
        const char *typed, *stored;
        bool pasted = false;
    } cases[] = {
        {2, "kg", "2"}, // nothing taken: the cell keeps its text
        {2, "1a2b,3.-4x", "2"},
        {2, "3,500", "3500"},
        {3, "Rs 45.5", "45.5"},
        {3, "\xe2\x82\xb9 9", "9"},
        {3, " 1,00,000.50\n", "100000.50", true},
        {3, "NaN", "100000.50", true},
        {3, "\xe0\xa5\xa7\xe0\xa5\xa8", "100000.50", true}, // Devanagari digits
        {1, "Wash & Fold 2", "Wash & Fold 2"},
    };
    test::DialogScript dialogs;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        g.setCurrentCell(0, c.column);
        if (c.pasted) {
            g.edit(g.model()->index(0, c.column));
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            editor->insert(QString::fromUtf8(c.typed));
        } else {
            for (QChar ch : QString::fromUtf8(c.typed)) {
                QWidget *target = QApplication::focusWidget();
                QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch), {});
                QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(ch), {});
            }
        }
        g.commitEdit();
        QCoreApplication::processEvents();
        EXPECT_EQ(g.cellText(0, c.column), QString::fromUtf8(c.stored));
    }
    // Each text that is no number was refused, naming its column.
    EXPECT_EQ(dialogs.texts(), QStringList({"Qty must be a number.", "Rate must be a number.",
                                            "Rate must be a number."}));
}

TEST(Grid, DoubleClickReportsTheCell)
{
    JobGrid w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Grid &g = *w.grid;
    QList<QPair<int, int>> clicks;
    QObject::connect(&g, &Grid::cellDoubleClicked, [&](int row, int column) {
        clicks.append({row, column});
    });
    const QPoint at = g.visualRect(g.model()->index(1, 2)).center();
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0], qMakePair(1, 2));
    EXPECT_EQ(g.rowTag(g.currentRow()), 9);
}

TEST(Grid, TotalsLineShowsUnderRowsOnly)
{
    Grid g;
    addJobColumns(g);
    g.resize(500, 300);
    g.setTotalsLineShown(true);
    g.show();
    auto totalsLine = [&g] {
        for (QObject *o : g.children())
            if (auto *w = qobject_cast<QWidget *>(o);
                w && w != g.viewport() && w->isVisible() && w->geometry().bottom() < g.height() &&
                w->geometry().top() > g.viewport()->geometry().bottom())
                return w;
        return static_cast<QWidget *>(nullptr);
    };
    EXPECT_EQ(totalsLine(), nullptr); // no rows, no totals line
    g.addItem(QStringLiteral("1\ta\t2\t1500\t3000"));
    g.addItem(QStringLiteral("2\tb\t1\t250.5\t250.5"));
    QWidget *line = totalsLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(g.totalDisplayText(4), QStringLiteral("3250.50"));
    // Totals a window gives stand in for the sums (an empty one shows none) until the rows are
    // cleared.
    g.setGivenTotals({QString(), QString(), QString(), QString(), QStringLiteral("3000")});
    EXPECT_EQ(g.totalDisplayText(4), QStringLiteral("3000.00"));
    EXPECT_EQ(g.columnTotal(4), 3000.0);
    EXPECT_EQ(g.totalDisplayText(3), QString());
    g.clearRows();
    g.addItem(QStringLiteral("1\ta\t2\t1500\t3000"));
    EXPECT_EQ(g.totalDisplayText(3), QStringLiteral("1500.00"));
    g.setTotalsLineShown(false);
    EXPECT_FALSE(line->isVisible());
}

TEST(Grid, SortsByStoredValuesOfTheColumnType)
{
    Grid g;
    g.addColumn(QStringLiteral("Name"));
    g.addColumn(QStringLiteral("Amount"), 80, Right, ColumnType::Number, QStringLiteral("0.00"));
    g.addColumn(QStringLiteral("Date"), 80, Left, ColumnType::Date);
    g.addItem(QStringLiteral("b\t10\t05-03-2024"), 1);
    g.addItem(QStringLiteral("a\t9\t28-02-2024"), 2);
    g.addItem(QStringLiteral("C\t100\t01-01-2025"), 3);
    auto tags = [&g] {
        QList<qint64> t;
        for (int r = 0; r < g.rowCount(); ++r)
            t << g.rowTag(r);
        return t;
    };
    g.sortByColumnValues(1, Qt::AscendingOrder);
    EXPECT_EQ(tags(), (QList<qint64>{2, 1, 3}));
    g.sortByColumnValues(2, Qt::DescendingOrder);
    EXPECT_EQ(tags(), (QList<qint64>{3, 1, 2}));
    g.sortByColumnValues(0, Qt::AscendingOrder);
    EXPECT_EQ(tags(), (QList<qint64>{2, 1, 3}));
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("9"));
}

// Rows whose cells the caller's source makes when asked for: shown, sorted, totalled and
// exported as stored rows are, each with its tag; a cell set on one is kept by its row.
TEST(Grid, SourceRowsMakeTheirCellsWhenAskedAndKeepACellSetOnThem)
{
    Grid g;
    g.addColumn(QStringLiteral("Name"));
    g.addColumn(QStringLiteral("Amount"), 80, Right, ColumnType::Number, QStringLiteral("0.00"));
    g.setTotalsLineShown(true);
    const QStringList names{"b", "a", "C"}, amounts{"10", "9", "100.5"};
    int asked = 0;
    g.addItem(QStringLiteral("old\t1"), 7);
    g.setSourceRows(3, [&](qint64 tag, int column) {
        ++asked;
        return (column == 0 ? names : amounts).value(int(tag));
    });
    EXPECT_EQ(asked, 0); // nothing is made until it is asked for
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.rowTag(2), 2);
    EXPECT_EQ(g.cellText(2, 0), QStringLiteral("C"));
    EXPECT_EQ(g.displayText(2, 1), QStringLiteral("100.50"));
    EXPECT_DOUBLE_EQ(g.columnTotal(1), 119.5);

    g.sortByColumnValues(1, Qt::DescendingOrder);
    QList<qint64> tags;
    for (int r = 0; r < g.rowCount(); ++r)
        tags << g.rowTag(r);
    EXPECT_EQ(tags, (QList<qint64>{2, 0, 1}));
    EXPECT_EQ(g.cellText(1, 0), QStringLiteral("b"));

    g.setCellText(1, 1, QStringLiteral("20"));
    g.sortByColumnValues(0, Qt::AscendingOrder);
    EXPECT_EQ(g.cellText(1, 0), QStringLiteral("b"));
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("20"));
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("9"));
    EXPECT_DOUBLE_EQ(g.columnTotal(1), 129.5);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    ASSERT_TRUE(g.exportCsv(path, nullptr, nullptr, false));
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF") + "Name,Amount,\r\na,9,\r\nb,20,\r\nC,100.5,\r\n");

    g.clearRows();
    asked = 0;
    g.addItem(QStringLiteral("new\t5"), 9);
    EXPECT_EQ(g.cellText(0, 0), QStringLiteral("new"));
    EXPECT_EQ(asked, 0);
}

TEST(Grid, CsvExportWritesStoredTextsQuotedAsNeeded)
{
    QTemporaryDir dir;
    Grid g;
    addJobColumns(g);
    g.setColumnVisible(0, false);
    g.addItem(QStringLiteral("1\tShirt, white\t2\t1500\t3000"));
    g.addItem(QStringLiteral("2\tसाड़ी \"रेशम\" 👗\t1\t250.5\t250.5"));
    g.addItem(QStringLiteral("3\ttwo\nlines\t\t\t"));
    const QString path = dir.filePath(QStringLiteral("jobs.csv"));
    ASSERT_TRUE(g.exportCsv(path));
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("Job,Qty,Rate,Value,\r\n"
                                                    "\"Shirt, white\",2,1500,3000,\r\n"
                                                    "\"साड़ी \"\"रेशम\"\" 👗\",1,250.5,250.5,\r\n"
                                                    "\"two\nlines\",,,,\r\n")
                                         .toUtf8();
    EXPECT_EQ(readAll(path), expected);

    // With the totals line shown, its plain totals close the file.
    g.setTotalsLineShown(true);
    ASSERT_TRUE(g.exportCsv(path));
    EXPECT_TRUE(readAll(path).endsWith(",3,1750.5,3250.5,\r\n"));

    // A failed write reports its error.
    QString error;
    EXPECT_FALSE(g.exportCsv(dir.filePath(QStringLiteral("missing/jobs.csv")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A cell a spreadsheet would run as a formula is written after a single quote, inside its
// field, so it opens as text; a number column's numbers, minus amounts among them, stay
// numbers; a number column's cell that is no number is guarded as a text cell is.
TEST(Grid, ExportCsvKeepsSpreadsheetsFromRunningACell)
{
    QTemporaryDir dir;
    Grid g;
    g.addColumn(QStringLiteral("Customer"));
    g.addColumn(QStringLiteral("Amount"), 100, Qt::AlignRight, ColumnType::Number);
    const struct
    {
        QString customer, amount;
        QByteArray written;
    } rows[] = {
        {"=1+2", "-250.00", "'=1+2,-250.00,"},
        {"=HYPERLINK(\"http://example.invalid\",\"CLICK\")", "1250",
         "\"'=HYPERLINK(\"\"http://example.invalid\"\",\"\"CLICK\"\")\",1250,"},
        {"+919876543210", "-1,250.50", "'+919876543210,\"-1,250.50\","},
        {"-Ravi", "+5", "'-Ravi,'+5,"},
        {"@SUM(A1:A9)", "-1+2", "'@SUM(A1:A9),'-1+2,"},
        {"\tTab", "=A1", "'\tTab,'=A1,"},
        {"\rCR, Sons", "", "\"'\rCR, Sons\",,"},
        {"Asha = Rao - 2", "0", "Asha = Rao - 2,0,"},
        {"रवि, \"தமிழ்\"\nline", "5", "\"रवि, \"\"தமிழ்\"\"\nline\",5,"},
    };
    QByteArray expected = QByteArray("\xEF\xBB\xBF") + "Customer,Amount,\r\n";
    for (const auto &r : rows) {
        g.addItem(QStringList{r.customer, r.amount}, 0);
        expected += r.written + "\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("names.csv"));
    ASSERT_TRUE(g.exportCsv(path));
    EXPECT_EQ(readAll(path), expected);
}

TEST(Grid, ExportToFolderAsksAndReportsEmptyGrids)
{
    QTemporaryDir dir;
    Grid g;
    g.addColumn(QStringLiteral("Bill"));
    const QString name = QStringLiteral("gst register é");
    {
        test::DialogScript dialogs;
        EXPECT_FALSE(g.exportToFolder(name, dir.path()));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No grid rows to export.")});
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(name + QStringLiteral(".csv"))));

    g.addItem(QStringLiteral("B-1"));
    test::DialogScript dialogs;
    dialogs.answer(ui::Answer::No);
    EXPECT_TRUE(g.exportToFolder(name, dir.path()));
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("File gst register é.csv was saved to your "
                                                 "desktop.\nDo you want to open it?"));
    EXPECT_EQ(dialogs.shown[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(readAll(dir.filePath(name + QStringLiteral(".csv"))),
              QByteArray("\xEF\xBB\xBF"
                         "Bill,\r\nB-1,\r\n"));
}
