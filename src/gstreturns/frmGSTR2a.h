#pragma once

#include "gstreturns/Gstr2ReportForm.h"

namespace gstreturns {

// GSTR-2 imports: a row per tax line of a purchase of an import type.
class frmGSTR2a : public Gstr2ReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR2a(QWidget *parent = nullptr);

protected:
    QVector<GridColumn> columns() const override { return gstr2ImportColumns(); }
    QStringList totalCaptions() const override { return gstr2ImportTotalCaptions(); }
    SectionResult query() override;
};

} // namespace gstreturns
