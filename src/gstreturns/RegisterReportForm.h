#pragma once

#include "gstreturns/PeriodReportForm.h"
#include "gstreturns/Registers.h"

class QCheckBox;

namespace gstreturns {

// The frame of the registers and self-audit lists: the grid (empty until OK, with its
// totals line) over the whole window, the six class boxes in the header, and "Excel"
// writing the grid to the desktop. OK runs DoSearch, which stamps the return classes on
// the tax lines of the period and rebuilds the grid.
class RegisterReportForm : public PeriodReportForm
{
    Q_OBJECT
public:
    RegisterReportForm(ReturnSide side, const QString &title, const QString &subtitle,
                       const QString &exportName, QWidget *parent = nullptr);

    Q_INVOKABLE void DoSearch() override;
    ClassBoxes classBoxes() const;

    // Sale: B2B Local, B2B Interstate, B2C (L), B2C (S) Local, B2C (S) Interstate, Adv. Paid.
    // Purchase: B2B Local, B2B Interstate, B2C Local, B2C Interstate, URD Local (chkAdvance),
    // URD Interstate; chkB2CL is only on sale windows, chkURDC only on purchase windows.
    QCheckBox *chkB2b = nullptr;
    QCheckBox *chkB2BC = nullptr;
    QCheckBox *chkB2CL = nullptr;
    QCheckBox *chkB2CS = nullptr;
    QCheckBox *chkB2CSC = nullptr;
    QCheckBox *chkAdvance = nullptr;
    QCheckBox *chkURDC = nullptr;

protected:
    // The window's register or list for the pickers' period and the ticked classes.
    virtual SectionGrid build() const = 0;
    // After the rows are in: the self-audit lists colour their contradictions here.
    virtual void afterFill() {}

    QString templateName(TemplateKind) const override { return {}; }
    QVector<QStringList> templateCells(TemplateKind) const override { return {}; }

    ReturnSide m_side;
};

} // namespace gstreturns
