/*
 * Checks the moving of single pieces between shop and store, through PieceTransferStore and
 * through the frmStore and frmShop windows built on it. A line keeps three counters: ON15 for
 * pieces delivered, ON16 for pieces sent to the store and ON17 for pieces brought back. A move
 * only raises ON16 or ON17, and what is left is worked out from them again at each move, which is
 * how two counters working on one line are kept within the pieces there are. The windows list open
 * orders in LV1 and the chosen order's lines in LV2, and list them afresh after a move.
 */
#include "MovementFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "movement/PieceTransfer.h"
#include "movement/frmShop.h"
#include "movement/frmStore.h"
#include "platform/core/Refusal.h"
#include "platform/widgets/PagedList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using movement::Direction;
using movement::PieceTransferStore;

namespace {

const QDate PieceDay(2024, 6, 1);

class PieceTransfer : public test::MovementFixture
{
protected:
    QStringList column(const QTreeWidget *list, int c)
    {
        QStringList texts;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            texts << list->topLevelItem(r)->text(c);
        return texts;
    }
    // Lists the open orders as the window would, from the start and up to 1000 rows. It also
    // checks that count agrees with the rows, which holds only while a test has fewer orders than
    // that limit.
    QStringList listedOrders(Direction direction,
                             const QString &field = QStringLiteral("Order No."),
                             const QString &text = QString(), bool secondBook = false)
    {
        const movement::OrderListQuery q =
            PieceTransferStore(db(), direction).openOrders(secondBook, field, text);
        QStringList numbers;
        for (const movement::OrderListRow &r : q.after(db(), std::nullopt, 1000).rows)
            numbers << r.vchNo;
        EXPECT_EQ(q.count(db()), numbers.size());
        return numbers;
    }
    // Moves pieces of one line with the signed-in user's position, so the right to move is checked
    // here too. Returns the number of lines moved, not pieces. Given a second connection in on, it
    // acts as another counter.
    int move(Direction direction, qint64 order, qint64 line, const QString &pieces,
             db::Database *on = nullptr)
    {
        return PieceTransferStore(on ? *on : db(), direction)
            .move(data::CurrentUserPosition, {{order, line, data::Money::fromText(pieces)}})
            .lines;
    }
    // Looks only through the rows of the page now shown. The number is in column 2 of the tree but
    // at index 1 of rowTexts, which starts one column later.
    QTreeWidgetItem *orderRow(frmStore *w, const QString &vchNo)
    {
        QTreeWidget *list = w->LV1->list();
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(2) == vchNo)
                return list->topLevelItem(r);
        ADD_FAILURE() << "order " << vchNo.toStdString() << " not listed";
        return nullptr;
    }
    // Making the order current is what fills LV2 with its open lines.
    void choose(frmStore *w, const QString &vchNo)
    {
        w->LV1->list()->setCurrentItem(orderRow(w, vchNo));
    }
    // visualItemRect gives viewport coordinates, so the events go to the viewport and not to the
    // list itself. The single click first makes the order current, as it would under a real mouse.
    void doubleClick(frmStore *w, const QString &vchNo)
    {
        QTreeWidget *list = w->LV1->list();
        const QPoint at = list->visualItemRect(orderRow(w, vchNo)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

// To the store, the quantity shown is Qty less delivered and the balance takes off what was sent:
// 2.5 - 0 - 1.5 leaves 1. To the shop, the quantity is what was sent and the balance takes off
// what came back: 1.5 - 0.5 leaves 1. A line is offered only while that balance is above zero.
TEST_F(PieceTransfer, ALineIsOfferedWhileItHasPiecesToMoveThatWay)
{
    struct Case
    {
        const char *name;
        QVariant qty, delivered, sent, back;
        // Qty, moved and balance shown, or empty when the line is not offered.
        QStringList toStore, toShop;
    };
    // An invalid QVariant is bound as NULL. A line whose ON16 is NULL is offered in neither
    // direction, unlike one with 0.
    const QVariant null;
    const Case cases[] = {
        {"booked, one delivered", 3, 1, 0, 0, {"2", "0", "2"}, {}},
        {"all sent", 3, 1, 2, 0, {}, {"2", "0", "2"}},
        {"half way", 2, 0, 1, 0, {"2", "1", "1"}, {"1", "0", "1"}},
        {"sent and back: never sent again", 2, 0, 2, 2, {}, {}},
        {"fractions", 2.5, 0, 1.5, 0.5, {"2.5", "1.5", "1"}, {"1.5", "0.5", "1"}},
        {"no counter yet", 2, 0, null, 0, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old order is removed first because addOrder writes the same ids again for each case.
        exec(QStringLiteral("DELETE FROM Voucher"));
        exec(QStringLiteral("DELETE FROM \"Transaction\""));
        addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 0}});
        // No WHERE is needed, as the table holds just the one line.
        exec(QStringLiteral("UPDATE \"Transaction\" SET Qty = ?, ON15 = ?, ON16 = ?, ON17 = ?"),
             {c.qty, c.delivered, c.sent, c.back});
        for (const Direction d : {Direction::ToStore, Direction::ToShop}) {
            const QStringList &expected = d == Direction::ToStore ? c.toStore : c.toShop;
            const QVector<movement::TransferLine> lines = PieceTransferStore(db(), d).openLines(1);
            QStringList shown;
            for (const movement::TransferLine &l : lines)
                shown << l.qty.toText() << l.moved.toText() << l.balance.toText();
            EXPECT_EQ(shown, expected) << (d == Direction::ToStore ? "store" : "shop");
            // The order list has to agree with the lines: an order with no line to move must not
            // be listed.
            EXPECT_EQ(listedOrders(d).size(), expected.isEmpty() ? 0 : 1);
        }
    }
}

// A piece brought back cannot be sent again. After one of the 3 shirts went and returned, 3 - 1 =
// 2 are left to send, so "5" is refused and "2" brings ON16 to 3. In the other direction 3 sent
// less 1 returned leaves 2 to bring back.
TEST_F(PieceTransfer, PiecesGoToTheStoreAndBackInParts)
{
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 3}, {102, 2, 1}});
    const struct Step
    {
        Direction direction;
        const char *pieces;
        int linesMoved;       // -1: refused
        QStringList counters; // ON15, ON16, ON17 of line 101 after the step
    } steps[] = {
        {Direction::ToStore, "1", 1, {"0", "1", "0"}},
        {Direction::ToShop, "1", 1, {"0", "1", "1"}},
        {Direction::ToStore, "0", -1, {"0", "1", "1"}},   // no pieces
        {Direction::ToStore, "5", -1, {"0", "1", "1"}},   // more than the 2 left
        {Direction::ToStore, "1.5", -1, {"0", "1", "1"}}, // neither whole nor all that is left
        {Direction::ToStore, "2", 1, {"0", "3", "1"}},
        {Direction::ToStore, "1", -1, {"0", "3", "1"}},
        {Direction::ToShop, "2", 1, {"0", "3", "3"}},
        {Direction::ToShop, "1", -1, {"0", "3", "3"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.pieces);
        // The steps build on each other, so a refused one must leave the counters exactly as the
        // step before left them.
        if (s.linesMoved < 0)
            EXPECT_THROW(move(s.direction, 1, 101, QLatin1String(s.pieces)), platform::Refusal);
        else
            EXPECT_EQ(move(s.direction, 1, 101, QLatin1String(s.pieces)), s.linesMoved);
        EXPECT_EQ(counters(101), s.counters);
        EXPECT_EQ(counters(102), QStringList({"0", "0", "0"})); // the other line untouched
    }
    // Nothing is left in the store, as all 3 shirts came back and the saree was never sent.
    EXPECT_EQ(listedOrders(Direction::ToShop), QStringList());
    EXPECT_EQ(listedOrders(Direction::ToStore), QStringList{"12"}); // the saree is still here
}

