/*
 * Shows the choices for one print job and turns them into a PrintChoice. The constructor creates
 * the widgets, registers them with the entry form, connects the signals and only then fills in the
 * starting values. The data behind the current item of cboPrinter decides the mode: a printer's
 * name, or empty for a PDF file. toFile() reads it, and the enabling of fields, the checks on
 * Print and the result all follow from it. choice() reads the widgets directly, so it belongs
 * after Print has accepted the dialog.
 */
#include "platform/report/frmPrinterChooser.h"

#include "platform/core/AppFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report {

// Takes only the layout, title and page count out of the document; the dialog keeps no reference
// to it.
frmPrinterChooser::frmPrinterChooser(const PrintersOffered &offered, const Document &document,
                                     QWidget *parent)
    : frmPrinterChooser(offered, document.pageLayout, document.title, document.pageCount(), parent)
{}

// The page count is held at 1 or more, because it is the upper limit of both page boxes: a
// document of 0 pages still gives them the range 1 to 1.
frmPrinterChooser::frmPrinterChooser(const PrintersOffered &offered, const QPageLayout &layout,
                                     const QString &title, int pageCount, QWidget *parent)
    : QDialog(parent), m_offered(offered), m_documentPaper(layout.pageSize().key()),
      m_documentTitle(title), m_pageCount(std::max(1, pageCount))
{
    setObjectName(QStringLiteral("frmPrinterChooser"));
    setWindowTitle(QStringLiteral("Print"));
    // Must come first: the form and the connections below use the widgets it creates.
    buildWindow();
    m_form = new ui::EntryForm(this);
    m_form->addField(cboPrinter);
    m_form->addTextBox(txtFileName);
    // The casts give the list a single element type; a combo box and spin boxes side by side would
    // not let the compiler deduce one.
    for (QWidget *field : {static_cast<QWidget *>(cboPaper), static_cast<QWidget *>(txtCopies),
                           static_cast<QWidget *>(txtFromPage), static_cast<QWidget *>(txtToPage)})
        m_form->addField(field);
    m_form->addField(cmdPrint);
    m_form->addField(cmdCancel);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, [this] { cboPrinter_Change(); });
    Form_Load();
}

// Releases the form while its fields still exist; the child widgets are deleted only afterwards,
// by the base class destructor.
frmPrinterChooser::~frmPrinterChooser()
{
    if (m_form)
        m_form->release();
}

void frmPrinterChooser::buildWindow()
{
    cboPrinter = new QComboBox;
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setMinimumContentsLength(28);
    cboPrinter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txtFileName = new QLineEdit;
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setMinimumWidth(320);
    cmdBrowse = new QPushButton(QStringLiteral("..."));
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setToolTip(QStringLiteral("Choose the PDF file"));
    // Reached by the mouse only: Enter in the file name goes on to the paper.
    cmdBrowse->setFocusPolicy(Qt::NoFocus);
    cmdBrowse->setAutoDefault(false);
    cboPaper = new QComboBox;
    cboPaper->setObjectName(QStringLiteral("cboPaper"));
    cboPaper->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each box keeps its own value within 1 and the limit, but the two page boxes know nothing of
    // each other, so their order is checked when Print is pressed.
    const auto spin = [](const char *name, int most) {
        auto *box = new QSpinBox;
        box->setObjectName(QLatin1String(name));
        box->setRange(1, most);
        box->setAccelerated(true);
        return box;
    };
    txtCopies = spin("txtCopies", 999);
    txtFromPage = spin("txtFromPage", m_pageCount);
    txtToPage = spin("txtToPage", m_pageCount);
    cmdPrint = new QPushButton(QStringLiteral("&Print"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    // The buddy makes the marked letter work as a shortcut: Alt+R in "P&rinter :" moves to
    // cboPrinter.
    const auto caption = [](const QString &text, const char *name, QWidget *buddy) {
        auto *label = new QLabel(text);
        label->setObjectName(QLatin1String(name));
        label->setBuddy(buddy);
        return label;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("P&rinter :"), "lblPrinter", cboPrinter), 0, 0);
    grid->addWidget(cboPrinter, 0, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("&File Name :"), "lblFileName", txtFileName), 1, 0);
    grid->addWidget(txtFileName, 1, 1, 1, 3);
    grid->addWidget(cmdBrowse, 1, 4);
    grid->addWidget(caption(QStringLiteral("P&aper :"), "lblPaper", cboPaper), 2, 0);
    grid->addWidget(cboPaper, 2, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("C&opies :"), "lblCopies", txtCopies), 3, 0);
    auto *copies = new QHBoxLayout;
    copies->addWidget(txtCopies);
    copies->addStretch();
    grid->addLayout(copies, 3, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("Pages Fro&m :"), "lblFromPage", txtFromPage), 4, 0);
    auto *pages = new QHBoxLayout;
    pages->addWidget(txtFromPage);
    pages->addWidget(caption(QStringLiteral("&To :"), "lblToPage", txtToPage));
    pages->addWidget(txtToPage);
    pages->addStretch();
    grid->addLayout(pages, 4, 1, 1, 4);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);

    // The widgets were made without a parent; joining this layout makes them children of the
    // dialog, which then deletes them. The tab order is set afterwards because setTabOrder needs
    // both widgets in the same window.
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    setTabOrder(cboPrinter, txtFileName);
    setTabOrder(txtFileName, cboPaper);
    setTabOrder(cboPaper, txtCopies);
    setTabOrder(txtCopies, txtFromPage);
    setTabOrder(txtFromPage, txtToPage);
    setTabOrder(txtToPage, cmdPrint);
    setTabOrder(cmdPrint, cmdCancel);
}

