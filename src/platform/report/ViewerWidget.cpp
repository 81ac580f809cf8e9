#include "platform/report/ViewerWidget.h"

#include "platform/core/AppFolder.h"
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

ViewerWidget::ViewerWidget(QWidget *parent) : QWidget(parent)
{
    // The pages are drawn from the document itself: showing them asks the print system nothing.
    m_preview = new PagesView(this);
    m_preview->setDocument(&m_document);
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

    connect(m_print, &QToolButton::clicked, this, &ViewerWidget::choosePrinterAndPrint);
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

ViewerWidget::~ViewerWidget() = default;

void ViewerWidget::setDocument(const Document &document)
{
    m_document = document;
    m_hasDocument = true;
    m_print->setEnabled(!m_document.isEmpty() && !m_asking);
    m_export->setEnabled(!m_document.isEmpty());
    m_preview->updatePreview();
    m_preview->setCurrentPage(1);
    showTopOfPage();
    updatePageLabel();
}

void ViewerWidget::clear()
{
    m_document = Document();
    m_hasDocument = false;
    m_print->setEnabled(false);
    m_export->setEnabled(false);
    m_preview->updatePreview();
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
    const QString name = QFileInfo(m_document.title).completeBaseName();
    return {name.isEmpty() ? tr("report") : tr("report \"%1\"").arg(name), false,
            tr("Print it again from the preview, on this printer once it is ready or on another.")};
}

PrintOutcome ViewerWidget::printTo(QPrinter &printer, const QString &chosenName)
{
    return printDocument(m_document, notice(), printer, chosenName, this);
}

bool ViewerWidget::exportTo(const QString &path) const
{
    return m_document.exportPdf(path);
}

void ViewerWidget::updatePageLabel()
{
    const int count = m_hasDocument ? m_preview->pageCount() : 0;
    m_pageLabel->setText(count > 0 ? tr("Page %1 of %2").arg(m_preview->currentPage()).arg(count)
                                   : QString());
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
    m_print->setEnabled(!m_document.isEmpty());
    // The keyboard back where it was: the disabled Print handed it on.
    const QPointer<QWidget> focus = m_focusBeforeAsking;
    if (focus && focus->isEnabled() && focus->window() == window())
        focus->setFocus();
}

void ViewerWidget::choosePrinterAndPrint()
{
    if (m_document.isEmpty() || m_asking)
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
    if (m_document.isEmpty())
        return;
    PrintChoice choice;
    {
        frmPrinterChooser chooser(offered, m_document, this);
        if (chooser.exec() != QDialog::Accepted)
            return;
        choice = chooser.choice();
    }
    if (choice.printer.isEmpty()) {
        printChosen(this, m_document, notice(), choice, this, {}, [](PrintOutcome) {});
        return;
    }
    // The print is sent off this thread within a limit of its own, the clerk's time in the
    // chooser counted against neither; what came of it is told even when the preview has closed
    // meanwhile.
    holdWhileAsking();
    const QPointer<ViewerWidget> viewer(this);
    printChosen(
        qApp, m_document, notice(), choice, this,
        [viewer] {
            if (viewer)
                viewer->endAsking();
        },
        [](PrintOutcome) {});
}

void ViewerWidget::chooseFileAndExport()
{
    if (m_document.isEmpty())
        return;
    const QString name = QFileInfo(m_document.title).completeBaseName();
    const QString start = platform::appPath(QStringLiteral("PDFs/") +
                                            (name.isEmpty() ? QStringLiteral("Report") : name) +
                                            QStringLiteral(".pdf"));
    QString path = ui::saveFile(tr("Export"), start, tr("PDF files (*.pdf)"), this);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (!exportTo(path))
        ui::message(tr("The file \"%1\" could not be written.").arg(QDir::toNativeSeparators(path)),
                    ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
}

} // namespace report
