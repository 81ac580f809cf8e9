#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/report/Document.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QDialog;
class QFile;
class QIODevice;
class QLabel;
class QPainter;
class QPdfWriter;
class QProgressBar;
class QPushButton;
class QSaveFile;
class QTimer;
class QWidget;

namespace report {

// Work on a report's pages done a slice at a time on this thread, the program answering
// between the slices: the first slice at once (a short report is done before anything shows),
// then one after another from the event loop. Once the work has gone on for a moment a box over
// the window says how far it has come, with Cancel.
class SlicedWork : public QObject
{
    Q_OBJECT
public:
    // About a slice's work; true once all is done.
    using Slice = std::function<bool(const QDeadlineTimer &deadline)>;
    // The box's text and its bar: done of total, a total of 0 when not known yet.
    struct Stand
    {
        QString text;
        int done = 0;
        int total = 0;
    };

    SlicedWork(QWidget *parent, Slice slice, std::function<Stand()> stand);
    ~SlicedWork() override;

    // How long one slice works, and how long the work goes on before its box shows.
    static constexpr int SliceMs = 30;
    static constexpr int BoxAfterMs = 400;

    void start();
    void cancel();
    bool isRunning() const { return m_running; }
    // The box while it shows (its Cancel button is named "cmdCancel").
    QDialog *box() const { return m_box; }

signals:
    // Once, when the work is done (true) or cancelled (false).
    void finished(bool done);

private:
    void runSlice();
    void end(bool done);

    QPointer<QWidget> m_parent;
    Slice m_slice;
    std::function<Stand()> m_stand;
    QTimer *m_next = nullptr;
    QDeadlineTimer m_showBox;
    QDialog *m_box = nullptr;
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_running = false;
};

// A PDF file written a page at a time: the file takes its name only once whole, and a file of
// that name before stays as it was when it is not (a device or a pipe named is written as it
// is, every write checked).
class PdfPagesFile
{
public:
    PdfPagesFile();
    ~PdfPagesFile();
    PdfPagesFile(const PdfPagesFile &) = delete;
    PdfPagesFile &operator=(const PdfPagesFile &) = delete;

    bool open(const QString &path, const QPageLayout &layout, const QString &title);
    // The same onto a device opened by the caller (a print file of its own), which it keeps:
    // finish() writes out what is buffered, cancel() leaves the device as it is.
    bool open(QIODevice *device, const QPageLayout &layout, const QString &title);
    void writePage(const Page &page);
    // False when the file could not be written whole.
    bool finish();
    // Nothing is left behind.
    void cancel();

private:
    std::unique_ptr<QSaveFile> m_save;
    std::unique_ptr<QFile> m_device;
    QIODevice *m_out = nullptr; // the device written, ours or the caller's
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    Document m_one; // the page being drawn, with the report's paper
    int m_written = 0;
    bool m_failed = false;
};

} // namespace report