void frmPrinterChooser::Form_Load()
{
    {
        // The first item added to an empty combo box becomes current and would run
        // cboPrinter_Change on a half-filled list; it is called once below instead.
        const QSignalBlocker quiet(cboPrinter);
        for (const PrinterOffer &printer : std::as_const(m_offered.printers))
            cboPrinter->addItem(printer.name, printer.name);
        // Added after the printers, so that an item's index is also its index in
        // m_offered.printers. Its empty data is what toFile() looks for.
        cboPrinter->addItem(printToFileCaption(), QString());
        // A default that is not among the items gives -1 and falls back to index 0: the first
        // printer, or Print to File when there are no printers.
        const int byDefault = cboPrinter->findData(m_offered.defaultPrinter);
        cboPrinter->setCurrentIndex(byDefault >= 0 ? byDefault : 0);
    }
    // Drops any folder and the last extension: "Sales.May.rpt" suggests "Sales.May.pdf". A title
    // that leaves nothing becomes "Report.pdf".
    const QString name = QFileInfo(m_documentTitle).completeBaseName();
    txtFileName->setText(QDir::toNativeSeparators(platform::appPath(
        QStringLiteral("PDFs/") + (name.isEmpty() ? QStringLiteral("Report") : name) +
        QStringLiteral(".pdf"))));
    txtCopies->setValue(1);
    txtFromPage->setValue(1);
    txtToPage->setValue(m_pageCount);
    // Fills the paper list and enables the right fields for the starting printer, since its signal
    // was blocked above.
    cboPrinter_Change();
    cboPrinter->setFocus();
}

bool frmPrinterChooser::toFile() const
{
    return cboPrinter->currentData().toString().isEmpty();
}

// Rebuilds the paper list for the chosen printer, so a paper picked for the previous one is
// dropped and the report's own is current again.
void frmPrinterChooser::cboPrinter_Change()
{
    const bool file = toFile();
    txtFileName->setEnabled(file);
    cmdBrowse->setEnabled(file);
    // The paper the report is laid out on comes first; the printer's own follow.
    cboPaper->clear();
    cboPaper->addItem(QStringLiteral("As the report (%1)").arg(m_documentPaper), QString());
    const int index = cboPrinter->currentIndex();
    // With two printers, indexes 0 and 1 are theirs and 2 is Print to File, which has no papers to
    // list.
    if (!file && index >= 0 && index < m_offered.printers.size())
        for (const QString &paper : m_offered.printers.at(index).papers)
            cboPaper->addItem(paperCaption(paper), paper);
    cboPaper->setEnabled(!file);
}

void frmPrinterChooser::cmdBrowse_Click()
{
    const QString path = ui::saveFile(QStringLiteral("Print to File"), txtFileName->text(),
                                      QStringLiteral("PDF files (*.pdf)"), this);
    // An empty path means nothing was chosen, and the name already typed stays.
    if (!path.isEmpty())
        txtFileName->setText(QDir::toNativeSeparators(path));
}

// Closes the dialog only when the choices make sense; otherwise it tells why, moves to the field
// concerned and stays open. The file name matters only when printing to a file, and blanks alone
// count as none.
void frmPrinterChooser::cmdPrint_Click()
{
    if (toFile() && txtFileName->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("Type the name of the PDF file to print to."), ui::Buttons::Ok,
                    ui::Icon::Information, QString(), this);
        txtFileName->setFocus();
        return;
    }
    // Equal numbers pass and print a single page: 3 to 3 is accepted, 5 to 3 is refused.
    if (txtFromPage->value() > txtToPage->value()) {
        ui::message(QStringLiteral("The first page to print comes after the last."),
                    ui::Buttons::Ok, ui::Icon::Information, QString(), this);
        txtFromPage->setFocus();
        return;
    }
    accept();
}

// Fills either the file or the printer and its paper, never both; the other side keeps what
// PrintChoice starts with. Copies and pages are set in both cases, with pages counted from 1.
PrintChoice frmPrinterChooser::choice() const
{
    PrintChoice c;
    if (toFile()) {
        QString path = QDir::fromNativeSeparators(txtFileName->text().trimmed());
        // "Out/May" becomes "Out/May.pdf", while a name with an extension of its own is left as
        // typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        c.file = path;
    } else {
        c.printer = cboPrinter->currentData().toString();
        // Empty when the first entry, the report's own paper, is chosen.
        c.paper = cboPaper->currentData().toString();
    }
    c.copies = txtCopies->value();
    c.firstPage = txtFromPage->value();
    c.lastPage = txtToPage->value();
    return c;
}

} // namespace report
