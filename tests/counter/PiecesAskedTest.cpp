// The pieces of a ticked garment line, asked in every window that asks them (the GST delivery,
// the send-to-store and the bring-to-shop windows) and given straight to the stores that write
// them: a whole number from 1 to what is left, or exactly what is left. A refused answer is
// told why and asked again, Cancel leaves the line unticked, and what was handed over or moved
// is read back from the file.
#include "../delivery/DeliveryFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "movement/PieceTransfer.h"
#include "movement/Windows.h"
#include "movement/frmShop.h"
#include "movement/frmStore.h"
#include "platform/core/Refusal.h"
#include "platform/core/TypedText.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/PagedList.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using data::Money;

namespace {

// What takes the pieces: the three windows, and the two stores called directly.
enum class Taker { DeliveryWindow, StoreWindow, ShopWindow, DeliveryStore, ToStore, ToShop };

const char *takerName(Taker t)
{
    switch (t) {
    case Taker::DeliveryWindow:
        return "frmDeliveryGST";
    case Taker::StoreWindow:
        return "frmStore";
    case Taker::ShopWindow:
        return "frmShop";
    case Taker::DeliveryStore:
        return "DeliveryStore::save";
    case Taker::ToStore:
        return "PieceTransferStore::move to the store";
    case Taker::ToShop:
        return "PieceTransferStore::move to the shop";
    }
    return "";
}

bool isWindow(Taker t)
{
    return t == Taker::DeliveryWindow || t == Taker::StoreWindow || t == Taker::ShopWindow;
}

bool toShop(Taker t)
{
    return t == Taker::ShopWindow || t == Taker::ToShop;
}

class PiecesAsked : public test::DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        setOption(QStringLiteral("ON8"), 1);
        setOption(QStringLiteral("ON6"), 0);
        ui::clearWindowRegistry();
        registerDeliveryWindows();
        registerMovementWindows();
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    // An order of `shirts` shirts (line id*10) and a saree (id*10 + 1), in the shop or, for the
    // way back, all in the store.
    void addShirtsAndSaree(qint64 id, double shirts, bool inStore)
    {
        addOrder(id, QString::number(id), 1, QDate(2024, 6, 1),
                 {{id * 10,
                   QStringLiteral("Shirt"),
                   shirts,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), shirts, 50, 0, 9, 9}},
                   inStore ? shirts : 0},
                  {id * 10 + 1,
                   QStringLiteral("Saree"),
                   1,
                   {{QStringLiteral("Dry clean"), QStringLiteral("9997"), 1, 150, 0, 9, 9}},
                   inStore ? 1.0 : 0}});
    }

    // The pieces of a line the taker handed over or moved, as the file holds them: delivered
    // (ON15, and the same pieces on the order's bills), sent to the store (ON16) or brought back
    // (ON17).
    QString pieces(Taker t, qint64 line)
    {
        if (toShop(t))
            return Money::fromVariant(scalar(QStringLiteral("SELECT ON17 FROM [Transaction] "
                                                            "WHERE TransactionID = ?"),
                                             {line}))
                .toText();
        if (t == Taker::StoreWindow || t == Taker::ToStore)
            return Money::fromVariant(scalar(QStringLiteral("SELECT ON16 FROM [Transaction] "
                                                            "WHERE TransactionID = ?"),
                                             {line}))
                .toText();
        const QString delivered =
            Money::fromVariant(
                scalar(QStringLiteral("SELECT ON15 FROM [Transaction] WHERE TransactionID = ?"),
                       {line}))
                .toText();
        const QString billed =
            Money::fromVariant(
                scalar(QStringLiteral("SELECT IFNULL(SUM(p.Pieces), 0) FROM BillPieces p JOIN "
                                      "Voucher b ON b.VoucherID = p.VoucherID AND "
                                      "b.TransactionType = 'Sale' WHERE p.TransactionID = ?"),
                       {line}))
                .toText();
        EXPECT_EQ(billed, delivered) << "the bills and the line disagree";
        return delivered;
    }

    // The order found by its number, as the clerk searches it, and chosen.
    static void chooseOrder(QComboBox *field, QLineEdit *search, widgets::PagedList *orders,
                            qint64 id)
    {
        field->setCurrentIndex(field->findText(QStringLiteral("Order No.")));
        search->setText(QString::number(id));
        QTreeWidget *list = orders->list();
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                if (list->topLevelItem(r)->text(c) == QString::number(id)) {
                    list->setCurrentItem(list->topLevelItem(r));
                    return;
                }
        ADD_FAILURE() << "order " << id << " not listed";
    }

    // The clerk double-clicks the shirt's line, ticked with the rest, and answers the pieces
    // asked with `answers` in turn, then cancels if asked again; the titles of the questions
    // and the messages between them are returned.
    static QStringList askShirt(QTreeWidget *lines, const QStringList &answers,
                                const std::function<void()> &ask, Qt::CheckState *shirtTick)
    {
        QTreeWidgetItem *shirt = nullptr;
        for (int r = 0; r < lines->topLevelItemCount(); ++r) {
            EXPECT_EQ(lines->topLevelItem(r)->checkState(0), Qt::Checked);
            if (lines->topLevelItem(r)->text(0) == QLatin1String("Shirt"))
                shirt = lines->topLevelItem(r);
        }
        EXPECT_NE(shirt, nullptr);
        if (!shirt)
            return {};
        test::DialogScript dialogs;
        for (qsizetype i = 0; i < answers.size(); ++i) {
            if (i > 0)
                dialogs.answer(ui::Answer::Ok); // the box telling why the one before was refused
            dialogs.answerText(answers[i]);
        }
        lines->setCurrentItem(shirt);
        ask();
        *shirtTick = shirt->checkState(0);
        QStringList shown;
        for (const ui::Dialog &d : dialogs.shown)
            shown << (d.kind == ui::Dialog::Kind::Input ? d.title : d.text);
        return shown;
    }

    // The pieces asked in the window, then Done or the move. What the questions showed.
    QStringList inWindow(Taker t, qint64 order, const QStringList &answers, Qt::CheckState *tick)
    {
        if (t == Taker::DeliveryWindow) {
            frmDeliveryGST w;
            w.show();
            w.chkSelectAll->setChecked(true);
            chooseOrder(w.cboSearch, w.txtSearch, w.LV1, order);
            const QStringList shown = askShirt(
                w.LV2, answers, [&] { byMouse(w.LV2); }, tick);
            test::DialogScript dialogs;
            w.cmdUpdate->click();
            EXPECT_TRUE(w.fraDelivery->isVisible());
            w.txtDeliveredTo->setText(QStringLiteral("Self"));
            w.cmdDone->click();
            EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Orders Delivered Successfully"))
                << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
            return shown;
        }
        std::unique_ptr<frmStore> w(t == Taker::ShopWindow ? new frmShop : new frmStore);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->chkSelectAll->setChecked(true);
        chooseOrder(w->cboSearch, w->txtSearch, w->LV1, order);
        const QStringList shown = askShirt(
            w->LV2, answers, [&] { byMouse(w->LV2); }, tick);
        test::DialogScript dialogs;
        w->cmdUpdate->click();
        EXPECT_EQ(dialogs.count(), 1);
        return shown;
    }

    // A double-click on the current line's item name (clear of its tick), as the clerk gives it.
    static void byMouse(QTreeWidget *lines)
    {
        const QRect name = lines->visualRect(lines->indexFromItem(lines->currentItem(), 0));
        const QPoint at(name.right() - 8, name.center().y());
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, at);
    }

    // The pieces given straight to the store, the saree's whole with them. Whether it took them.
    bool inStore(Taker t, qint64 order, const QString &answer)
    {
        try {
            if (t == Taker::DeliveryStore) {
                delivery::DeliveryInput in = deliveryOf(order, {order * 10 + 1});
                in.lines << delivery::LineDelivery{order * 10, answer};
                delivery::DeliveryStore(db()).save(test::FullRights, in);
            } else {
                movement::PieceTransferStore(db(), toShop(t) ? movement::Direction::ToShop
                                                             : movement::Direction::ToStore)
                    .move(data::CurrentUserPosition,
                          {{order, order * 10 + 1, Money(1)},
                           {order, order * 10, Money::fromText(answer)}});
            }
            return true;
        } catch (const platform::Refusal &) {
            return false;
        } catch (const delivery::DeliveryRefused &) {
            return false;
        }
    }
};