TEST_F(PieceTransfer, TwoCountersMovingOneLineNeverPassWhatThereIs)
{
    // Three shirts of which one is delivered, so 2 can be sent.
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 3, 1}});
    const std::shared_ptr<db::Database> other = db().openAnother();
    // Both counters list the line with 2 pieces to send and both send them.
    const auto listed = [&](db::Database &d, Direction dir) {
        // value(0) returns a default line instead of failing when the list is empty.
        return PieceTransferStore(d, dir).openLines(1).value(0).balance.toText();
    };
    EXPECT_EQ(listed(db(), Direction::ToStore), QStringLiteral("2"));
    EXPECT_EQ(listed(*other, Direction::ToStore), QStringLiteral("2"));
    // The first move uses up the balance (3 - 1 - 2 = 0), so the second counter's list is out of
    // date when it asks for the same 2.
    EXPECT_EQ(move(Direction::ToStore, 1, 101, QStringLiteral("2")), 1);
    try {
        move(Direction::ToStore, 1, 101, QStringLiteral("2"), other.get());
        ADD_FAILURE() << "moved twice";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, QStringLiteral("Nothing was moved: another counter moved these pieces."));
    }
    EXPECT_EQ(counters(101), QStringList({"1", "2", "0"}));

    // One brings a piece back while the other asks both: refused with what is left, which it
    // then brings.
    EXPECT_EQ(move(Direction::ToShop, 1, 101, QStringLiteral("1"), other.get()), 1);
    // Of the 2 sent, 1 has come back, so asking for 2 passes the 1 left. The whole request is
    // refused and not cut down to 1, and the counters stay put.
    try {
        move(Direction::ToShop, 1, 101, QStringLiteral("2"));
        ADD_FAILURE() << "brought back more than there was";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, QStringLiteral("Only 1 of Shirt left to bring back to the shop, not 2: "
                                         "another counter may have moved them meanwhile. Nothing "
                                         "was moved."));
    }
    EXPECT_EQ(counters(101), QStringList({"1", "2", "1"}));
    EXPECT_EQ(move(Direction::ToShop, 1, 101, QStringLiteral("1")), 1);
    EXPECT_EQ(counters(101), QStringList({"1", "2", "2"}));
}

