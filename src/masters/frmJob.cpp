#include "masters/frmJob.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/TextHelpers.h"
#include "masters/JobStore.h"
#include "masters/MastersText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"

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

void showError(const db::DbError &e)
{
    ui::errorBox(e.number(), e.description());
}

void information(const QString &text)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Information);
}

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

QString rateText(const db::Recordset &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : plainNumber(db::variantNumber(v));
}

} // namespace

frmJob::frmJob(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmJob"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(473, 451); // 7095 x 6765 twips
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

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
    lv1->setColumnHidden(0, true);
    lv1->setColumnWidth(1, 233);
    lv1->setColumnWidth(2, 167);
    data::StripeListView(lv1);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, [this] { lv1_DblClick(); });

    auto *hidden = new QFrame(this);
    hidden->setVisible(false);
    txtJobID = new QLineEdit(hidden);
    txtJobID->setObjectName(QStringLiteral("txtJobID"));
    txtJobID->setReadOnly(true);
    txtJobID->setFocusPolicy(Qt::NoFocus);

    cmdAdd = new QPushButton(QStringLiteral("&New"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose})
        buttons->addWidget(b);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(fraInformation);
    layout->addWidget(lv1, 1);
    layout->addLayout(buttons);
    layout->addWidget(hidden);

    m_form = new ui::EntryForm(this);
    m_form->setButtons(cmdAdd, cmdUpdate, cmdDelete, cmdClose);
    m_form->setEntryAreas({fraInformation});
    for (QLineEdit *e : {txtJobName, txtJobShortName, txtHSNCode})
        m_form->addTextBox(e);
    for (QWidget *w :
         {static_cast<QWidget *>(txtSGSTPercentage), static_cast<QWidget *>(txtCGSTPercentage),
          static_cast<QWidget *>(txtIGSTPercentage),
          static_cast<QWidget *>(txtAdditionalTaxPercentage),
          static_cast<QWidget *>(chkPrintJobName), static_cast<QWidget *>(lv1)})
        m_form->addField(w);
    data::installKeyFilter(txtJobName, data::KeyPressNoQuotes);
    data::installKeyFilter(txtJobShortName, data::KeyPressNoQuotes);
    m_form->onEnter(txtJobName, [this] {
        txtJobName->setText(masterNameOnEnter(txtJobName->text()));
        return true;
    });

    // Loading.
    ClearTextBoxes();
    data::OpenCompanyDatabase();
    FillJobList();
    m_form->setMode(ui::EntryMode::Idle);
    ResetFieldColours();
}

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
        lv1->addTopLevelItems(items);
    } catch (const db::DbError &e) {
        showError(e);
    }
}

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

void frmJob::ClearTextBoxes()
{
    for (QLineEdit *e :
         {txtJobName, txtJobShortName, txtHSNCode, txtSGSTPercentage, txtCGSTPercentage,
          txtIGSTPercentage, txtAdditionalTaxPercentage, txtJobID})
        e->clear();
}

void frmJob::ResetFieldColours()
{
    m_form->resetFieldColours();
}

namespace {

JobRecord fieldsOf(const frmJob &w)
{
    JobRecord job;
    job.jobId = w.txtJobID->text().toLongLong();
    job.jobName = w.txtJobName->text();
    job.jobShortName = w.txtJobShortName->text();
    job.hsnCode = w.txtHSNCode->text();
    job.printInFootnote = w.chkPrintJobName->isChecked();
    job.sgst = typedNumber(w.txtSGSTPercentage->text());
    job.cgst = typedNumber(w.txtCGSTPercentage->text());
    job.igst = typedNumber(w.txtIGSTPercentage->text());
    job.additionalTax = typedNumber(w.txtAdditionalTaxPercentage->text());
    return job;
}

} // namespace

void frmJob::cmdAdd_Click()
{
    if (m_form->mode() != ui::EntryMode::Adding) {
        ClearTextBoxes();
        ResetFieldColours();
        m_form->setMode(ui::EntryMode::Adding);
        txtJobName->setFocus();
        return;
    }
    if (txtJobName->text().isEmpty()) {
        information(QStringLiteral("Fill up Job Name"));
        txtJobName->setFocus();
        return;
    }
    ResetFieldColours();
    try {
        txtJobID->setText(QString::number(addJob(fieldsOf(*this))));
    } catch (const db::DbError &e) {
        txtJobID->clear();
        showError(e);
        return;
    }
    information(QStringLiteral("New Job has been Added."));
    ClearTextBoxes();
    FillJobList();
    m_form->setMode(ui::EntryMode::Idle);
}

void frmJob::lv1_DblClick()
{
    if (m_form->mode() == ui::EntryMode::Adding) {
        information(QStringLiteral("Save your transaction first"));
        return;
    }
    QTreeWidgetItem *item = lv1->currentItem();
    if (lv1->topLevelItemCount() == 0 || !item)
        return;
    try {
        const db::Recordset row = jobRow(item->text(0).toLongLong());
        if (row.isEmpty())
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        LoadJobFields(row);
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    m_form->setMode(ui::EntryMode::Editing);
    txtJobName->setFocus();
    txtJobName->selectAll();
}

void frmJob::cmdUpdate_Click()
{
    if (txtJobID->text().isEmpty()) {
        information(QStringLiteral("No Job to update"));
        return;
    }
    if (txtJobName->text().isEmpty()) {
        information(QStringLiteral("Fill up Job Name"));
        txtJobName->setFocus();
        return;
    }
    try {
        updateJob(fieldsOf(*this));
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    ClearTextBoxes();
    FillJobList();
    m_form->setMode(ui::EntryMode::Idle);
    information(QStringLiteral("Job Updated"));
}

void frmJob::cmdDelete_Click()
{
    if (txtJobID->text().isEmpty()) {
        information(QStringLiteral("No Job to Delete."));
        return;
    }
    const qint64 id = txtJobID->text().toLongLong();
    try {
        switch (jobUse(id)) {
        case JobUse::Entries:
            ui::message(QStringLiteral("This Job has been used in entries and can not be deleted"),
                        ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Can Not Delete"));
            return;
        case JobUse::Rates:
            ui::message(QStringLiteral("This Job has been used in rates and can not be deleted"),
                        ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Can Not Delete"));
            return;
        case JobUse::None:
            break;
        }
        const db::Recordset row = jobRow(id);
        if (row.isEmpty())
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        if (ui::message(QStringLiteral("Job Name: ") + row.text(QStringLiteral("JobName")) +
                            QStringLiteral("\nAre you sure you want to Delete this Job?"),
                        ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        deleteJob(id);
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    ClearTextBoxes();
    FillJobList();
    m_form->setMode(ui::EntryMode::Idle);
    information(QStringLiteral("Job Deleted"));
}

void frmJob::cmdClose_Click()
{
    // This master asks nothing: Cancel drops the entry with the window.
    ui::closeEntryWindow(this);
}

frmJob::~frmJob()
{
    m_form->release();
}
