/*
 * Shows which numbering scheme a voucher kind uses and lets the user replace it. Control runs in
 * three steps, each unlocked by the one before: choosing a kind stores it in m_kind and loads its
 * saved scheme into the read-only box, Change opens the combo box and OK, and OK compares the two
 * schemes, asks about renumbering and passes the outcome to admin::changeVoucherNumbering.
 * Choosing a kind again locks the later steps, so the scheme on view and m_kind belong together.
 * Refusals and database errors met while reading or changing a scheme end in a message box here.
 */
#include "admin/frmVoucherNumbering.h"

#include "admin/Refusal.h"
#include "admin/VoucherNumbering.h"
#include "data/Databases.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {
const QString NumberingCaption = QStringLiteral("VOUCHER NUMBERING");
}

frmVoucherNumbering::frmVoucherNumbering(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmVoucherNumbering"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, false});
    // close() also destroys the window, so a pointer kept to it is dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(NumberingCaption);
    // The controls must exist before the form gathers them and takes cmdClose as its cancel
    // button.
    buildWindow();
    auto *form = new ui::EntryForm(this);
    form->addAllControls();
    form->setCancelButton(cmdClose);
    txtVoucherNumbering->clear();
    data::OpenCompanyDatabase();
}

void frmVoucherNumbering::buildWindow()
{
    auto *heading = ui::headingLabel(NumberingCaption);

    lstVoucherType = new QListWidget;
    lstVoucherType->addItems(admin::voucherKinds());
    txtVoucherNumbering = new QLineEdit;
    // Holds the saved scheme, which cmdChange_Click and cmdOK_Click read back as the present one,
    // so the user must not type in it.
    txtVoucherNumbering->setReadOnly(true);
    cboVoucherNumbering = new QComboBox;
    cboVoucherNumbering->setEditable(false);
    cboVoucherNumbering->addItems(admin::numberingSchemes());
    cboVoucherNumbering->setEnabled(false);
    cmdChange = new QPushButton(QStringLiteral("Change"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdClose = new QPushButton(ui::caption::Close);
    // Nothing to change until a kind is chosen.
    cmdChange->setEnabled(false);
    cmdOK->setEnabled(false);

    auto *first = new QGroupBox;
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(new QLabel(QStringLiteral("Voucher Type")));
    firstLayout->addWidget(lstVoucherType);
    firstLayout->addWidget(new QLabel(QStringLiteral("Voucher Numbering")));
    firstLayout->addWidget(txtVoucherNumbering);
    firstLayout->addWidget(cboVoucherNumbering);
    auto *row = new QHBoxLayout;
    row->addWidget(cmdChange);
    row->addWidget(cmdOK);
    firstLayout->addLayout(row);
    auto *second = new QGroupBox;
    auto *secondLayout = new QHBoxLayout(second);
    secondLayout->addWidget(cmdClose);

    auto *main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addWidget(first);
    main->addWidget(second);

    // A choice, by click or arrow key; the list taking the focus chooses nothing. A click on
    // the kind already chosen reads its scheme afresh too (it may have been changed since).
    connect(lstVoucherType, &QListWidget::itemSelectionChanged, this,
            &frmVoucherNumbering::lstVoucherType_Click);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the press.
    lstVoucherType->viewport()->installEventFilter(this);
    // Works with eventFilter so that one click loads the scheme once: a click on a new kind finds
    // the flag false, as the selection change has loaded it already, while a click on the chosen
    // kind changes no selection and finds it true. The exchange clears the flag again.
    connect(lstVoucherType, &QListWidget::itemClicked, this, [this] {
        if (std::exchange(m_pressOnChosen, false))
            lstVoucherType_Click();
    });
    connect(cmdChange, &QPushButton::clicked, this, &frmVoucherNumbering::cmdChange_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVoucherNumbering::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmVoucherNumbering::cmdClose_Click);
}

bool frmVoucherNumbering::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the list handles the press, so the selection is still the earlier one.
    if (watched == lstVoucherType->viewport() && event->type() == QEvent::MouseButtonPress) {
        // itemAt expects viewport coordinates, which an event of the viewport carries. Below the
        // last row it gives null, and the flag becomes false.
        const QListWidgetItem *item =
            lstVoucherType->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_pressOnChosen = item && item->isSelected();
    }
    return QWidget::eventFilter(watched, event);
}

// Locks the combo box and both buttons before reading, so a change left half done for another kind
// cannot be confirmed for this one.
void frmVoucherNumbering::lstVoucherType_Click()
{
    const QList<QListWidgetItem *> chosen = lstVoucherType->selectedItems();
    if (chosen.isEmpty())
        return;
    m_kind = chosen.first()->text();
    cboVoucherNumbering->setEnabled(false);
    cmdOK->setEnabled(false);
    cmdChange->setEnabled(false);
    try {
        // Change is unlocked only after the read succeeds. On a DbError m_kind is already the new
        // kind, but the empty box and the locked buttons keep the user from acting on it.
        txtVoucherNumbering->setText(admin::storedScheme(m_kind));
        cmdChange->setEnabled(true);
    } catch (const db::DbError &e) {
        txtVoucherNumbering->clear();
        ui::errorBox(e.number(), e.description());
    }
}

void frmVoucherNumbering::cmdChange_Click()
{
    if (m_kind.isEmpty())
        return;
    cboVoucherNumbering->setEnabled(true);
    cmdOK->setEnabled(true);
    // Starts the combo box at the saved scheme, so OK without another choice changes nothing. A
    // stored text that matches no entry gives -1 and leaves the combo box where it was.
    const int i = cboVoucherNumbering->findText(txtVoucherNumbering->text(),
                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        cboVoucherNumbering->setCurrentIndex(i);
    cboVoucherNumbering->setFocus();
}

void frmVoucherNumbering::cmdOK_Click()
{
    // Covers direct calls too, which a disabled button does not stop.
    if (m_kind.isEmpty() || !cmdOK->isEnabled())
        return;
    const QString present = txtVoucherNumbering->text();
    const QString desired = cboVoucherNumbering->currentText();
    if (present == desired)
        return;
    try {
        // Refused before the question, so the user is not asked about a change this kind cannot
        // take; the handler below shows it.
        if (desired == QLatin1String("Separate") && !admin::acceptsSeparate(m_kind))
            throw admin::Refusal(QStringLiteral("Seperate Invoice Series are not available in ") +
                                     m_kind,
                                 QString(), platform::Severity::None);
        // Stays false for Manual, which skips the question.
        bool renumber = false;
        if (desired != QLatin1String("Manual")) {
            const bool notRequired = desired == QLatin1String("Not Required");
            // Only the wording of the question differs here; the change itself is made with
            // m_kind.
            const QString kind = notRequired ? admin::VoucherTypeName(m_kind) : m_kind;
            const QString question =
                QStringLiteral("This action will disturb your existing voucher numbering. \n") +
                QStringLiteral("Voucher Type:  ") + kind + QLatin1Char('\n') +
                QStringLiteral("Present Voucher Numbering: ") + present + QLatin1Char('\n') +
                QStringLiteral("Desired Voucher Numbering:  ") + desired + QLatin1Char('\n') +
                QStringLiteral("The changes applied will be irreversible\n") +
                QStringLiteral("Do you wish to continue");
            // No keeps the documents as they are but still takes the new scheme.
            renumber =
                ui::message(question, ui::Buttons::YesNo, ui::Icon::Critical) == ui::Answer::Yes;
        }
        // The messages come after this call, so a throw shows its error and no word of success.
        admin::changeVoucherNumbering(m_kind, desired, renumber);
        if (renumber) {
            if (desired == QLatin1String("Not Required"))
                ui::message(QStringLiteral("Records Updated"), ui::Buttons::Ok,
                            ui::Icon::Information);
            else
                ui::message(QStringLiteral("Records Updated"));
        }
        ui::message(QStringLiteral("Voucher Numbering Changed Successfully"), ui::Buttons::Ok,
                    ui::Icon::Information);
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmVoucherNumbering::cmdClose_Click()
{
    close();
}