TEST_F(PieceTransfer, AMoveKeepsToItsOwnOrdersLines)
{
    // Both lines have 2 pieces to send, so the refusal can only come from the pairing of line and
    // order.
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 2}});
    addOrder(2, QStringLiteral("13"), 1, PieceDay, {{102, 1, 2}});
    // A line id paired with another order moves nothing.
    EXPECT_THROW(move(Direction::ToStore, 2, 101, QStringLiteral("2")), platform::Refusal);
    EXPECT_EQ(counters(101), QStringList({"0", "0", "0"}));
    EXPECT_EQ(counters(102), QStringList({"0", "0", "0"}));
}

TEST_F(PieceTransfer, MovingAsksTheInventoryReportsViewRight)
{
    // ON7 is set here as in the quick scan test, so that Return in the search box tries to move
    // the order and meets the missing right.
    setOption(QStringLiteral("ON7"), 1);
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 2}});
    exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, View) VALUES ('Clerk', "
                        "'Inventory Reports', 'N')"));
    // The store refuses by itself, so the right holds even for a caller that has no window or
    // button to hide.
    EXPECT_THROW(move(Direction::ToStore, 1, 101, QStringLiteral("2")), platform::Refusal);

    // Neither the hidden button nor a double-click or a quick scan moves a piece.
    auto *w = openWindow<frmStore>(QStringLiteral("frmStore"));
    w->show();
    EXPECT_FALSE(w->cmdUpdate->isVisible());
    {
        test::DialogScript dialogs;
        doubleClick(w, QStringLiteral("12"));
        QTest::keyClicks(w->txtSearch, QStringLiteral("12"));
        QTest::keyClick(w->txtSearch, Qt::Key_Return);
        // Two texts, one for the double-click and one for the Return key; typing the number alone
        // shows none.
        EXPECT_EQ(dialogs.texts(),
                  QStringList(2, QStringLiteral("You are not allowed to move garments between "
                                                "the shop and the store.")));
    }
    EXPECT_EQ(counters(101), QStringList({"0", "0", "0"}));
}

