/*
 * Runs long work in short slices between turns of the event loop, and writes a PDF page by page.
 * In SlicedWork, start() runs the first slice directly; each unfinished slice arms a timer for the
 * next, and end() is the single way out for both completion and cancelling. PdfPagesFile stacks a
 * painter on a PDF writer on one of three devices: a QSaveFile, a plain QFile or the caller's own.
 * Calls go open(), writePage() per page, then finish() or cancel().
 */
#include "platform/report/PagesWork.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

namespace report {

SlicedWork::SlicedWork(QWidget *parent, Slice slice, std::function<Stand()> stand)
    : QObject(parent), m_parent(parent), m_slice(std::move(slice)), m_stand(std::move(stand))
{
    m_next = new QTimer(this);
    m_next->setSingleShot(true);
    m_next->setInterval(0);
    connect(m_next, &QTimer::timeout, this, &SlicedWork::runSlice);
}

SlicedWork::~SlicedWork()
{
    // The box is a child of the window, not of this object, so it would otherwise outlive it.
    delete m_box;
}

void SlicedWork::start()
{
    m_running = true;
    m_showBox = QDeadlineTimer(BoxAfterMs);
    // Work that fits in one slice emits finished() before start() returns, so connect to the
    // signal first.
    runSlice();
}

void SlicedWork::cancel()
{
    if (m_running)
        end(false);
}

void SlicedWork::runSlice()
{
    if (!m_running)
        return;
    if (m_slice(QDeadlineTimer(SliceMs))) {
        end(true);
        return;
    }
    const Stand stand = m_stand();
    // Checked only between slices: with slices of exactly 30 ms, the box appears after the 14th,
    // at 420 ms.
    if (!m_box && m_showBox.hasExpired() && m_parent) {
        m_box = new QDialog(m_parent->window());
        m_box->setObjectName(QStringLiteral("PagesWorkBox"));
        m_box->setWindowTitle(m_parent->window()->windowTitle());
        m_box->setWindowModality(Qt::WindowModal);
        m_text = new QLabel(m_box);
        m_text->setObjectName(QStringLiteral("lblCaption"));
        m_text->setMinimumWidth(320);
        m_bar = new QProgressBar(m_box);
        auto *cancelButton = new QPushButton(tr("Cancel"), m_box);
        cancelButton->setObjectName(QStringLiteral("cmdCancel"));
        auto *layout = new QVBoxLayout(m_box);
        layout->addWidget(m_text);
        layout->addWidget(m_bar);
        layout->addWidget(cancelButton, 0, Qt::AlignRight);
        connect(cancelButton, &QPushButton::clicked, this, &SlicedWork::cancel);
        // Closing the box (Esc, its title bar) cancels as Cancel does.
        connect(m_box, &QDialog::rejected, this, &SlicedWork::cancel);
        m_box->show();
    }
    if (m_box) {
        m_text->setText(stand.text);
        // A total of 0 gives the range 0 to 0, which QProgressBar shows as a busy bar.
        m_bar->setRange(0, stand.total);
        m_bar->setValue(stand.total > 0 ? stand.done : 0);
    }
    m_next->start();
}

void SlicedWork::end(bool done)
{
    m_running = false;
    m_next->stop();
    if (m_box) {
        m_box->disconnect(this);
        m_box->hide();
        // Not a plain delete: end() may be running inside the clicked signal of the box's own
        // button.
        m_box->deleteLater();
        m_box = nullptr;
    }
    // Emitted last, when the state is settled, so a slot may call start() again.
    emit finished(done);
}

PdfPagesFile::PdfPagesFile() = default;

PdfPagesFile::~PdfPagesFile()
{
    cancel();
}

bool PdfPagesFile::open(const QString &path, const QPageLayout &layout, const QString &title)
{
    QIODevice *device = nullptr;
    const QFileInfo target(path);
    // QSaveFile replaces its target by renaming, which would not write into a device or pipe. A
    // directory goes to QSaveFile too, whose open() refuses it.
    if (target.exists() && !target.isFile() && !target.isDir()) {
        m_device = std::make_unique<QFile>(path);
        if (!m_device->open(QIODevice::WriteOnly))
            return false;
        device = m_device.get();
    } else {
        m_save = std::make_unique<QSaveFile>(path);
        if (!m_save->open(QIODevice::WriteOnly))
            return false;
        device = m_save.get();
    }
    return open(device, layout, title);
}

bool PdfPagesFile::open(QIODevice *device, const QPageLayout &layout, const QString &title)
{
    m_out = device;
    m_writer = std::make_unique<QPdfWriter>(device);
    m_writer->setPageLayout(layout);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Lorvane"));
    m_one.pageLayout = layout;
    m_one.title = title;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        cancel();
        return false;
    }
    return true;
}

void PdfPagesFile::writePage(const Page &page)
{
    if (!m_painter)
        return;
    // begin() already opened the first page, so three pages need two newPage() calls. One failure
    // stays in m_failed until finish().
    if (m_written > 0)
        m_failed = !m_writer->newPage() || m_failed;
    m_one.pages = {page};
    m_one.renderPage(*m_painter, 0, m_writer->resolution() / 25.4);
    m_one.pages.clear();
    ++m_written;
}

bool PdfPagesFile::finish()
{
    if (!m_painter)
        return false;
    // end() stands first so that it runs even after a failed page; the painter must go before the
    // writer it draws on.
    bool written = m_painter->end() && !m_failed;
    m_painter.reset();
    m_writer.reset();
    if (m_save) {
        // The last of the buffer is written here: the commit would not tell a write it cut short.
        if (!written || !m_save->flush() || m_save->error() != QFileDevice::NoError) {
            m_save->cancelWriting();
            m_save.reset();
            return false;
        }
        written = m_save->commit();
        m_save.reset();
        return written;
    }
    if (m_device) {
        written = written && m_device->flush();
        m_device->close();
        written = written && m_device->error() == QFileDevice::NoError;
        m_device.reset();
        return written;
    }
    // The caller's device, kept open.
    auto *file = qobject_cast<QFileDevice *>(m_out);
    m_out = nullptr;
    return written && (!file || (file->flush() && file->error() == QFileDevice::NoError));
}

// Each part is checked before use, so this also serves a half-finished open() and the destructor
// after finish().
void PdfPagesFile::cancel()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_save) {
        m_save->cancelWriting();
        m_save.reset();
    }
    if (m_device) {
        m_device->close();
        m_device.reset();
    }
    m_out = nullptr;
}

} // namespace report
