#include "gstreturns/ReturnsWindowsSupport.h"

#include "gstreturns/ReturnErrors.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/xlsx/Workbook.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>

#include <algorithm>

namespace gstreturns {

void ReportDatabaseError(double number, const QString &description)
{
    ui::message(reportDatabaseErrorText(number, description), ui::Buttons::Ok,
                ui::Icon::Information, reportDatabaseErrorTitle(number));
}

void runTrapped(const std::function<void()> &work)
{
    try {
        work();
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
    return (twips + 7) / 15;
}

int layOutBoxColumns(const QVector<QVector<QAbstractButton *>> &columns, int left)
{
    int x = left;
    for (const QVector<QAbstractButton *> &column : columns) {
        int width = 0;
        for (QAbstractButton *b : column)
            width = std::max(width, b->sizeHint().width());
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
    while (label->x() + label->width() > right && f.pointSizeF() > 7) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        label->setFont(f);
        label->adjustSize();
    }
}

} // namespace gstreturns