// Follows one window through a whole session: partial quantity, cancelled question, move, then
// double-click. The later steps start from the counters the earlier ones left.
TEST_F(PieceTransfer, TheStoreWindowMovesTheTickedLinesAndListsThemAfresh)
{
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 3, 1}, {102, 2, 2}});
    addOrder(2, QStringLiteral("13"), 2, PieceDay, {{103, 1, 1}});
    auto *w = openWindow<frmStore>(QStringLiteral("frmStore"));
    w->show();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("SEND TO STORE"));
    EXPECT_EQ(w->lblSearch->text(), QStringLiteral("Enter : Order No."));
    EXPECT_TRUE(w->chkSelectAll->isChecked());
    const QStringList first = {w->LV1->rowTexts(0)};
    // Phone and the two mobiles are joined in one cell, and a missing one leaves its place empty:
    // hence the commas on both sides of the only number. The delivery date is two days after the
    // order.
    EXPECT_EQ(first, QStringList({"01-06-2024", "12", "Asha Rao", "Home", "03-06-2024", "180.00",
                                  "50.00", "130.00", "14", "Indiranagar", "Bengaluru",
                                  ", 9876500001, ", "Regular", "Teacher"}));

    choose(w, QStringLiteral("12"));
    EXPECT_EQ(column(w->LV2, frmStore::ColQty), QStringList({"2", "2"}));
    EXPECT_EQ(column(w->LV2, frmStore::ColMoved), QStringList({"0", "0"}));
    EXPECT_EQ(column(w->LV2, frmStore::ColBalance), QStringList({"2", "2"}));
    EXPECT_EQ(column(w->LV2, frmStore::ColToBe), QStringList({"2", "2"}));
    EXPECT_EQ(column(w->LV2, frmStore::ColJob), QStringList(2, QStringLiteral("Dry Clean, Press")));
    EXPECT_EQ(w->LV2->topLevelItem(0)->text(frmStore::ColNet), QStringLiteral("180.00"));

    // The pieces asked: a whole number from 1 to the balance, asked again until one is given;
    // Cancel leaves the line unticked.
    w->LV2->setCurrentItem(w->LV2->topLevelItem(0));
    {
        test::DialogScript dialogs;
        // Answers are queued in advance because the dialogs open inside LV2_DblClick, which
        // returns only after the last one.
        for (const char *a : {"0", "-1", "", "3", "1.5"}) {
            dialogs.answerText(QLatin1String(a));
            dialogs.answer(ui::Answer::Ok); // the box telling why
        }
        dialogs.answerText(QStringLiteral("1"));
        w->LV2_DblClick();
        EXPECT_EQ(w->LV2->topLevelItem(0)->text(frmStore::ColToBe), QStringLiteral("1"));
        // Five bad answers make a question and an explanation each, and the good one adds a last
        // question: 5 * 2 + 1 = 11. Questions therefore sit at the even positions.
        ASSERT_EQ(dialogs.count(), 11);
        for (int i = 0; i < dialogs.count(); ++i)
            if (i % 2 == 0) {
                EXPECT_EQ(dialogs.shown[i].title, QStringLiteral("Total Qty Balance = 2"));
                EXPECT_EQ(dialogs.shown[i].text, QStringLiteral("Enter Delivered Qty"));
            } else {
                EXPECT_EQ(dialogs.shown[i].text,
                          QStringLiteral("Pieces of Shirt must be a whole number from 1 to 2."));
            }
    }
    w->LV2->setCurrentItem(w->LV2->topLevelItem(1));
    {
        test::DialogScript dialogs;
        // Cancelling ends the questions at once, with no box to explain.
        dialogs.cancel();
        w->LV2_DblClick();
        EXPECT_EQ(dialogs.count(), 1);
    }
    EXPECT_EQ(w->LV2->topLevelItem(0)->checkState(frmStore::ColItem), Qt::Checked);
    EXPECT_EQ(w->LV2->topLevelItem(1)->checkState(frmStore::ColItem), Qt::Unchecked);
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("1 Items Transfered to Store"));
        EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Delivery Successful"));
    }
    // Only the ticked line moved, and by the 1 piece entered, not by its balance of 2.
    EXPECT_EQ(counters(101), QStringList({"1", "1", "0"}));
    EXPECT_EQ(counters(102), QStringList({"0", "0", "0"}));
    // The lines as the database holds them now, so a second press moves nothing twice; the
    // line left unticked stays so.
    EXPECT_EQ(column(w->LV2, frmStore::ColBalance), QStringList({"1", "2"}));
    EXPECT_EQ(column(w->LV2, frmStore::ColToBe), QStringList({"1", "2"}));
    // The ticks survive the new listing, so a line the clerk left out is not ticked again behind
    // his back.
    EXPECT_EQ(w->LV2->topLevelItem(0)->checkState(frmStore::ColItem), Qt::Checked);
    EXPECT_EQ(w->LV2->topLevelItem(1)->checkState(frmStore::ColItem), Qt::Unchecked);

    // A double-click moves every open line of the order; the order leaves the list.
    {
        test::DialogScript dialogs;
        doubleClick(w, QStringLiteral("12"));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("2 Items Transfered to Store"));
    }
    EXPECT_EQ(counters(101), QStringList({"1", "2", "0"}));
    EXPECT_EQ(counters(102), QStringList({"0", "2", "0"}));
    // Order 13 remains, and as no order is current any more, LV2 is empty and the button has
    // nothing to save.
    EXPECT_EQ(w->LV1->rowCount(), 1);
    EXPECT_EQ(w->LV2->topLevelItemCount(), 0);
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No Items to Save")});
    }
}

