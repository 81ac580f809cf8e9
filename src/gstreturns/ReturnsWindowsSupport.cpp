/*
 * Holds the helpers the return windows share: reporting failures, running the classification
 * before a search, and placing controls in header bands. runTrapped() turns exceptions into
 * message boxes, with ReportDatabaseError() as the common end for those that are not refusals. The
 * layout functions take positions in twips or pixels and convert the twips through px().
 */
#include "gstreturns/ReturnsWindowsSupport.h"

#include "gstreturns/Classification.h"
#include "gstreturns/PeriodReportForm.h"
#include "gstreturns/ReturnErrors.h"
#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongWork.h"
#include "platform/xlsx/Workbook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace gstreturns {

void ReportDatabaseError(double number, const QString &description)
{
    ui::message(reportDatabaseErrorText(number, description), ui::Buttons::Ok,
                ui::Icon::Information, reportDatabaseErrorTitle(number));
}

void classifyBeforeSearch(db::Database &company)
{
    // The lambda captures nothing and works on the database handed to it, not on `company`.
    ui::runLongWork(company, manyVatClassesDue(company),
                    [](db::Database &database, platform::Progress *progress) {
                        ClassifyDueVatRows(database, progress);
                    });
}

void runTrapped(const std::function<void()> &work)
{
    // Handlers are tried from top to bottom, so std::exception has to stay last: higher up it
    // would also take the types derived from it.
    try {
        work();
    } catch (const platform::Refusal &r) {
        ui::showRefusal(r);
    } catch (const db::DbError &e) {
        ReportDatabaseError(e.number(), e.description());
    } catch (const xlsx::Error &e) {
        ReportDatabaseError(db::err::Generic, e.message());
    } catch (const std::exception &e) {
        ReportDatabaseError(db::err::Generic, QString::fromLocal8Bit(e.what()));
    }
}

int px(int twips)
{
    // 15 twips make a pixel at 96 dpi, and adding 7 rounds to the nearest: 307 gives 20, 308 gives
    // 21. This holds for values from 0 up, as the division truncates towards zero.
    return (twips + 7) / 15;
}

int layOutBoxColumns(const QVector<QVector<QAbstractButton *>> &columns, int left)
{
    int x = left;
    for (const QVector<QAbstractButton *> &column : columns) {
        int width = 0;
        for (QAbstractButton *b : column)
            width = std::max(width, b->sizeHint().width());
        // The first box goes to y 8, later ones to y 32, so a third box in a column would cover
        // the second.
        for (int i = 0; i < column.size(); ++i)
            column[i]->setGeometry(x, px(i == 0 ? 120 : 480), width, px(315));
        x += width + px(45);
    }
    return x;
}

void fitLabelLeftOf(QLabel *label, int right)
{
    QFont f = label->font();
    label->adjustSize();
    // Shrinks in half points, measuring anew each time: from 9 points at most four steps. At 7 it
    // stops even if the label is still too wide.
    while (label->x() + label->width() > right && f.pointSizeF() > 7) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        label->setFont(f);
        label->adjustSize();
    }
}

QCheckBox *headerBox(QWidget *header, const char *name, const char *caption)
{
    auto *b = new QCheckBox(QString::fromUtf8(caption), header);
    b->setObjectName(QString::fromLatin1(name));
    // Ticked before a caller can connect to the box, so this sets off no handler.
    b->setChecked(true);
    b->setStyleSheet(QStringLiteral("color: white; font: bold 8pt 'Calibri';"));
    return b;
}

void placeDatesFurtherRight(PeriodReportForm *w, int excelX, int excelWidth)
{
    QWidget *header = w->lblHeader->parentWidget();
    // These captions are found by their exact text, so a label worded otherwise stays where it is.
    for (QLabel *l : header->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (l->text() == QLatin1String("From"))
            l->move(px(4200), l->y());
        else if (l->text() == QLatin1String("To"))
            l->move(px(7065), l->y());
    }
    w->dtpFromDate->move(px(4740), w->dtpFromDate->y());
    w->txtFromDate->move(px(4710), w->txtFromDate->y());
    w->dtpToDate->move(px(7485), w->dtpToDate->y());
    w->txtDate->move(px(7440), w->txtDate->y());
    w->cmdOK->setGeometry(px(9720), w->cmdOK->y(), px(615), w->cmdOK->height());
    // To stay clear of its neighbours the button must lie between 10335 (9720 + 615) and 12120
    // twips.
    w->cmdExcel->setGeometry(px(excelX), w->cmdExcel->y(), px(excelWidth), w->cmdExcel->height());
    w->cmdExport->setGeometry(px(12120), w->cmdExport->y(), px(1575), w->cmdExport->height());
    w->cmdClose->move(px(14280), w->cmdClose->y());
}

} // namespace gstreturns
