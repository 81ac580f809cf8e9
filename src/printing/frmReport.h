#pragma once

#include "platform/report/Report.h"
#include "platform/report/ViewerWidget.h"

#include <QHash>
#include <QImage>
#include <QWidget>

// The barcode tags and stickers of one order ("Report\Catalogue.rpt" over the staging table
// Cake of the report scratch database, as the fill read them back and ShowTagReport hands them
// over), each with the order's barcode picture. Loaded again by ShowTagReport when it is already
// open, so it always shows the tags filled last.
class frmReport : public QWidget
{
    Q_OBJECT
public:
    explicit frmReport(QWidget *parent = nullptr);
    ~frmReport() override;

    // Reports its own failures (its boxes) and shows an empty viewer then.
    void Form_Load();
    void Form_Unload();

    const report::Document &document() const { return CRViewer1->document(); }

    report::ViewerWidget *CRViewer1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Esc closes the preview.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void sect_Format(report::SectionFormat &section);
    QImage picture(const QString &relativePath);

    QHash<QString, QImage> m_pictures; // the files read during one load
};
