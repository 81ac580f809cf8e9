/*
 * Shows a printed report in a window of its own, with Print and Close above it. ViewReportFile is
 * the way in for the report named by the globals: it has LoadReportFile read the layout, attach
 * the rows and, where the layout calls for it, a picture handler, then gives the finished report
 * to the viewer. The report is kept in m_report, which each load replaces.
 */
#include "gstreturns/frmCRViewer.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/core/AppFolder.h"
#include "platform/report/ViewerWidget.h"
#include "printing/StagingTables.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

namespace gstreturns {

frmCRViewer::frmCRViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCRViewer"));
    setWindowTitle(QStringLiteral("Report"));
    CRViewer1 = new report::ViewerWidget(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    auto button = [&](const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setMinimumSize(px(1275), px(375));
        b->setStyleSheet(QStringLiteral("font: bold 11.25pt 'Calibri';"));
        return b;
    };
    cmdPrint = button(QStringLiteral("&Print"));
    cmdClose = button(QStringLiteral("&Close"));
    // The two buttons on a row of their own above the report, never over its page.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 0);
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(buttons);
    layout->addWidget(CRViewer1, 1);
    // Printing is left to the viewer's own print button; without a document the click does
    // nothing.
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (CRViewer1->hasDocument())
            CRViewer1->printButton()->click();
    });
    // Inside an MDI area the parent is the sub-window, which has to close so that its frame goes
    // with the report; standing alone, the widget closes itself.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    resize(px(15000), px(9000));
}

frmCRViewer::~frmCRViewer() = default;

void frmCRViewer::ViewReportFile(const db::Recordset &rows)
{
    // Has to come before setReport: m_report is an empty optional until the first load, and the
    // next line dereferences it.
    LoadReportFile(data::ReportFileName, rows, QStringLiteral("D"), QStringLiteral("{dao.C15}"));
    CRViewer1->setReport(*m_report);
    CRViewer1->setZoomPercent(115);
}

void frmCRViewer::LoadReportFile(const QString &fileName, const db::Recordset &rows,
                                 const QString &sectionName, const QString &pictureField)
{
    QString relative = fileName;
    // Layout names may be written with backslashes: "a\b" becomes "a/b" before it is joined to the
    // application folder.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    report::Report r(report::Layout::fromFile(platform::appPath(relative)));
    r.setDataSource(rows);
    const report::Section *section =
        sectionName.isEmpty() ? nullptr : r.layout().section(sectionName);
    // Stays false when no section is named, the layout lacks it or none of its items is the
    // picture field; the report then runs without a handler.
    bool hooked = false;
    if (section) {
        for (const report::Item &item : section->items)
            hooked = hooked ||
                     (item.isField() && item.formulaName(r.layout().tableAlias()) == pictureField);
    }
    if (hooked) {
        r.setFormatHandler(sectionName, [](report::SectionFormat &format) {
            for (const report::Item &item : format.objects()) {
                if (!item.isField() ||
                    item.formulaName(format.tableAlias()) != QLatin1String("{dao.C15}"))
                    continue;
                const QString file = format.value(item).toString();
                // A row without a picture name is passed over, as is one whose file doesn't exist,
                // so neither sets a picture.
                if (file.isEmpty())
                    continue;
                const QString path = QDir::isAbsolutePath(file) ? file : platform::appPath(file);
                if (QFileInfo::exists(path))
                    format.setFormattedPicture(QStringLiteral("picCake"), QImage(path));
            }
        });
    }
    // The handler captures nothing, so it stays valid after this move; section points into the old
    // report's layout and mustn't be used from here on.
    m_report.emplace(std::move(r));
}

void frmCRViewer::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through the Close button, so both close the window the same way.
    if (event->key() == Qt::Key_Escape) {
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace gstreturns
