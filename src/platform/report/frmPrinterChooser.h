#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/report/Printing.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ui {
class EntryForm;
}

namespace report {

// The printer a preview prints on, chosen from what the print system answered before it opened
// (it asks the print system nothing itself): a printer and its paper, or a PDF file (Print to
// File), the copies and the pages. Enter moves from field to field and at last presses Print;
// Esc cancels.
class frmPrinterChooser : public QDialog
{
    Q_OBJECT

public:
    frmPrinterChooser(const PrintersOffered &offered, const Document &document,
                      QWidget *parent = nullptr);
    // The same for a document known by its paper, title and count of pages (a long report's,
    // whose pages are laid out only as they are printed).
    frmPrinterChooser(const PrintersOffered &offered, const QPageLayout &layout,
                      const QString &title, int pageCount, QWidget *parent = nullptr);
    ~frmPrinterChooser() override;

    // What the clerk chose, once Print was pressed.
    PrintChoice choice() const;

    // The last entry of the printers' list.
    static QString printToFileCaption() { return QStringLiteral("Print to File (PDF)"); }

    QComboBox *cboPrinter;
    QLineEdit *txtFileName;
    QPushButton *cmdBrowse;
    QComboBox *cboPaper;
    QSpinBox *txtCopies;
    QSpinBox *txtFromPage;
    QSpinBox *txtToPage;
    QPushButton *cmdPrint;
    QPushButton *cmdCancel;

    void cmdPrint_Click();
    void cmdBrowse_Click();
    void cboPrinter_Change();

private:
    void buildWindow();
    void Form_Load();
    bool toFile() const;

    PrintersOffered m_offered;
    QString m_documentPaper;
    QString m_documentTitle;
    int m_pageCount = 1;
    ui::EntryForm *m_form = nullptr;
};

} // namespace report
