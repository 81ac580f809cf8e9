/*
 * Shows a tag report whose picture is chosen row by row. Form_Load reads the layout, binds the
 * handed-over rows and registers sect_Format as the handler for one section; the handler sets the
 * picture from a cache of images. Closing the window empties the viewer and the cache, then closes
 * the report database.
 */
#include "printing/frmReport.h"

#include "data/Databases.h"
#include "platform/core/AppFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowShape.h"
#include "printing/ReportViewer.h"
#include "printing/WindowHelpers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
const QString LayoutFile = QStringLiteral("Report/Catalogue.rpt");
// This and the two object names must match the names inside the layout file, or the handler finds
// nothing to act on.
const QString WatchedSection = QStringLiteral("Section5");
const QString FileNameObject = QStringLiteral("adoFileName");
const QString PictureObject = QStringLiteral("picCake");
const QString DefaultPicture = QStringLiteral("Bar/ck99.gif");
} // namespace

frmReport::frmReport(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    ui::setWindowShape(this, {ui::Placement::Maximised, ui::Frame::Titled, true, true});
    setWindowTitle(QStringLiteral("Catalogue"));
    setAttribute(Qt::WA_DeleteOnClose);
    CRViewer1 = new report::ViewerWidget(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer1);
    resize(504, 305); // 7560 x 4575 twips
}

frmReport::~frmReport() = default;

void frmReport::Form_Load()
{
    CRViewer1->clear();
    // Dropping the cache makes each load read the picture files afresh.
    m_pictures.clear();
    // Tested only after the layout has been read, so a layout that fails with db::DbError is
    // reported even without a connection.
    const bool connected = data::OpenReportDatabase(); // shows its own message
    const printing::WaitCursor wait;
    try {
        report::Report r(report::Layout::fromFile(platform::appPath(LayoutFile)));
        if (!connected)
            return; // nothing to bind: the viewer stays empty
        // The rows its opener staged and read back, never Cake as it stands now.
        r.setDataSource(printing::rowsHandedOver());
        // Registered before the report goes to the viewer. The handler uses this window's cache,
        // so it must not be called once the window is gone.
        r.setFormatHandler(WatchedSection, [this](report::SectionFormat &f) { sect_Format(f); });
        CRViewer1->setReport(r);
        CRViewer1->fitToWidth();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), false, this);
    }
}

// Reads a file at its first use and keeps it under its relative path. A file that cannot be read
// gives a null QImage, which is cached too and not tried again until the cache is cleared.
QImage frmReport::picture(const QString &relativePath)
{
    auto it = m_pictures.find(relativePath);
    if (it == m_pictures.end())
        it = m_pictures.insert(relativePath, QImage(platform::appPath(relativePath)));
    return *it;
}

void frmReport::sect_Format(report::SectionFormat &f)
{
    // First the default, then the row's own, so no tag keeps the picture of the one before.
    f.setFormattedPicture(PictureObject, picture(DefaultPicture));
    const report::Item *name = f.section().object(FileNameObject);
    // Without a field of that name in the section, the default picture stays.
    if (!name || !name->isField())
        return;
    const QString file = db::variantText(f.value(*name));
    // A row without a file name keeps the default as well.
    if (file.isEmpty())
        return;
    // A missing or unreadable file shows no picture rather than another order's.
    const bool plain = !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'));
    // Only bare names are looked up: "a.gif" becomes "Bar/a.gif", while "x/a.gif" gives a null
    // image.
    f.setFormattedPicture(PictureObject, plain ? picture(QStringLiteral("Bar/") + file) : QImage());
}

void frmReport::Form_Unload()
{
    CRViewer1->clear();
    m_pictures.clear();
    data::CloseReportDatabase();
}

void frmReport::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui::closeWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmReport::closeEvent(QCloseEvent *event)
{
    // Unloads while the window still exists; WA_DeleteOnClose deletes it only after the close is
    // accepted.
    Form_Unload();
    QWidget::closeEvent(event);
}