TEST_F(PieceTransfer, AWindowWhoseLinesAnotherCounterMovedSaysSo)
{
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 2}, {102, 2, 1}, {103, 1, 1}});
    auto *w = openWindow<frmStore>(QStringLiteral("frmStore"));
    w->show();
    choose(w, QStringLiteral("12"));
    ASSERT_EQ(w->LV2->topLevelItemCount(), 3);
    // With the saree unticked, the two shirt lines are all the window asks for, and both will be
    // gone by the time it does.
    w->LV2->topLevelItem(1)->setCheckState(frmStore::ColItem, Qt::Unchecked);
    // The shirts go to the store from another counter.
    const std::shared_ptr<db::Database> other = db().openAnother();
    // The moves go through the other connection, so the window still shows its old lines when the
    // button is pressed.
    move(Direction::ToStore, 1, 101, QStringLiteral("2"), other.get());
    move(Direction::ToStore, 1, 103, QStringLiteral("1"), other.get());
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                       "Nothing was moved: another counter moved these pieces.")});
    }
    EXPECT_EQ(counters(101), QStringList({"0", "2", "0"}));
    EXPECT_EQ(counters(102), QStringList({"0", "0", "0"}));
    // What is left to move, still as the clerk left it.
    ASSERT_EQ(w->LV2->topLevelItemCount(), 1);
    EXPECT_EQ(w->LV2->topLevelItem(0)->text(frmStore::ColItem), QStringLiteral("Saree"));
    EXPECT_EQ(w->LV2->topLevelItem(0)->checkState(frmStore::ColItem), Qt::Unchecked);
}

