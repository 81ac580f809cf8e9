#include "ShellFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/db/DbError.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/ui/ProgramIcon.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/ReportFrame.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"
#include "printing/StagingTables.h"
#include "shell/Globals.h"
#include "shell/MdiMain.h"
#include "shell/Windows.h"
#include "support/CutTexts.h"
#include "support/DialogScript.h"
#include "support/TypedDates.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace test;

namespace {

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

TEST(WindowShape, PlacesAFrameInsideTheArea)
{
    using ui::Placement;
    const QSize area(1366, 600);
    struct Case
    {
        Placement placement;
        QPoint offset;
        QSize frame;
        QRect expected;
    };
    const Case cases[] = {
        {Placement::TopLeft, {}, {400, 300}, {0, 0, 400, 300}},
        {Placement::TopLeft, {13, 13}, {400, 300}, {13, 13, 400, 300}},
        {Placement::Centred, {}, {400, 300}, {483, 150, 400, 300}},
        {Placement::Maximised, {}, {400, 300}, {0, 0, 1366, 600}},
        // Too large for the area: cut to it, never past its edges.
        {Placement::Centred, {}, {1400, 700}, {0, 0, 1366, 600}},
        {Placement::TopLeft, {13, 13}, {1360, 300}, {6, 13, 1360, 300}},
    };
    for (const Case &c : cases) {
        ui::WindowShape shape;
        shape.placement = c.placement;
        shape.offset = c.offset;
        EXPECT_EQ(ui::placeIn(shape, c.frame, area), c.expected) << text(c.expected).toStdString();
    }
}

// The checker finds what a clerk would see cut or drawn over another caption, and passes
// what fits and what a pop-up hides.
TEST(WindowShape, FindsCutCaptionsHeadingsAndLists)
{
    QWidget window;
    window.resize(300, 260);
    auto *fits = new QLabel(QStringLiteral("Name"), &window);
    fits->setGeometry(0, 0, 200, 20);
    auto *cut = new QLabel(QStringLiteral("Total Advance Received In Advance"), &window);
    cut->setObjectName(QStringLiteral("lblCut"));
    cut->setGeometry(0, 20, 40, 20);
    auto *button = new QPushButton(QStringLiteral("&Print All Bills"), &window);
    button->setObjectName(QStringLiteral("cmdCut"));
    button->setGeometry(0, 40, 30, 24);
    auto *list = new QTreeWidget(&window);
    list->setObjectName(QStringLiteral("LV1"));
    list->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Invoice Number")});
    list->setColumnWidth(0, 0); // kept out of sight on purpose
    list->setColumnWidth(1, 30);
    list->setGeometry(250, 70, 100, 80); // past the right edge
    // Captions side by side: run into one another, or a blank apart.
    const auto caption = [&](const char *text, const char *name, int x, int y) {
        auto *label = new QLabel(QLatin1String(text), &window);
        label->setObjectName(QLatin1String(name));
        label->adjustSize();
        label->move(x, y);
        return label;
    };
    QLabel *basic = caption("Basic Amt", "lblBasic", 0, 160);
    caption("Disc. %", "lblDisc", basic->width() - 4, 160);
    QLabel *net = caption("Net Amt.", "lblNet", 0, 185);
    caption("Tax", "lblTax", net->width() + 8, 185);
    auto *tick = new QCheckBox(QStringLiteral("Print Directly"), &window);
    tick->setObjectName(QStringLiteral("chkOver"));
    tick->adjustSize();
    tick->move(150, 160);
    caption("Delivered", "lblUnderTick", 160, 162);
    // A pop-up shown over captions hides them: nothing overlaps.
    caption("Qty", "lblHidden", 150, 215);
    auto *popup = new QFrame(&window);
    popup->setAutoFillBackground(true);
    popup->setGeometry(140, 205, 150, 40);
    caption("Results :", "lblOnPopup", 145, 215)->setParent(popup);
    popup->findChild<QLabel *>(QStringLiteral("lblOnPopup"))->move(5, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString faults = test::cutTexts(&window).join(QLatin1Char('\n'));
    EXPECT_TRUE(faults.contains(QStringLiteral("lblBasic \"Basic Amt\" and lblDisc \"Disc. %\" "
                                               "overlap")))
        << faults.toStdString();
    EXPECT_FALSE(faults.contains(QStringLiteral("lblTax"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("chkOver"))) << faults.toStdString();
    EXPECT_FALSE(faults.contains(QStringLiteral("lblHidden"))) << faults.toStdString();
    EXPECT_FALSE(faults.contains(QStringLiteral("lblOnPopup"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("lblCut"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("cmdCut"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("\"Invoice Number\""))) << faults.toStdString();
    EXPECT_FALSE(faults.contains(QStringLiteral("\"ID\""))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("LV1 is cut"))) << faults.toStdString();
    EXPECT_FALSE(faults.contains(QStringLiteral("Name"))) << faults.toStdString();
}

// Every window the program registers, opened by name as the ribbon opens it, lies wholly
// inside the main window's client area, where and with the frame it declares, also while
// the windows opened before it stay open.
namespace {

// Opens every registered window by name, as the ribbon does, and hands each to `check` with
// the script answering its boxes. The report preview loads the report its opener staged;
// with none it tells its opener instead of opening, and is passed over.
void forEachRegisteredWindow(
    const std::function<void(const QString &, QPointer<QWidget> &, DialogScript &)> &check)
{
    for (const QString &name : ui::registeredWindows()) {
        SCOPED_TRACE(name.toStdString());
        DialogScript dialogs;
        QPointer<QWidget> window;
        try {
            window = ui::openWindow(name);
        } catch (const db::DbError &) {
            EXPECT_EQ(name, QStringLiteral("frmCRViewer"));
            continue;
        }
        ASSERT_FALSE(window.isNull());
        QCoreApplication::processEvents();
        check(name, window, dialogs);
    }
}

} // namespace

TEST_F(ShellTest, EveryRegisteredWindowOpensInsideTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(openMainAtScreenSize());

    const QStringList names = ui::registeredWindows();
    ASSERT_GE(names.size(), 20);
    // What a window reports while it loads is not the point here.
    forEachRegisteredWindow([this](const QString &, QPointer<QWidget> &window, DialogScript &) {
        auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        const QRect area = main->mdiArea->viewport()->rect();
        const QRect placed = frame->geometry();
        EXPECT_TRUE(area.contains(placed))
            << text(placed).toStdString() << " outside " << text(area).toStdString();

        const ui::WindowShape shape = ui::windowShape(window);
        switch (shape.placement) {
        case ui::Placement::TopLeft:
            EXPECT_EQ(placed.topLeft(), shape.offset);
            break;
        case ui::Placement::Centred:
            EXPECT_LE(qAbs(placed.center().x() - area.center().x()), 1);
            EXPECT_LE(qAbs(placed.center().y() - area.center().y()), 1);
            break;
        case ui::Placement::Maximised:
            EXPECT_TRUE(frame->isMaximized());
            break;
        }
        // Nothing of it cut at its designed size.
        const QStringList cut = test::cutTexts(window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        // A maximised child makes the area open the next ones maximised too: bring it back
        // to its normal size so the next windows show where they go.
        if (frame->isMaximized())
            frame->showNormal();
        const Qt::WindowFlags flags = frame->windowFlags();
        EXPECT_EQ(bool(flags & Qt::FramelessWindowHint), shape.frame == ui::Frame::None);
        EXPECT_EQ(bool(flags & Qt::WindowTitleHint), shape.frame == ui::Frame::Titled);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), shape.controlBox);
    });
    // Windows are left open as they were opened: the area's own placement would have
    // cascaded the later ones past its edges.
    EXPECT_GE(main->childWindows().size(), names.size() - 1);
}

// Along each window's fields, from the one it opens on, one Enter moves on: no box keeps the
// keyboard for a second or third Enter (a field that says why it refuses is left there).
TEST_F(ShellTest, EveryEntryWindowTakesOneEnterPerField)
{
    ASSERT_NO_FATAL_FAILURE(openMainAtScreenSize());

    const auto isField = [](const QWidget *w) {
        if (auto *box = qobject_cast<const QLineEdit *>(w))
            return !box->isReadOnly();
        return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
               qobject_cast<const QCheckBox *>(w);
    };
    forEachRegisteredWindow(
        [&](const QString &name, QPointer<QWidget> &window, DialogScript &dialogs) {
            QStringList stuck;
            for (int step = 0; step < 12 && window; ++step) {
                QWidget *field = QApplication::focusWidget();
                if (!field || !window->isAncestorOf(field))
                    break;
                // The fields lead to a button: Enter presses it.
                if (auto *button = qobject_cast<QPushButton *>(field)) {
                    QSignalSpy pressed(button, &QAbstractButton::clicked);
                    QTest::keyClick(button, Qt::Key_Return);
                    QCoreApplication::processEvents();
                    if (pressed.isEmpty())
                        stuck << button->objectName() + QStringLiteral(" (not pressed)");
                    break;
                }
                if (!isField(field))
                    break;
                const int said = dialogs.count();
                QTest::keyClick(field, Qt::Key_Return);
                QCoreApplication::processEvents();
                if (!window || dialogs.count() > said)
                    break;
                // A scan box keeps the keyboard for the next tag scanned.
                if (name == QLatin1String("frmStockChecking") &&
                    field->objectName() == QLatin1String("txtOrderNo"))
                    break;
                if (QApplication::focusWidget() == field) {
                    stuck << (field->objectName().isEmpty()
                                  ? QString::fromLatin1(field->metaObject()->className())
                                  : field->objectName());
                    break;
                }
            }
            EXPECT_TRUE(stuck.isEmpty())
                << "Enter stays in " << stuck.join(QLatin1Char(' ')).toStdString();
            if (window) {
                if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                    frame->close();
                else
                    window->close();
            }
            QCoreApplication::processEvents();
        });
}

// Every date box of every window, entry forms and report windows alike, takes a whole date
// typed as typed while it shows February (whose 29 days the box's own reading of the parts
// would hold a day of 30 or 31 to), keeps a day and month typed without a year over any month
// it shows, and refuses a date no calendar holds, keeping its date and the focus; a box in a
// frame that opens later (the delivery's date) is typed into with its frame open.
TEST_F(ShellTest, EveryDateBoxTakesTheDateTypedOverAnyMonthAndRefusesNoDate)
{
    ASSERT_NO_FATAL_FAILURE(openMainAtScreenSize());
    int boxes = 0;
    forEachRegisteredWindow([&](const QString &, QPointer<QWidget> &window, DialogScript &dialogs) {
        // A window's own rules may speak as a date is left (a delivery date before the
        // order's): only the refusals of dates are counted here.
        const auto refusals = [&] {
            return dialogs.texts().filter(QStringLiteral(" is not a date."));
        };
        // An entry form's boxes open with a new entry (the order's date).
        if (auto *add = window->findChild<QPushButton *>(QStringLiteral("cmdNew"));
            add && add->isVisible() && add->isEnabled())
            QTest::mouseClick(add, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!window)
            return;
        for (QDateEdit *box : window->findChildren<QDateEdit *>()) {
            if (box->isHidden() || !box->isEnabled() || box->isReadOnly())
                continue;
            for (QWidget *frame = box->parentWidget(); frame && frame != window;
                 frame = frame->parentWidget())
                if (frame->isHidden())
                    frame->show();
            SCOPED_TRACE(box->objectName().toStdString());
            ++boxes;
            for (const test::DateTypedOver &row : test::DatesTypedOverMonths) {
                SCOPED_TRACE(row.typed);
                SCOPED_TRACE(row.shown.toString(Qt::ISODate).toStdString());
                box->setDate(row.shown);
                box->setFocus();
                box->setSelectedSection(QDateTimeEdit::DaySection);
                const qsizetype before = refusals().size();
                QTest::keyClicks(box, QLatin1String(row.typed));
                if (refusals().size() == before)
                    box->clearFocus();
                QCoreApplication::processEvents();
                if (!window)
                    return;
                const QDate expected = row.date.isValid() ? row.date : row.shown;
                EXPECT_EQ(box->date().toString(Qt::ISODate).toStdString(),
                          expected.toString(Qt::ISODate).toStdString());
                if (row.date.isValid()) {
                    EXPECT_EQ(refusals().size(), before);
                    continue;
                }
                ASSERT_EQ(refusals().size(), before + 1);
                EXPECT_EQ(refusals().last(),
                          QLatin1String(row.typed) + QStringLiteral(" is not a date."));
                EXPECT_EQ(QApplication::focusWidget(), box);
                box->clearFocus();
                QCoreApplication::processEvents();
                if (!window)
                    return;
            }
        }
        if (window)
            ui::closeWindow(window);
        QCoreApplication::processEvents();
    });
    EXPECT_GE(boxes, 20);
}

// Every money and quantity box of every window reads what is pasted into it as typed digits
// are read: a number stands as its plain digits, any other text is marked for the save to
// refuse.
TEST_F(ShellTest, EveryAmountBoxReadsAPastedNumberAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(openMainAtScreenSize());
    const QStringList amounts = {"txtAmountReceived",
                                 "txtDiscount",
                                 "txtAdvance",
                                 "txtQty",
                                 "txtBasicAmount",
                                 "txtDiscountRate",
                                 "txtDiscountAmt",
                                 "txtSubtotal",
                                 "txtCashAmt",
                                 "txtCardAmt",
                                 "txtWalletAmt",
                                 "txtChequeAmt",
                                 "txtTotalDiscountPercentage",
                                 "txtServiceTaxAmt",
                                 "txtPaymentAmount",
                                 "txtDiscountAmount",
                                 "txtReceiptAmount",
                                 "txtRate",
                                 "txtOPBal"};
    QStringList seen;
    forEachRegisteredWindow([&](const QString &name, QPointer<QWidget> &window, DialogScript &) {
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            if (!amounts.contains(box->objectName()) || box->isReadOnly())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            seen << name + QLatin1Char('.') + box->objectName();
            // The menu's Paste, and Ctrl+V and Shift+Insert where the box takes keys (one in
            // an entry area not open yet does not).
            QList<std::function<void()>> pastes{[box] { box->paste(); }};
            if (box->isEnabled())
                pastes << [box] { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }
                       << [box] { QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); };
            for (const auto &paste : std::as_const(pastes)) {
                for (const auto &[pasted, shown, number] :
                     {std::tuple{"1,00,000", "100000", true},
                      std::tuple{" 2,500.50\n", "2500.50", true},
                      std::tuple{"NaN", "NaN", false}}) {
                    QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
                    box->selectAll();
                    paste();
                    EXPECT_EQ(box->text(), QLatin1String(shown)) << pasted;
                    EXPECT_EQ(ui::holdsPastedNonNumber(box), !number) << pasted;
                }
            }
            box->clear();
        }
        if (window)
            ui::closeWindow(window);
        QCoreApplication::processEvents();
    });
    for (const char *box :
         {"frmOrderFormGST1.txtAdvance", "frmOrderForm.txtQty", "frmDeliveryGST.txtAmountReceived",
          "frmDelivery.txtDiscount", "frmQuickPayment.txtPaymentAmount",
          "frmCombinedReceipt.txtReceiptAmount", "frmItems.txtRate", "frmAccounts.txtOPBal"})
        EXPECT_TRUE(seen.contains(QLatin1String(box))) << box;
}

// In every window F4 opens a drop-down list as Alt+Down does, also when the keyboard marks
// the key with the group switch (AltGr held, or a layout that keeps it on).
TEST_F(ShellTest, F4OpensEveryDropDownList)
{
    ASSERT_NO_FATAL_FAILURE(openMainAtScreenSize());
    int lists = 0;
    forEachRegisteredWindow([&](const QString &, QPointer<QWidget> &window, DialogScript &) {
        for (QComboBox *box : window->findChildren<QComboBox *>()) {
            if (!box->isVisible() || !box->isEnabled() || box->count() == 0)
                continue;
            ++lists;
            SCOPED_TRACE(box->objectName().toStdString());
            for (const Qt::KeyboardModifiers layout : {Qt::NoModifier, Qt::GroupSwitchModifier}) {
                box->hidePopup();
                QCoreApplication::processEvents();
                QTest::keyClick(box->isEditable() ? static_cast<QWidget *>(box->lineEdit()) : box,
                                Qt::Key_F4, layout);
                EXPECT_TRUE(box->view()->isVisible()) << layout.toInt();
                box->hidePopup();
            }
        }
        if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            frame->close();
        QCoreApplication::processEvents();
    });
    EXPECT_GE(lists, 20);
}

// In every report window the keyboard starts in the first field, and Enter goes through the
// fields above the lists as a clerk reads them, row by row and from the left, to OK.
TEST_F(ShellTest, ReportWindowsTakeTheirFieldsInTheOrderTheyAreSeen)
{
    ASSERT_NO_FATAL_FAILURE(openMainAtScreenSize());

    const auto name = [](const QWidget *w) {
        return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                              : w->objectName())
                 : QStringLiteral("(none)");
    };
    int reports = 0;
    forEachRegisteredWindow([&](const QString &, QPointer<QWidget> &window, DialogScript &dialogs) {
        auto *report = qobject_cast<widgets::ReportFrame *>(window.data());
        if (report) {
            ++reports;
            // The fields a clerk sees above the lists, in reading order: the header's row
            // first, then the search row; left to right, then down.
            int listsTop = report->height();
            for (const QAbstractItemView *list : report->findChildren<QAbstractItemView *>())
                if (list->isVisibleTo(report))
                    listsTop = qMin(listsTop, list->mapTo(report, QPoint()).y());
            const QList<QWidget *> headerButtons = {report->cmdOK, report->cmdPrint,
                                                    report->cmdExcel, report->cmdClose};
            QList<QWidget *> stops;
            for (QWidget *w : report->findChildren<QWidget *>()) {
                const bool stop =
                    (qobject_cast<QLineEdit *>(w) && !static_cast<QLineEdit *>(w)->isReadOnly() &&
                     !qobject_cast<QAbstractSpinBox *>(w->parentWidget()) &&
                     !qobject_cast<QComboBox *>(w->parentWidget())) ||
                    qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                    (qobject_cast<QAbstractButton *>(w) && !qobject_cast<QPushButton *>(w));
                // Of a group of choices Tab stops at the chosen one; the arrows move in it.
                if (auto *choice = qobject_cast<QRadioButton *>(w);
                    choice && choice->autoExclusive() && !choice->isChecked())
                    continue;
                if (stop && !headerButtons.contains(w) && w->isVisibleTo(report) &&
                    w->isEnabled() && w->mapTo(report, QPoint()).y() < listsTop)
                    stops << w;
            }
            const int headerBottom =
                report->cmdOK->mapTo(report, QPoint()).y() + report->cmdOK->height();
            std::sort(stops.begin(), stops.end(), [report, headerBottom](QWidget *a, QWidget *b) {
                const QRect ra(a->mapTo(report, QPoint()), a->size());
                const QRect rb(b->mapTo(report, QPoint()), b->size());
                return std::tuple(ra.center().y() > headerBottom, ra.x(), ra.y()) <
                       std::tuple(rb.center().y() > headerBottom, rb.x(), rb.y());
            });
            // Enter leads through them to the first of the header's buttons that may be
            // pressed (the ledger's OK waits for an account).
            QStringList expected;
            for (const QWidget *w : stops)
                expected << name(w);
            QWidget *button = nullptr;
            for (QWidget *b : headerButtons)
                if (!button && b && b->isEnabled())
                    button = b;
            ASSERT_FALSE(stops.isEmpty());
            EXPECT_EQ(name(QApplication::focusWidget()), name(stops.first()));
            QStringList seen;
            for (int step = 0; step < 20 && window; ++step) {
                QWidget *focus = QApplication::focusWidget();
                if (!focus || qobject_cast<QPushButton *>(focus) || dialogs.count() > 0)
                    break;
                seen << name(focus);
                QTest::keyClick(focus, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(seen.join(QLatin1Char(' ')).toStdString(),
                      expected.join(QLatin1Char(' ')).toStdString());
            EXPECT_EQ(name(QApplication::focusWidget()), name(button));
        }
        if (window)
            ui::closeWindow(window);
        QCoreApplication::processEvents();
    });
    EXPECT_GE(reports, 10);
}

// A maximised preview leaves the windows opened after it at their own size.
TEST_F(ShellTest, AMaximisedPreviewDoesNotStretchTheWindowsOpenedAfterIt)
{
    const auto shaped = [](const char *name, ui::Placement placement) {
        ui::registerWindow(QLatin1String(name), [name, placement] {
            auto *w = new QWidget;
            w->setObjectName(QLatin1String(name));
            ui::setWindowShape(w, {placement, ui::Frame::Titled, true, true});
            w->resize(500, 300);
            return w;
        });
    };
    shaped("frmOther", ui::Placement::Centred);
    shaped("frmPreview", ui::Placement::Maximised);
    createMain();
    main->resize(1366, 768);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    QWidget *other = ui::openWindow(QStringLiteral("frmOther"));
    const QSize otherSize = other->size();
    QPointer<QWidget> preview = ui::openWindow(QStringLiteral("frmPreview"));
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(preview->parentWidget())->isMaximized());

    QWidget *next = ui::openWindow(QStringLiteral("frmOther"));
    EXPECT_FALSE(qobject_cast<QMdiSubWindow *>(next->parentWidget())->isMaximized());
    EXPECT_EQ(next->size(), otherSize);
}

// The order form, the delivery window and a report window stay at their own size when a
// maximised preview in front of them closes, whichever of them comes to the front; the
// preview restored to its own size lies inside the main window, its edges in reach.
TEST_F(ShellTest, ClosingAMaximisedPreviewLeavesTheWindowsBehindItAtTheirSize)
{
    ASSERT_NO_FATAL_FAILURE(openMainAtScreenSize());
    const QRect area = main->mdiArea->viewport()->rect();
    const auto frameOf = [](QWidget *w) {
        return qobject_cast<QMdiSubWindow *>(w->parentWidget());
    };
    QList<QPointer<QWidget>> behind;
    QList<QRect> placed;
    for (const char *name : {"frmOrderFormGST1", "frmDeliveryGST", "frmOrderList"}) {
        QWidget *w = ui::openWindow(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        behind << w;
        placed << frameOf(w)->geometry();
    }
    // The delivery book's preview, as the delivery book stages it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Delivery Book.rpt"),
                            app.path(QStringLiteral("Delivery Book.rpt"))));
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    const db::Recordset staged = printing::FillStagingTable(
        data::CompanyListDb(), QStringLiteral("Printing"),
        {printing::StagingRow().set(QStringLiteral("T3"), QStringLiteral("Asha"))});
    data::ReportFileName = QStringLiteral("Delivery Book.rpt");
    data::ReportTableName = QStringLiteral("Printing");
    data::ReportNumber = printing::ReportFileNumber;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        printing::ShowReportViewer(staged);
        QMdiSubWindow *preview = main->mdiArea->activeSubWindow();
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->widget()->objectName(), QStringLiteral("frmCRViewer"));
        EXPECT_TRUE(preview->isMaximized());
        preview->showNormal();
        EXPECT_TRUE(area.contains(preview->geometry()));
        preview->showMaximized();
        ui::closeWindow(preview->widget());
        QCoreApplication::processEvents();
        for (int i = 0; i < behind.size(); ++i) {
            ASSERT_FALSE(behind[i].isNull());
            ui::showWindow(behind[i]);
            QCoreApplication::processEvents();
            QMdiSubWindow *frame = frameOf(behind[i]);
            EXPECT_FALSE(frame->isMaximized()) << behind[i]->objectName().toStdString();
            EXPECT_EQ(frame->geometry(), placed[i]) << behind[i]->objectName().toStdString();
        }
    }
}

