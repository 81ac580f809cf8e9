#include "gstreturns/RegisterReportForm.h"

#include "data/Databases.h"
#include "gstreturns/Classification.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/widgets/Grid.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace gstreturns {

RegisterReportForm::RegisterReportForm(ReturnSide side, const QString &title,
                                       const QString &subtitle, const QString &exportName,
                                       QWidget *parent)
    : PeriodReportForm(parent), m_side(side)
{
    lblHeader->setText(title);
    lblHeader->adjustSize();
    lblHeader1->setText(subtitle);
    lblHeader1->setVisible(!subtitle.isEmpty());
    lblHeader1->adjustSize();
    exportGridAs(exportName);
    // The registers have no footer: the grid's totals line sums the amounts.
    footer->hide();
    Grid->setGeometry(0, px(840), px(15255), px(8535));

    auto *header = lblHeader->parentWidget();
    auto box = [&](const char *name, const char *caption, int x, int y, int width) {
        auto *b = new QCheckBox(QString::fromUtf8(caption), header);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(x), px(y), px(width), px(315));
        b->setChecked(true);
        b->setStyleSheet(QStringLiteral("color: white; font: bold 9.75pt 'Calibri';"));
        return b;
    };
    if (side == ReturnSide::Sale) {
        chkB2b = box("chkB2b", "B2B Local", 8280, 120, 1335);
        chkB2BC = box("chkB2BC", "B2B Interstate", 9720, 120, 1815);
        chkB2CL = box("chkB2CL", "B2C (L)", 11520, 120, 975);
        chkB2CS = box("chkB2CS", "B2C (S) Local", 8280, 480, 1395);
        chkB2CSC = box("chkB2CSC", "B2C (S) Interstate", 9720, 480, 1755);
        chkAdvance = box("chkAdvance", "Adv. Paid", 11520, 480, 1095);
    } else {
        chkB2b = box("chkB2b", "B2B Local", 7440, 120, 1335);
        chkB2BC = box("chkB2BC", "B2B Interstate", 9000, 120, 1815);
        chkB2CS = box("chkB2CS", "B2C Local", 7440, 480, 1395);
        chkB2CSC = box("chkB2CSC", "B2C Interstate", 9000, 480, 1755);
        chkAdvance = box("chkAdvance", "URD Local", 10800, 120, 1575);
        chkURDC = box("chkURDC", "URD Interstate", 10800, 480, 1575);
    }
    // The buttons move right of the class boxes.
    cmdOK->setGeometry(px(12720), px(165), px(615), px(495));
    cmdExcel->setGeometry(px(13380), px(165), px(855), px(495));
}

ClassBoxes RegisterReportForm::classBoxes() const
{
    ClassBoxes b;
    b.side = m_side;
    const QCheckBox *order[6] = {chkB2b,
                                 chkB2BC,
                                 m_side == ReturnSide::Sale ? chkB2CL : chkB2CS,
                                 m_side == ReturnSide::Sale ? chkB2CS : chkB2CSC,
                                 m_side == ReturnSide::Sale ? chkB2CSC : chkAdvance,
                                 m_side == ReturnSide::Sale ? chkAdvance : chkURDC};
    for (int i = 0; i < 6; ++i)
        b.ticked[i] = order[i]->isChecked();
    return b;
}

void RegisterReportForm::DoSearch()
{
    db::Database &company = data::CompanyDb();
    ClassifyVatRows(company);
    const SectionGrid grid = build();
    layOutColumns(grid.columns, true, false);
    addRows(grid.rows);
    afterFill();
}

} // namespace gstreturns
