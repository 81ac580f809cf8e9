#pragma once

#include "gstreturns/NotesReportForm.h"

namespace gstreturns {

// Credit and debit notes and returns to parties with a GST number (templates cdnr).
class frmGSTCDNR : public NotesReportForm
{
    Q_OBJECT
public:
    explicit frmGSTCDNR(QWidget *parent = nullptr);
    Q_INVOKABLE void SetGrid_GSTRegister() override;

protected:
    QString repeatedNumbersNote() const override;
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;
};

} // namespace gstreturns