// Closing a window, a preview or any other, gives the keyboard back to the window that was
// in front before it, not to whichever was opened first.
TEST_F(ShellTest, ClosingAWindowBringsBackTheOneInFrontBeforeIt)
{
    for (const char *name : {"frmFirst", "frmSecond", "frmThird", "frmPreview"})
        ui::registerWindow(QLatin1String(name), [name] {
            auto *w = new QWidget;
            w->setObjectName(QLatin1String(name));
            ui::setWindowShape(w, {ui::Placement::Centred, ui::Frame::Titled, true, true});
            w->resize(400, 300);
            return w;
        });
    createMain();
    main->resize(1366, 768);
    main->show();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    QWidget *first = ui::openWindow(QStringLiteral("frmFirst"));
    QWidget *second = ui::openWindow(QStringLiteral("frmSecond"));
    ui::openWindow(QStringLiteral("frmThird"));
    // The clerk goes back to the second window and previews from it.
    ui::showWindow(second);
    QWidget *preview = ui::openWindow(QStringLiteral("frmPreview"));
    ASSERT_EQ(main->mdiArea->activeSubWindow()->widget(), preview);

    ui::closeWindow(preview);
    QCoreApplication::processEvents();
    ASSERT_NE(main->mdiArea->activeSubWindow(), nullptr);
    EXPECT_EQ(main->mdiArea->activeSubWindow()->widget(), second);
    // And once more: closing that one brings back the third, the one before it.
    ui::closeWindow(second);
    QCoreApplication::processEvents();
    ASSERT_NE(main->mdiArea->activeSubWindow(), nullptr);
    EXPECT_EQ(main->mdiArea->activeSubWindow()->widget()->objectName(), QStringLiteral("frmThird"));
    EXPECT_NE(main->mdiArea->activeSubWindow()->widget(), first);
}

// A window's caption bar carries the program's icon, not the toolkit's.
TEST_F(ShellTest, AWindowsFrameCarriesTheProgramsIcon)
{
    ui::installProgramIcon(QLatin1Char('L'), Qt::darkBlue);
    ui::registerWindow(QStringLiteral("frmTitled"), [] {
        auto *w = new QWidget;
        ui::setWindowShape(w, {ui::Placement::Centred, ui::Frame::Titled, true, true});
        return w;
    });
    createMain();
    main->show();
    QWidget *window = ui::openWindow(QStringLiteral("frmTitled"));
    const QIcon shown = window->parentWidget()->windowIcon();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.cacheKey(), QApplication::windowIcon().cacheKey());
    QApplication::setWindowIcon(QIcon());
}