// A list partly moved meanwhile: a line another counter moved whole is left and the rest
// moves, the box saying how many of the pieces asked for another counter had moved; a line
// another counter moved some of is refused with what is left, and moves once listed afresh.
TEST_F(PieceTransfer, AWindowWhoseListIsPartlyStaleSaysHowManyPiecesWereMovedElsewhere)
{
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 2}, {102, 2, 1}});
    addOrder(2, QStringLiteral("13"), 1, PieceDay, {{103, 1, 3}});
    auto *w = openWindow<frmStore>(QStringLiteral("frmStore"));
    w->show();
    choose(w, QStringLiteral("12"));
    ASSERT_EQ(w->LV2->topLevelItemCount(), 2);
    const std::shared_ptr<db::Database> other = db().openAnother();
    move(Direction::ToStore, 1, 101, QStringLiteral("2"), other.get());
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        // The two numbers count different things: 1 line was moved here, while 2 pieces had been
        // moved by the other counter.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("1 Items Transfered to Store\n\nAnother counter had "
                                             "moved 2 of the pieces asked for meanwhile: they "
                                             "were not moved again.")});
    }
    EXPECT_EQ(counters(101), QStringList({"0", "2", "0"}));
    EXPECT_EQ(counters(102), QStringList({"0", "1", "0"}));

    choose(w, QStringLiteral("13"));
    // The window listed 3 pieces and 2 of them go now. The request for 3 no longer fits the 1
    // left, so nothing is moved.
    move(Direction::ToStore, 2, 103, QStringLiteral("2"), other.get());
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Only 1 of Shirt left to send to the store, not 3: "
                                             "another counter may have moved them meanwhile. "
                                             "Nothing was moved.")});
    }
    EXPECT_EQ(counters(103), QStringList({"0", "2", "0"}));
    // After the refusal the line shows the 1 piece left, so simply pressing the button again
    // succeeds.
    EXPECT_EQ(column(w->LV2, frmStore::ColToBe), QStringList{"1"});
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("1 Items Transfered to Store")});
    }
    EXPECT_EQ(counters(103), QStringList({"0", "3", "0"}));

    // Straight from the store: the pieces it could not move are counted too.
    addOrder(3, QStringLiteral("14"), 1, PieceDay, {{104, 1, 2}});
    const movement::PieceMove moved =
        PieceTransferStore(db(), Direction::ToStore)
            .move(data::CurrentUserPosition,
                  {{3, 104, data::Money::fromText(u"2")}, {1, 102, data::Money::fromText(u"1")}});
    EXPECT_EQ(moved.lines, 1);
    EXPECT_EQ(moved.movedElsewhere.toText(), QStringLiteral("1"));
}

// Only pieces already sent can be brought back: order 12 has 2 in the store and is listed, while
// order 13 has sent none and is not. The helpers and column numbers of frmStore work here because
// frmShop derives from it.
TEST_F(PieceTransfer, TheShopWindowBringsPiecesBack)
{
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 2, 0, 2}});
    addOrder(2, QStringLiteral("13"), 1, PieceDay, {{102, 1, 2}});
    auto *w = openWindow<frmShop>(QStringLiteral("frmShop"));
    w->show();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("BRING TO SHOP"));
    EXPECT_EQ(w->cmdUpdate->text(), QStringLiteral("Bring to Shop"));
    EXPECT_EQ(w->LV2->headerItem()->text(frmStore::ColDiscountRate), QStringLiteral("D.%"));
    EXPECT_EQ(w->LV2->headerItem()->text(frmStore::ColMoved), QStringLiteral("Bring"));
    ASSERT_EQ(w->LV1->rowCount(), 1);
    choose(w, QStringLiteral("12"));
    w->LV2->setCurrentItem(w->LV2->topLevelItem(0));
    // One script covers both the question for the quantity and the message after the move, so it
    // has to live until the last check.
    test::DialogScript dialogs;
    dialogs.answerText(QStringLiteral("1"));
    w->LV2_DblClick();
    w->MoveLinesToShop();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("1 Items Bring to Shop"));
    // One of the 2 pieces sent is back, which leaves a balance of 1.
    EXPECT_EQ(counters(101), QStringList({"0", "2", "1"}));
    EXPECT_EQ(column(w->LV2, frmStore::ColBalance), QStringList({"1"}));
}

