#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/report/Document.h"
#include "platform/report/PagesView.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPrinter;
class QTimer;
class QToolButton;

namespace report {

class SlicedWork;

// The report viewer: the pages of a formatted report on screen, with its own buttons to
// print to any installed printer, export a PDF file, page and zoom. Print and Export come
// first by Tab; Ctrl+P prints.
class ViewerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ViewerWidget(QWidget *parent = nullptr);
    ~ViewerWidget() override;

    // A document formatted whole.
    void setDocument(const Document &document);
    // A report formatted here a slice at a time: its first page shows at once, the others as
    // they are formatted, while the window answers; `title` names its print job and file.
    void setReport(const Report &report, const QString &title = QString());
    void clear();
    // The whole document (what is left of a report formatted at once: a short one, a test).
    const Document &document() const;
    bool hasDocument() const { return m_hasDocument; }
    // The report shown is still being formatted.
    bool isFormatting() const;
    // The work of a long Print or Export while it goes on (its box, Cancel).
    SlicedWork *work() const { return m_work; }

    void setZoomPercent(double percent);
    void fitToWidth();
    int pageCount() const;
    int currentPage() const;
    PagesView *preview() const { return m_preview; }

    // What the Print and Export buttons do once the printer or the file is chosen (the name
    // picked in the print dialog, see printDocument); a print that does not go as asked is told.
    PrintOutcome printTo(QPrinter &printer, const QString &chosenName = QString());
    bool exportTo(const QString &path) const;
    // Export in slices, the window answering meanwhile, with a box and Cancel once it takes
    // long (Cancel leaves no file); what it could not write is told.
    void exportInSlices(const QString &path);

    QToolButton *printButton() const { return m_print; }
    QToolButton *exportButton() const { return m_export; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTopOfPage();
    void scrollToTopOfPage();
    void choosePrinterAndPrint();
    void openPrintDialog(const PrintersOffered &offered);
    void printInSlices(const PrintChoice &choice);
    void holdWhileAsking();
    void endAsking();
    PrintNotice notice() const;
    void chooseFileAndExport();
    void updatePageLabel();
    void printWhenFormatted();
    void formatSlice();
    int pagesReady() const;
    Page pageAt(int index) const;
    QString titleShown() const;
    void ensureWholeDocument() const;
    class Pages;

    PagesView *m_preview = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_export = nullptr;
    QLabel *m_pageLabel = nullptr;
    mutable Document m_document;
    mutable bool m_whole = false; // m_document holds every page
    std::unique_ptr<PagedReport> m_paged;
    std::unique_ptr<Pages> m_pages;
    QTimer *m_slices = nullptr;
    SlicedWork *m_work = nullptr;
    bool m_hasDocument = false;
    bool m_keepTop = false; // until the user pages or zooms
    bool m_asking = false;  // the print system is being asked, before the chooser or after it
    QPointer<QWidget> m_focusBeforeAsking;
};

} // namespace report
