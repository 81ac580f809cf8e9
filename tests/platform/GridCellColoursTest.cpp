/*
 * Checks two sides of the grid through its public calls: cell background colours, and CSV export
 * to a folder. The colour test sets, sorts, unsets and clears, reading each result back by the
 * row's current position. The export test runs one successful save and two failing ones, with
 * scripted dialogs supplying the answers and recording the messages.
 */
#include "platform/widgets/Grid.h"
#include "support/DialogScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using widgets::Grid;

TEST(GridCells, BackColoursFollowTheirRowsAndClearWithThem)
{
    Grid g;
    g.addColumn(QStringLiteral("Bill"));
    g.addColumn(QStringLiteral("Amt"), 100, Qt::AlignRight, widgets::ColumnType::Number);
    g.addItem(QStringLiteral("A\t5"), 1);
    g.addItem(QStringLiteral("B\t9"), 2);
    g.setCellBackColor(0, 1, QColor(255, 0, 0));
    g.setCellBackColor(5, 1, Qt::green); // no such row: nothing
    EXPECT_EQ(g.cellBackColor(0, 1), QColor(255, 0, 0));
    EXPECT_FALSE(g.cellBackColor(0, 0).isValid());
    EXPECT_EQ(g.model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));

    // Descending by amount puts 9 above 5, so the row tagged 1 moves from position 0 to 1 and its
    // red cell must be found there.
    g.sortByColumnValues(1, Qt::DescendingOrder);
    EXPECT_EQ(g.rowTag(1), 1);
    EXPECT_EQ(g.cellBackColor(1, 1), QColor(255, 0, 0));
    EXPECT_FALSE(g.cellBackColor(0, 1).isValid());

    // An invalid QColor takes the colour off the cell.
    g.setCellBackColor(1, 1, QColor());
    EXPECT_FALSE(g.cellBackColor(1, 1).isValid());
    g.setCellBackColor(1, 1, Qt::magenta);
    g.clearRows();
    g.addItem(QStringLiteral("C\t1"));
    EXPECT_FALSE(g.cellBackColor(0, 1).isValid());
}

TEST(GridCells, DesktopExportLeavesOutTheTotalsAndStopsWithoutItsFolder)
{
    QTemporaryDir dir;
    Grid g;
    g.addColumn(QStringLiteral("Amt"), 100, Qt::AlignRight, widgets::ColumnType::Number);
    g.addItem(QStringLiteral("5"));
    g.setTotalsLineShown(true);
    {
        // No declines the offer to open the saved file.
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No);
        EXPECT_TRUE(g.exportToFolder(QStringLiteral("gstr3"), dir.path()));
    }
    QFile f(QDir(dir.path()).filePath(QStringLiteral("gstr3.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is split after the byte order mark because "A" is a hex digit and would
    // otherwise be read as part of \xBF. A totals line would add a second "5," row.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF"
                                      "Amt,\r\n5,\r\n"));

    const QString missing = QDir(dir.path()).filePath(QStringLiteral("Desktop"));
    test::DialogScript dialogs;
    EXPECT_FALSE(g.exportToFolder(QStringLiteral("gstr3"), missing));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("File gstr3.csv could not be saved: the folder ") +
                          QDir::toNativeSeparators(missing) + QStringLiteral(" does not exist.")});
    // The failed export must not have created the folder itself.
    EXPECT_FALSE(QFile::exists(missing));

    // A file that cannot be written (a folder has its name): the file and the reason.
    const QString taken = QDir(dir.path()).filePath(QStringLiteral("taken.csv"));
    ASSERT_TRUE(QDir().mkpath(taken));
    // Drops the missing-folder message so that the count below covers this export alone.
    dialogs.shown.clear();
    EXPECT_FALSE(g.exportToFolder(QStringLiteral("taken"), dir.path()));
    ASSERT_EQ(dialogs.count(), 1);
    const QString failed = dialogs.lastText();
    const QString head = QStringLiteral("File ") + QDir::toNativeSeparators(taken) +
                         QStringLiteral(" could not be saved: ");
    EXPECT_TRUE(failed.startsWith(head) && failed.size() > head.size()) << failed.toStdString();
}
