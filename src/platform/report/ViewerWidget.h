#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/report/Document.h"
#include "platform/report/PagesView.h"
#include "platform/report/Printing.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPrinter;
class QToolButton;

namespace report {

// The report viewer: the pages of a formatted report on screen, with its own buttons to
// print to any installed printer, export a PDF file, page and zoom. Print and Export come
// first by Tab; Ctrl+P prints.
class ViewerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ViewerWidget(QWidget *parent = nullptr);
    ~ViewerWidget() override;

    void setDocument(const Document &document);
    void clear();
    const Document &document() const { return m_document; }
    bool hasDocument() const { return m_hasDocument; }

    void setZoomPercent(double percent);
    void fitToWidth();
    int pageCount() const;
    int currentPage() const;
    PagesView *preview() const { return m_preview; }

    // What the Print and Export buttons do once the printer or the file is chosen (the name
    // picked in the print dialog, see printDocument); a print that does not go as asked is told.
    PrintOutcome printTo(QPrinter &printer, const QString &chosenName = QString());
    bool exportTo(const QString &path) const;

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
    void holdWhileAsking();
    void endAsking();
    PrintNotice notice() const;
    void chooseFileAndExport();
    void updatePageLabel();

    PagesView *m_preview = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_export = nullptr;
    QLabel *m_pageLabel = nullptr;
    Document m_document;
    bool m_hasDocument = false;
    bool m_keepTop = false; // until the user pages or zooms
    bool m_asking = false;  // the print system is being asked, before the chooser or after it
    QPointer<QWidget> m_focusBeforeAsking;
};

} // namespace report