TEST_F(PiecesAsked, EveryWindowAndStoreTakesWholePiecesOrAllThatIsLeft)
{
    const QString of2 = QStringLiteral("Pieces of Shirt must be a whole number from 1 to 2.");
    const QString of2half =
        QStringLiteral("Pieces of Shirt must be a whole number from 1 to 2, or the 2.5 left.");
    struct Case
    {
        double shirts;       // on the line, all left
        QStringList answers; // in turn; the question asked once more is cancelled
        const char *taken;   // the shirts handed over or moved; "0": the line stays unticked
    };
    const Case cases[] = {
        {2, {"-1"}, "0"},
        {2, {"0"}, "0"},
        {2, {"3"}, "0"},
        {2, {"abc"}, "0"},
        {2, {"1,0"}, "0"},
        {2, {}, "0"}, // Cancel
        {2, {"0.5"}, "0"},
        {2, {"0.001"}, "0"},
        {2, {""}, "0"},
        {2, {"1"}, "1"},
        {2, {" 2 "}, "2"},
        {2, {"1.0"}, "1"},
        {2, {"0.5", "3", "1"}, "1"}, // asked again until an answer is taken
        {2.5, {"2.5"}, "2.5"},
        {2.5, {"2"}, "2"},
        {2.5, {"1.5"}, "0"},
        {2.5, {"3"}, "0"},
    };
    const Taker takers[] = {Taker::DeliveryWindow, Taker::StoreWindow, Taker::ShopWindow,
                            Taker::DeliveryStore,  Taker::ToStore,     Taker::ToShop};
    qint64 order = 100; // ten apart: a bill takes the key after its order's
    for (const Taker t : takers)
        for (const Case &c : cases) {
            const QString answers = c.answers.isEmpty() ? QStringLiteral("Cancel")
                                                        : c.answers.join(QStringLiteral(" / "));
            SCOPED_TRACE(testing::Message() << takerName(t) << ", " << c.shirts << " shirts, "
                                            << answers.toStdString());
            const QString taken = QLatin1String(c.taken);
            if (!isWindow(t)) {
                // A store is given one answer; the move's own pieces are numbers.
                if (c.answers.size() != 1 || (t != Taker::DeliveryStore &&
                                              !platform::plainNumberText(c.answers.first(), true)))
                    continue;
                addShirtsAndSaree(order += 10, c.shirts, toShop(t));
                const bool took = inStore(t, order, c.answers.first());
                EXPECT_EQ(took, taken != QLatin1String("0"));
                EXPECT_EQ(pieces(t, order * 10), taken);
                // A refusal moves nothing, the saree given with the shirts neither.
                EXPECT_EQ(pieces(t, order * 10 + 1), QLatin1String(took ? "1" : "0"));
                continue;
            }
            addShirtsAndSaree(order += 10, c.shirts, toShop(t));
            Qt::CheckState tick = Qt::Checked;
            const QStringList shown = inWindow(t, order, c.answers, &tick);
            // Each answer refused is told why and asked again; the last question of an order
            // the clerk never answered well is cancelled.
            QStringList expected;
            const QString title =
                QStringLiteral("Total Qty Balance = ") + Money::fromDouble(c.shirts).toText();
            for (qsizetype i = 0; i < c.answers.size(); ++i) {
                expected << title;
                if (i + 1 < c.answers.size() || taken == QLatin1String("0"))
                    expected << (c.shirts == 2 ? of2 : of2half);
            }
            if (taken == QLatin1String("0"))
                expected << title;
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(tick, taken == QLatin1String("0") ? Qt::Unchecked : Qt::Checked);
            EXPECT_EQ(pieces(t, order * 10), taken);
            EXPECT_EQ(pieces(t, order * 10 + 1), QStringLiteral("1"));
        }
}

} // namespace
