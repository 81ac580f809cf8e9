/*
 * Builds the job entry window and supplies the steps its base class leaves open: listing, loading,
 * checking, adding, changing and deleting jobs. A stored row goes through LoadJobFields into the
 * boxes, and fieldsOf gathers the boxes back into a JobRecord for addJob or updateJob. The hidden
 * txtJobID carries the key between those two steps. fieldsAccepted makes the same record as a
 * trial, so that a refused value is shown to the user and its box gets the focus. The four tax
 * rates are handled as a table of boxes and record members, given by rateBoxes.
 */
#include "masters/frmJob.h"

#include "data/EntryWidgets.h"
#include "data/Money.h"
#include "data/TaxCodes.h"
#include "data/TextHelpers.h"
#include "masters/JobStore.h"
#include "masters/MasterHelpers.h"
#include "masters/MastersText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace masters;

namespace {

// Makes an entry box in the window's bold navy type. The object name matches the member's name, so
// the box can be found by it.
QLineEdit *box(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    QFont f = e->font();
    f.setPointSize(12);
    f.setBold(true);
    e->setFont(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    e->setPalette(p);
    return e;
}

// A null rate gives an empty box and not "0", so a rate that was never entered looks different
// from a stored zero.
QString rateText(const db::Recordset &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : plainNumber(db::variantNumber(v));
}

} // namespace

frmJob::frmJob(QWidget *parent) : MasterEntryWindow(QStringLiteral("Job"), parent)
{
    setObjectName(QStringLiteral("frmJob"));
    ui::setWindowShape(this, {ui::Placement::Centred, ui::Frame::Untitled, false});
    resize(473, 451); // 7095 x 6765 twips

    auto *title = new QLabel(QStringLiteral("JOB ENTRY"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);

    fraInformation = new QFrame(this);
    fraInformation->setObjectName(QStringLiteral("fraInformation"));
    auto *grid = new QGridLayout(fraInformation);
    // Created in tab order.
    txtJobName = box(fraInformation, "txtJobName");
    txtJobShortName = box(fraInformation, "txtJobShortName");
    txtHSNCode = box(fraInformation, "txtHSNCode");
    txtSGSTPercentage = box(fraInformation, "txtSGSTPercentage");
    txtCGSTPercentage = box(fraInformation, "txtCGSTPercentage");
    txtIGSTPercentage = box(fraInformation, "txtIGSTPercentage");
    txtAdditionalTaxPercentage = box(fraInformation, "txtAdditionalTaxPercentage");
    chkPrintJobName = new QCheckBox(QStringLiteral("Print This Job in Footnote"), fraInformation);
    chkPrintJobName->setObjectName(QStringLiteral("chkPrintJobName"));
    const auto label = [&](const char *text) {
        return new QLabel(QString::fromLatin1(text), fraInformation);
    };
    grid->addWidget(label("Job Name"), 0, 0, 1, 4);
    grid->addWidget(txtJobName, 1, 0, 1, 4);
    grid->addWidget(label("Short Name"), 2, 0, 1, 2);
    grid->addWidget(label("HSN/SAC Code"), 2, 2, 1, 2);
    grid->addWidget(txtJobShortName, 3, 0, 1, 2);
    grid->addWidget(txtHSNCode, 3, 2, 1, 2);
    grid->addWidget(label("SGST %"), 4, 0);
    grid->addWidget(label("CGST %"), 4, 1);
    grid->addWidget(label("IGST %"), 4, 2);
    grid->addWidget(label("Addl Tax %"), 4, 3);
    grid->addWidget(txtSGSTPercentage, 5, 0);
    grid->addWidget(txtCGSTPercentage, 5, 1);
    grid->addWidget(txtIGSTPercentage, 5, 2);
    grid->addWidget(txtAdditionalTaxPercentage, 5, 3);
    grid->addWidget(chkPrintJobName, 6, 0, 1, 4);

    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    lv1->setUniformRowHeights(true);
    lv1->setAllColumnsShowFocus(true);
    lv1->setHeaderLabels(
        {QStringLiteral("JobID"), QStringLiteral("Job Name"), QStringLiteral("Short Nm")});
    // The JobID stays in column 0 as the row's key although it is hidden. FillJobList must keep
    // putting it first.
    lv1->setColumnHidden(0, true);
    lv1->setColumnWidth(1, 233);
    lv1->setColumnWidth(2, 167);
    data::StripeListView(lv1);

    // A hidden frame holds the key box: txtJobID is working storage for the current job's ID and
    // is not meant for the user, hence also read-only and without focus.
    auto *hidden = new QFrame(this);
    hidden->setVisible(false);
    txtJobID = new QLineEdit(hidden);
    txtJobID->setObjectName(QStringLiteral("txtJobID"));
    txtJobID->setReadOnly(true);
    txtJobID->setFocusPolicy(Qt::NoFocus);

    createButtons();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(fraInformation);
    layout->addWidget(lv1, 1);
    layout->addLayout(buttons);
    layout->addWidget(hidden);

    // The base gets the list, the first entry box and the key box, so these must exist by now. The
    // remaining fields are registered below in the order in which they were created.
    setUpEntry(lv1, txtJobName, txtJobID);
    // Cancel drops the entry with the window, asking nothing.
    m_cancelAsks = false;
    for (QLineEdit *e : {txtJobShortName, txtHSNCode})
        m_form->addTextBox(e);
    // The casts give the braced list a single element type; without them the QLineEdit and
    // QCheckBox pointers would not form one list.
    for (QWidget *w :
         {static_cast<QWidget *>(txtSGSTPercentage), static_cast<QWidget *>(txtCGSTPercentage),
          static_cast<QWidget *>(txtIGSTPercentage),
          static_cast<QWidget *>(txtAdditionalTaxPercentage),
          static_cast<QWidget *>(chkPrintJobName)})
        m_form->addField(w);
    data::installKeyFilter(txtJobShortName, data::KeyPressNoQuotes);
    // On entering the name box its text is replaced by what masterNameOnEnter makes of it.
    m_form->onEnter(txtJobName, [this] {
        txtJobName->setText(masterNameOnEnter(txtJobName->text()));
        return true;
    });
    // Comes last because loading needs the finished widgets. It runs in this constructor and not
    // in the base's, where virtual calls would not yet reach the overrides of this class.
    loadEntry();
}

// Rebuilds the list from the database. The old rows go first, so a failed read leaves the list
// empty and shows the error. The column order must match the header labels: ID, name, short name.
void frmJob::FillJobList()
{
    lv1->clear();
    try {
        const db::Recordset rs = jobRows();
        QList<QTreeWidgetItem *> items;
        for (int r = 0; r < rs.recordCount(); ++r)
            items << new QTreeWidgetItem(
                QStringList{QString::number(rs.at(r, QStringLiteral("JobID")).toLongLong()),
                            db::variantText(rs.at(r, QStringLiteral("JobName"))),
                            db::variantText(rs.at(r, QStringLiteral("JobShortName")))});
        // The rows are collected and added in one call, so the widget is updated once for the
        // whole list.
        lv1->addTopLevelItems(items);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Copies a stored job into the boxes. The rates sit in general-purpose columns: ON1 is SGST, ON2
// CGST, ON3 IGST and ON4 the additional tax, while OT3 holds the HSN/SAC code. The footnote box is
// ticked just for an OT1 of exactly "Y"; an empty or other value leaves it unticked.
void frmJob::LoadJobFields(const db::Recordset &row)
{
    txtJobID->setText(QString::number(row.id(QStringLiteral("JobID"))));
    txtJobName->setText(row.text(QStringLiteral("JobName")));
    txtJobShortName->setText(row.text(QStringLiteral("JobShortName")));
    chkPrintJobName->setChecked(row.text(QStringLiteral("OT1")) == QLatin1String("Y"));
    txtSGSTPercentage->setText(rateText(row, "ON1"));
    txtCGSTPercentage->setText(rateText(row, "ON2"));
    txtIGSTPercentage->setText(rateText(row, "ON3"));
    txtAdditionalTaxPercentage->setText(rateText(row, "ON4"));
    txtHSNCode->setText(row.text(QStringLiteral("OT3")));
}

// The key box is emptied along with the visible ones, so that a following fieldsOf yields job ID 0
// and not the ID of the job shown before.
void frmJob::ClearTextBoxes()
{
    for (QLineEdit *e :
         {txtJobName, txtJobShortName, txtHSNCode, txtSGSTPercentage, txtCGSTPercentage,
          txtIGSTPercentage, txtAdditionalTaxPercentage, txtJobID})
        e->clear();
}

namespace {

// Reads the boxes into a record. An empty txtJobID converts to 0. The rates are written through
// the member pointers of rateBoxes: the text of txtSGSTPercentage goes through checkedPercentage
// into job.sgst, and so on for the other three. The caption is passed along to name the box
// concerned.
JobRecord fieldsOf(const frmJob &w)
{
    JobRecord job;
    job.jobId = w.txtJobID->text().toLongLong();
    job.jobName = w.txtJobName->text();
    job.jobShortName = w.txtJobShortName->text();
    job.hsnCode = w.txtHSNCode->text();
    job.printInFootnote = w.chkPrintJobName->isChecked();
    for (const auto &[box, rate] : w.rateBoxes())
        job.*rate = data::checkedPercentage(box->text(), w.captionOf(box));
    return job;
}

} // namespace

// The one place that ties a rate box to its record member. Both fieldsOf and fieldsAccepted loop
// over it, so a new rate added here is read and checked without changing them; captionOf needs a
// branch of its own for it.
std::vector<std::pair<QLineEdit *, double JobRecord::*>> frmJob::rateBoxes() const
{
    return {{txtSGSTPercentage, &JobRecord::sgst},
            {txtCGSTPercentage, &JobRecord::cgst},
            {txtIGSTPercentage, &JobRecord::igst},
            {txtAdditionalTaxPercentage, &JobRecord::additionalTax}};
}

// The last return also catches a box that none of the tests knows, which would then be called
// "Addl Tax %".
QString frmJob::captionOf(const QLineEdit *box) const
{
    if (box == txtSGSTPercentage)
        return QStringLiteral("SGST %");
    if (box == txtCGSTPercentage)
        return QStringLiteral("CGST %");
    if (box == txtIGSTPercentage)
        return QStringLiteral("IGST %");
    return QStringLiteral("Addl Tax %");
}

// Checks in two stages. First the percentages are tested box by box, stopping at the first one not
// accepted. Then a full record is built and given to checkJobFields, where a refusal is caught,
// shown and turned into false.
bool frmJob::fieldsAccepted()
{
    for (const auto &[box, rate] : rateBoxes())
        if (!data::PercentAccepted(box, captionOf(box)))
            return false;
    try {
        checkJobFields(fieldsOf(*this));
    } catch (const platform::Refusal &r) {
        ui::showRefusal(r);
        // The box the refusal names takes the focus.
        QLineEdit *named = txtCGSTPercentage;
        // An HSN code that is present but not fileable wins, whatever the refusal says; an empty
        // code is passed over. Otherwise the refusal's text decides: one that starts with "IGST"
        // picks the IGST box, and the rest fall to CGST. Rewording those refusals therefore
        // changes which box is focused.
        if (!data::hsnCodeFileable(txtHSNCode->text().trimmed()) &&
            !txtHSNCode->text().trimmed().isEmpty())
            named = txtHSNCode;
        else if (r.text.startsWith(QLatin1String("IGST")))
            named = txtIGSTPercentage;
        named->setFocus();
        named->selectAll();
        return false;
    }
    return true;
}

db::Recordset frmJob::readRow(qint64 key)
{
    return jobRow(key);
}

QString frmJob::rowName(const db::Recordset &row) const
{
    return row.text(QStringLiteral("JobName"));
}

// Builds the record afresh from the boxes, so what is stored is what they hold at this moment.
// Returns what addJob gives as the new row's key.
qint64 frmJob::addRow()
{
    return addJob(fieldsOf(*this));
}

// The row to change is identified by the jobId that fieldsOf takes from txtJobID, so LoadJobFields
// must have filled that box before.
void frmJob::updateRow()
{
    updateJob(fieldsOf(*this));
}

QString frmJob::useMessage(qint64 key)
{
    return jobUseMessage(key);
}

void frmJob::deleteRow(qint64 key)
{
    deleteJob(key);
}