TEST_F(PieceTransfer, TheOrderListPagesAndSearches)
{
    // Customers take turns by i % 3 + 1, so Ravi gets 101, 104 up to 119 and Élodie 102, 105 up to
    // 120. Even values of i fall on the first day and odd ones on the next.
    for (int i = 1; i <= 21; ++i)
        addOrder(i, QString::number(i + 100), i % 3 + 1, PieceDay.addDays(i % 2),
                 {{100 + i, 1, 1}});
    addOrder(30, QStringLiteral("12"), 1, PieceDay, {{130, 1, 1}});
    // The number 120 now occurs twice, once for Élodie from the loop and once for Ravi, which is
    // why both lists of expected orders contain it.
    addOrder(31, QStringLiteral("120"), 2, PieceDay, {{131, 1, 1}});
    addOrder(32, QStringLiteral("12"), 1, PieceDay, {{132, 1, 1}}, QStringLiteral("My Order"));
    auto *w = openWindow<frmStore>(QStringLiteral("frmStore"));
    w->show();
    // 21 orders from the loop and two more make 23; order 32 belongs to the second book and is not
    // counted. With 20 rows to a page there are two pages.
    EXPECT_EQ(w->LV1->resultsLabel()->text(), QStringLiteral("23"));
    EXPECT_EQ(w->LV1->showingLabel()->text(), QStringLiteral("1 - 20"));
    EXPECT_EQ(w->LV1->shownLinks().size(), 2);
    // By date, then the number as text ("12" before "120" before "13").
    EXPECT_EQ(w->LV1->rowTexts(0).at(1), QStringLiteral("102"));
    w->LV1->clickPageLink(1);
    EXPECT_EQ(w->LV1->showingLabel()->text(), QStringLiteral("21 - 23"));
    EXPECT_EQ(w->LV1->rowCount(), 3);

    // An order number is compared as a number and in full: "12abc" and "0012" both find 12 but not
    // 120, and "abc" finds nothing. Names and areas match from their beginning. The field at index
    // 6 finds Ravi through his second mobile, 9800011111.
    const struct Search
    {
        int field;
        const char *text;
        QStringList orders;
    } searches[] = {
        {0, "12abc", {"12"}},
        {0, "0012", {"12"}},
        {0, "abc", {}},
        {1, "ravi & sons 100%", {"101", "104", "107", "110", "113", "116", "119", "120"}},
        {1, "Ravi's", {}},
        {1, "Élo", {"102", "105", "108", "111", "114", "117", "120"}},
        {2, "", {}}, // counted below
        {2, "Kora", {"101", "104", "107", "110", "113", "116", "119", "120"}},
        {6, "98000", {"101", "104", "107", "110", "113", "116", "119", "120"}},
    };
    // Found from the book's orders, then, once the open lines are few beside the company's
    // documents, from the lines: the same orders either way.
    for (const bool fewLines : {false, true}) {
        // A receipt is no order, so it must not change what is found, only how the search goes
        // about it.
        if (fewLines)
            exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (1000, "
                                "'Receipt')"));
        for (const Search &s : searches) {
            SCOPED_TRACE(std::string(s.text) + (fewLines ? " from the lines" : ""));
            w->cboSearch->setCurrentIndex(s.field);
            // QLineEdit emits textChanged only when the text really changes, so another text goes
            // in first to make sure the search runs for each case.
            w->txtSearch->setText(QStringLiteral("x"));
            w->txtSearch->setText(QString::fromUtf8(s.text));
            QStringList shown;
            for (int r = 0; r < w->LV1->rowCount(); ++r)
                shown << w->LV1->rowTexts(r).at(1);
            // The list runs by date, so 104 stands before 101, which is a day later. Sorting both
            // sides as text leaves only the choice of orders to compare.
            shown.sort();
            if (s.field == 2 && QByteArray(s.text).isEmpty()) {
                // Élodie has no area: her orders are dropped.
                EXPECT_EQ(w->LV1->resultsLabel()->text(), QStringLiteral("16"));
                continue;
            }
            QStringList expected = s.orders;
            expected.sort();
            EXPECT_EQ(shown, expected);
        }
        // Resetting the field and clearing the text must bring back the full first page before the
        // second round starts.
        w->cboSearch->setCurrentIndex(0);
        w->txtSearch->clear();
        EXPECT_EQ(w->LV1->resultsLabel()->text(), QStringLiteral("23"));
        EXPECT_EQ(w->LV1->rowTexts(0).at(1), QStringLiteral("102"));
    }
}

