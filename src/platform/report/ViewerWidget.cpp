#include "platform/report/ViewerWidget.h"

#include "platform/core/AppFolder.h"
#include "platform/report/PagesWork.h"
#include "platform/report/frmPrinterChooser.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {
bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride || type == QEvent::Shortcut;
}

QToolButton *toolButton(QWidget *parent, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

// The pages the preview shows: the document's, or the report's as far as it is formatted.
class ViewerWidget::Pages : public PageSource
{
public:
    explicit Pages(ViewerWidget *viewer) : m_viewer(viewer) {}
    int pageCount() const override { return m_viewer->pagesReady(); }
    QSizeF paperSizeMm() const override
    {
        return m_viewer->m_document.pageLayout.fullRect(QPageLayout::Millimeter).size();
    }
    void renderPage(QPainter &painter, int index, double dotsPerMm) override
    {
        if (!m_viewer->m_paged || m_viewer->m_whole) {
            m_viewer->m_document.renderPage(painter, index, dotsPerMm);
            return;
        }
        m_one.pageLayout = m_viewer->m_document.pageLayout;
        m_one.pages = {m_viewer->m_paged->page(index)};
        m_one.renderPage(painter, 0, dotsPerMm);
        m_one.pages.clear();
    }

private:
    ViewerWidget *m_viewer;
    Document m_one;
};

ViewerWidget::ViewerWidget(QWidget *parent) : QWidget(parent)
{
    // The pages are drawn from the document itself: showing them asks the print system nothing.
    m_preview = new PagesView(this);
    m_pages = std::make_unique<Pages>(this);
    m_preview->setSource(m_pages.get());
    // A report is formatted a slice at a time from the event loop, the window answering.
    m_slices = new QTimer(this);
    m_slices->setSingleShot(true);
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &ViewerWidget::formatSlice);
    connect(m_preview, &PagesView::previewChanged, this, &ViewerWidget::updatePageLabel);

    m_print = toolButton(this, tr("Print"), tr("Print the report (Ctrl+P)"));
    m_export = toolButton(this, tr("Export"), tr("Export the report to a PDF file"));
    // Print and Export are worked by keys too: Tab reaches them, in that order before the
    // pages, Enter or Space presses them, and Ctrl+P prints from anywhere in the preview.
    for (QToolButton *b : {m_print, m_export}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->installEventFilter(this);
    }
    setTabOrder(m_print, m_export);
    setTabOrder(m_export, m_preview);
    auto *printKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    printKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(printKey, &QShortcut::activated, this, [this] {
        if (m_print->isEnabled())
            m_print->click();
    });
    auto *first = toolButton(this, QStringLiteral("|<"), tr("First page"));
    auto *previous = toolButton(this, QStringLiteral("<"), tr("Previous page"));
    auto *next = toolButton(this, QStringLiteral(">"), tr("Next page"));
    auto *last = toolButton(this, QStringLiteral(">|"), tr("Last page"));
    auto *zoomOut = toolButton(this, QStringLiteral("-"), tr("Zoom out"));
    auto *zoomIn = toolButton(this, QStringLiteral("+"), tr("Zoom in"));
    auto *width = toolButton(this, tr("Page width"), tr("Fit the page width"));
    auto *whole = toolButton(this, tr("Whole page"), tr("Show the whole page"));
    m_pageLabel = new QLabel(this);

    connect(m_print, &QToolButton::clicked, this, &ViewerWidget::printWhenFormatted);
    connect(m_export, &QToolButton::clicked, this, &ViewerWidget::chooseFileAndExport);
    connect(first, &QToolButton::clicked, this, [this] { m_preview->setCurrentPage(1); });
    // Once the user moves about the report, its window's resizing no longer scrolls it.
    for (QToolButton *b : {first, previous, next, last, zoomOut, zoomIn, width, whole})
        connect(b, &QToolButton::clicked, this, [this] { m_keepTop = false; });
    connect(previous, &QToolButton::clicked, this,
            [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    connect(next, &QToolButton::clicked, this,
            [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    connect(last, &QToolButton::clicked, this,
            [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
    connect(zoomOut, &QToolButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(zoomIn, &QToolButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(width, &QToolButton::clicked, m_preview, &PagesView::fitToWidth);
    connect(whole, &QToolButton::clicked, m_preview, &PagesView::fitInView);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    for (QWidget *w : {static_cast<QWidget *>(m_print), static_cast<QWidget *>(m_export)})
        bar->addWidget(w);
    bar->addSpacing(12);
    for (QWidget *w : {first, previous})
        bar->addWidget(w);
    bar->addWidget(m_pageLabel);
    for (QWidget *w : {next, last})
        bar->addWidget(w);
    bar->addSpacing(12);
    for (QWidget *w : {zoomOut, zoomIn, width, whole})
        bar->addWidget(w);
    bar->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);
    clear();
}

ViewerWidget::~ViewerWidget()
{
    // The work's box and file go before the pages they read.
    delete m_work;
    m_preview->setSource(nullptr);
}

void ViewerWidget::setDocument(const Document &document)
{
    if (m_work)
        m_work->cancel();
    m_slices->stop();
    m_paged.reset();
    m_document = document;
    m_whole = true;
    m_hasDocument = true;
    m_print->setEnabled(!m_document.isEmpty() && !m_asking);
    m_export->setEnabled(!m_document.isEmpty());
    m_preview->updatePreview();
    m_preview->setCurrentPage(1);
    showTopOfPage();
    updatePageLabel();
}

void ViewerWidget::setReport(const Report &report, const QString &title)
{
    if (m_work)
        m_work->cancel();
    m_slices->stop();
    auto paged = std::make_unique<PagedReport>(report); // a layout its rows do not fit throws
    if (!title.isEmpty())
        paged->setTitle(title);
    m_paged = std::move(paged);
    m_document = Document();
    m_document.pageLayout = m_paged->pageLayout();
    m_document.title = m_paged->title();
    m_whole = false;
    m_hasDocument = true;
    // The first page whole at once, then as much as a slice formats: a short report is done.
    const QDeadlineTimer slice(SlicedWork::SliceMs);
    m_paged->formatPages(1, QDeadlineTimer(QDeadlineTimer::Forever));
    m_paged->formatUntil(slice);
    m_print->setEnabled(pagesReady() > 0 && !m_asking);
    m_export->setEnabled(pagesReady() > 0);
    m_preview->updatePreview();
    m_preview->setCurrentPage(1);
    showTopOfPage();
    updatePageLabel();
    if (isFormatting())
        m_slices->start();
}

void ViewerWidget::clear()
{
    if (m_work)
        m_work->cancel();
    m_slices->stop();
    m_paged.reset();
    m_document = Document();
    m_whole = false;
    m_hasDocument = false;
    m_print->setEnabled(false);
    m_export->setEnabled(false);
    m_preview->updatePreview();
    updatePageLabel();
}

const Document &ViewerWidget::document() const
{
    ensureWholeDocument();
    return m_document;
}

void ViewerWidget::ensureWholeDocument() const
{
    if (m_whole || !m_paged)
        return;
    m_document = m_paged->document();
    m_whole = true;
}

bool ViewerWidget::isFormatting() const
{
    return m_paged && !m_paged->isFinished();
}

int ViewerWidget::pagesReady() const
{
    return m_paged && !m_whole ? m_paged->pageCount() : m_document.pageCount();
}

Page ViewerWidget::pageAt(int index) const
{
    return m_paged && !m_whole ? m_paged->page(index) : m_document.pages.value(index);
}

QString ViewerWidget::titleShown() const
{
    return m_document.title;
}

void ViewerWidget::formatSlice()
{
    if (!m_paged)
        return;
    m_paged->formatUntil(QDeadlineTimer(SlicedWork::SliceMs));
    m_preview->addPages();
    if (m_paged->isFinished())
        m_preview->repaintPages(); // the count of pages filled in
    else
        m_slices->start();
    updatePageLabel();
}

bool ViewerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (m_asking && isKeyEvent(event->type())) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == window())
            return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == m_print || watched == m_export)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            static_cast<QToolButton *>(watched)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ViewerWidget::setZoomPercent(double percent)
{
    m_preview->setZoomFactor(percent / 100.0);
    showTopOfPage();
}

void ViewerWidget::fitToWidth()
{
    m_preview->fitToWidth();
    showTopOfPage();
}

void ViewerWidget::showTopOfPage()
{
    // The preview centres the current page, which at a reading zoom scrolls past its
    // header: a report opens at the top of its first page, and stays there while its window
    // takes its size.
    m_keepTop = true;
    scrollToTopOfPage();
}

void ViewerWidget::scrollToTopOfPage()
{
    QScrollBar *bar = m_preview->view()->verticalScrollBar();
    bar->setValue(bar->minimum());
}

void ViewerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_keepTop)
        QTimer::singleShot(0, this, [this] {
            if (m_keepTop)
                scrollToTopOfPage();
        });
}

int ViewerWidget::pageCount() const
{
    return m_preview->pageCount();
}

int ViewerWidget::currentPage() const
{
    return m_preview->currentPage();
}

PrintNotice ViewerWidget::notice() const
{
    // The report as the clerk knows it: its title, or its layout file's name without ".rpt".
    const QString name = QFileInfo(titleShown()).completeBaseName();
    return {name.isEmpty() ? tr("report") : tr("report \"%1\"").arg(name), false,
            tr("Print it again from the preview, on this printer once it is ready or on another.")};
}

PrintOutcome ViewerWidget::printTo(QPrinter &printer, const QString &chosenName)
{
    ensureWholeDocument();
    return printDocument(m_document, notice(), printer, chosenName, this);
}

bool ViewerWidget::exportTo(const QString &path) const
{
    if (!m_paged || m_whole)
        return m_document.exportPdf(path);
    // A page at a time: the whole document is never held.
    m_paged->formatUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    PdfPagesFile file;
    if (!file.open(path, m_document.pageLayout, titleShown()))
        return false;
    for (int p = 0; p < m_paged->pageCount(); ++p)
        file.writePage(m_paged->page(p));
    return file.finish();
}

void ViewerWidget::exportInSlices(const QString &path)
{
    if (m_work || pagesReady() == 0)
        return;
    const auto tellNotWritten = [this, path] {
        ui::message(tr("The file \"%1\" could not be written.").arg(QDir::toNativeSeparators(path)),
                    ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
    };
    auto file = std::make_shared<PdfPagesFile>();
    if (!file->open(path, m_document.pageLayout, titleShown())) {
        tellNotWritten();
        return;
    }
    // The count of pages each page shows is known once the report is formatted to its end:
    // the pages are written after.
    auto written = std::make_shared<int>(0);
    const auto slice = [this, file, written](const QDeadlineTimer &deadline) {
        while (!deadline.hasExpired()) {
            if (isFormatting())
                m_paged->formatUntil(deadline);
            else if (*written < pagesReady())
                file->writePage(pageAt((*written)++));
            else
                return true;
        }
        return false;
    };
    const auto stand = [this, written]() -> SlicedWork::Stand {
        if (isFormatting())
            return {tr("Formatting the report: page %1 ...").arg(pagesReady()), 0, 0};
        return {tr("Exporting page %1 of %2").arg(*written + 1).arg(pagesReady()), *written,
                pagesReady()};
    };
    m_work = new SlicedWork(this, slice, stand);
    connect(m_work, &SlicedWork::finished, this, [this, file, tellNotWritten](bool done) {
        m_work->deleteLater();
        m_work = nullptr;
        if (!done) {
            file->cancel(); // no file is left
            return;
        }
        if (!file->finish())
            tellNotWritten();
    });
    m_work->start();
}

void ViewerWidget::printWhenFormatted()
{
    if (m_work || m_asking || pagesReady() == 0)
        return;
    if (!isFormatting()) {
        choosePrinterAndPrint();
        return;
    }
    // The chooser offers the pages by their count: the report is formatted to its end first, a
    // slice at a time, the window answering, with Cancel.
    const auto slice = [this](const QDeadlineTimer &deadline) {
        if (isFormatting())
            m_paged->formatUntil(deadline);
        return !isFormatting();
    };
    const auto stand = [this]() -> SlicedWork::Stand {
        return {tr("Formatting the report: page %1 ...").arg(pagesReady()), 0, 0};
    };
    m_work = new SlicedWork(this, slice, stand);
    connect(m_work, &SlicedWork::finished, this, [this](bool done) {
        m_work->deleteLater();
        m_work = nullptr;
        if (done)
            choosePrinterAndPrint();
    });
    m_work->start();
}

void ViewerWidget::printInSlices(const PrintChoice &choice)
{
    if (m_work || pagesReady() == 0)
        return;
    // The pages chosen are laid out and written to the print's file a slice at a time, the
    // window answering, with a box and Cancel once it takes long: the whole document is never
    // held, and Cancel leaves no file and sends nothing.
    auto print =
        std::make_shared<ChosenPrint>(choice, m_document.pageLayout, titleShown(), pagesReady());
    const bool opened = print->open();
    auto next = std::make_shared<int>(print->firstPage());
    // The first page is written whatever the time: a one-page bill is done in the first slice.
    const auto slice = [this, print, next, opened](const QDeadlineTimer &deadline) {
        while (opened && *next <= print->lastPage()) {
            if (*next > print->firstPage() && deadline.hasExpired())
                return false;
            print->writePage(pageAt((*next)++ - 1));
        }
        return true;
    };
    const auto stand = [this, print, next]() -> SlicedWork::Stand {
        const int done = *next - print->firstPage();
        const int total = print->lastPage() - print->firstPage() + 1;
        return {(print->toFile() ? tr("Writing page %1 of %2 to the file")
                                 : tr("Preparing page %1 of %2 for the printer"))
                    .arg(done + 1)
                    .arg(total),
                done, total};
    };
    // Print waits from here until the print is over: written, then sent and told.
    holdWhileAsking();
    m_work = new SlicedWork(this, slice, stand);
    connect(m_work, &SlicedWork::finished, this, [this, print](bool done) {
        m_work->deleteLater();
        m_work = nullptr;
        if (!done) {
            print->cancel();
            endAsking();
            return;
        }
        // A print file is sent off this thread, each answer within the limit, the clerk's time
        // in the chooser counted against none; what came of it is told even when the preview
        // has closed meanwhile.
        const QPointer<ViewerWidget> viewer(this);
        print->finish(qApp, notice(), this,
                      [viewer] {
                          if (viewer)
                              viewer->endAsking();
                      },
                      {});
    });
    m_work->start();
}

void ViewerWidget::updatePageLabel()
{
    const int count = m_hasDocument ? m_preview->pageCount() : 0;
    m_pageLabel->setText(count == 0 ? QString()
                         : isFormatting()
                             ? tr("Page %1 of %2 ...").arg(m_preview->currentPage()).arg(count)
                             : tr("Page %1 of %2").arg(m_preview->currentPage()).arg(count));
}

void ViewerWidget::holdWhileAsking()
{
    // Meanwhile the pages still paint, Print waits, and keys typed into the preview go nowhere,
    // so that none of them answers what comes next unseen.
    m_asking = true;
    m_focusBeforeAsking = QApplication::focusWidget();
    QCoreApplication::instance()->installEventFilter(this);
    m_print->setEnabled(false);
}

void ViewerWidget::endAsking()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_asking = false;
    m_print->setEnabled(pagesReady() > 0);
    // The keyboard back where it was: the disabled Print handed it on.
    const QPointer<QWidget> focus = m_focusBeforeAsking;
    if (focus && focus->isEnabled() && focus->window() == window())
        focus->setFocus();
}

void ViewerWidget::choosePrinterAndPrint()
{
    if (pagesReady() == 0 || m_asking)
        return;
    // The printers, the default and their paper are asked first, off this thread and within
    // the print limit: the chooser asks the print system nothing itself.
    holdWhileAsking();
    askPrinters(this, [this](const PrintersOffered &offered) {
        endAsking();
        if (!offered.answered) {
            tellPrintSystemSilent(notice(), this);
            return;
        }
        openPrintDialog(offered);
    });
}

void ViewerWidget::openPrintDialog(const PrintersOffered &offered)
{
    if (pagesReady() == 0 || isFormatting())
        return;
    PrintChoice choice;
    {
        frmPrinterChooser chooser(offered, m_document.pageLayout, titleShown(), pagesReady(), this);
        if (chooser.exec() != QDialog::Accepted)
            return;
        choice = chooser.choice();
    }
    printInSlices(choice);
}

void ViewerWidget::chooseFileAndExport()
{
    if (pagesReady() == 0 || m_work)
        return;
    const QString name = QFileInfo(titleShown()).completeBaseName();
    const QString start = platform::appPath(QStringLiteral("PDFs/") +
                                            (name.isEmpty() ? QStringLiteral("Report") : name) +
                                            QStringLiteral(".pdf"));
    QString path = ui::saveFile(tr("Export"), start, tr("PDF files (*.pdf)"), this);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    exportInSlices(path);
}

} // namespace report