// With ON5 at 1 the key is ignored, while NULL counts as allowed. The books never mix: after the
// switch only order 7, written as "My Order", is listed, and a second F9 leads back.
TEST_F(PieceTransfer, F9SwitchesTheBookWhenTheOptionsAllowIt)
{
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 1}});
    addOrder(2, QStringLiteral("7"), 1, PieceDay, {{102, 1, 1}}, QStringLiteral("My Order"));
    auto *w = openWindow<frmStore>(QStringLiteral("frmStore"));
    w->show();
    setOption(QStringLiteral("ON5"), 1);
    QTest::keyClick(w->txtSearch, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("SEND TO STORE"));
    setOption(QStringLiteral("ON5"), QVariant());
    QTest::keyClick(w->txtSearch, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("SEND TO MY STORE"));
    EXPECT_EQ(w->CurrentOrderType(), QStringLiteral("My Order"));
    ASSERT_EQ(w->LV1->rowCount(), 1);
    EXPECT_EQ(w->LV1->rowTexts(0).at(1), QStringLiteral("7"));
    QTest::keyClick(w->txtSearch, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("SEND TO STORE"));
}

// Typing narrows the list, and the closing key then moves the order only if exactly one is left.
// That makes a scanner, which types a number and ends with a key, enough to send an order.
TEST_F(PieceTransfer, AQuickScanMovesEveryOpenLineOfTheOneOrderFound)
{
    setOption(QStringLiteral("ON7"), 1);
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 2}, {102, 2, 1}});
    addOrder(2, QStringLiteral("7"), 1, PieceDay, {{103, 1, 1}});
    addOrder(3, QStringLiteral("7"), 2, PieceDay, {{104, 1, 1}});
    auto *w = openWindow<frmStore>(QStringLiteral("frmStore"));
    w->show();
    {
        test::DialogScript dialogs;
        QTest::keyClicks(w->txtSearch, QStringLiteral("12"));
        QTest::keyClick(w->txtSearch, Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("2 Items Transfered to Store")});
    }
    EXPECT_EQ(counters(101), QStringList({"0", "2", "0"}));
    EXPECT_EQ(counters(102), QStringList({"0", "1", "0"}));

    // Two orders carry the number: nothing moves.
    w->txtSearch->clear();
    QTest::keyClicks(w->txtSearch, QStringLiteral("7"));
    // Tab is tried here in place of Return. Orders 2 and 3 share the number 7, and picking one of
    // them could move the wrong customer's garments.
    QTest::keyClick(w->txtSearch, Qt::Key_Tab);
    EXPECT_EQ(counters(103), QStringList({"0", "0", "0"}));

    // With "Select All" cleared the scan ticks nothing and moves nothing.
    exec(QStringLiteral("UPDATE Voucher SET VchNo = '8' WHERE VoucherID = 3"));
    // Order 3 now has the number 8 to itself, so the cleared box is the only reason left for
    // nothing to move.
    w->chkSelectAll->setChecked(false);
    w->txtSearch->clear();
    QTest::keyClicks(w->txtSearch, QStringLiteral("8"));
    QTest::keyClick(w->txtSearch, Qt::Key_Return);
    EXPECT_EQ(counters(104), QStringList({"0", "0", "0"}));
}

TEST_F(PieceTransfer, AnOptionsSearchFieldOutsideTheListOpensWithNoneChosen)
{
    addOrder(1, QStringLiteral("12"), 1, PieceDay, {{101, 1, 1}});
    setOption(QStringLiteral("ON12"), 9);
    // The script must exist before the window opens, because the error box appears while
    // openWindow is running.
    test::DialogScript dialogs;
    auto *w = openWindow<frmStore>(QStringLiteral("frmStore"));
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : ")));
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("Program vendor. ")));
    // The window still opens after the error, with no field chosen and an empty list.
    EXPECT_EQ(w->cboSearch->currentIndex(), -1);
    EXPECT_EQ(w->LV1->rowCount(), 0);
    // Typing searches without a field: every open order.
    w->txtSearch->setText(QStringLiteral("x"));
    // With no field there is nothing to compare "x" with, so the text filters out nothing.
    EXPECT_EQ(w->LV1->rowCount(), 1);

    setOption(QStringLiteral("ON12"), 3);
    // A window opened anew reads the option again, and the value 3 is in the list and selects
    // City.
    auto *city = openWindow<frmStore>(QStringLiteral("frmStore"));
    EXPECT_EQ(city->lblSearch->text(), QStringLiteral("Enter : City"));
}

} // namespace
