/*
 * Keeps user positions and their rights, with a searchable list beside a name box and a set of
 * tick boxes. m_form holds the mode: cmdAdd starts Adding and then saves, choosing a list row
 * starts Editing, and toIdle ends both after a successful change. m_boxes maps entry and action to
 * a tick box; boxesToRights and LoadPositionRights carry the ticks to and from
 * admin::PositionRights. The hidden txtPositionID tells which position is loaded, and Update and
 * Delete refuse when it is empty. mayChangeRights is asked before each change to the stored
 * positions.
 */
#include "admin/frmPosition.h"

#include "admin/Refusal.h"
#include "admin/Users.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/TextHelpers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

frmPosition::frmPosition(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPosition"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, false});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("USER POSITION ENTRY FORM"));
    buildWindow();
    m_form = new ui::EntryForm(this);
    m_form->addAllControls();
    m_form->setCancelButton(cmdClose);
    m_form->setButtons(cmdAdd, cmdUpdate, cmdDelete, cmdClose);
    m_form->setEntryAreas({fraPositionInformation, fraRights});
    // After the shared habits, so that these keys reach the list and the boxes first.
    lv1->installEventFilter(this);
    txtSearch->installEventFilter(this);
    txtPositionName->installEventFilter(this);

    try {
        // Clearing the empty search box fires no textChanged, so the list is not read before the
        // company database is open; the first filling is the explicit call below.
        ClearPositionForm();
        if (data::OpenCompanyDatabase())
            FillPositionList();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    m_form->setMode(ui::EntryMode::Idle);
}

void frmPosition::buildWindow()
{
    auto *heading = ui::headingLabel(QStringLiteral("USER POSITION ENTRY FORM"));

    fraPositionInformation = new QGroupBox(QStringLiteral("Position Information"));
    txtPositionName = new QLineEdit;
    data::installKeyFilter(txtPositionName, data::KeyPressNoQuotes);
    auto *info = new QHBoxLayout(fraPositionInformation);
    info->addWidget(new QLabel(QStringLiteral("Position Name")));
    info->addWidget(txtPositionName);

    fraRights = new QGroupBox(QStringLiteral("User Rights"));
    auto *grid = new QGridLayout(fraRights);
    // The action names serve three purposes: column headings, part of the object names and inner
    // keys of m_boxes. Column 0 holds the captions of the entries, so action c stands in column c
    // + 1.
    const QStringList &actions = admin::rightsActions();
    for (int c = 0; c < actions.size(); ++c)
        grid->addWidget(new QLabel(actions[c]), 0, c + 1, Qt::AlignCenter);
    int row = 1;
    auto *singles = new QGridLayout;
    int single = 0;
    for (const admin::RightsEntry &e : admin::rightsEntries()) {
        if (e.grid) {
            grid->addWidget(new QLabel(e.caption), row, 0);
            for (int c = 0; c < actions.size(); ++c) {
                auto *box = new QCheckBox;
                box->setObjectName(QStringLiteral("chk") + e.control + actions[c]);
                m_boxes[e.entry][actions[c]] = box;
                grid->addWidget(box, row, c + 1, Qt::AlignCenter);
            }
            ++row;
        } else {
            auto *box = new QCheckBox(e.caption);
            box->setObjectName(QStringLiteral("chk") + e.control);
            // An entry outside the grid has one box only, filed under View, so the loops over
            // m_boxes treat it like the others.
            m_boxes[e.entry][QStringLiteral("View")] = box;
            // Two boxes to a row: the fifth, with single at 4, goes to row 2, column 0.
            singles->addWidget(box, single / 2, single % 2);
            ++single;
        }
    }
    grid->addLayout(singles, row, 0, 1, actions.size() + 1);

    auto *search = new QGroupBox(QStringLiteral("Search"));
    txtSearch = new QLineEdit;
    txtSearch->setMaxLength(50);
    data::installKeyFilter(txtSearch, data::KeyPressNoQuotes);
    lv1 = new QTreeWidget;
    lv1->setRootIsDecorated(false);
    lv1->setHeaderLabels({QStringLiteral("PositionID"), QStringLiteral("Position Name")});
    // The hidden column carries the position's id, which lv1_DblClick reads back from the chosen
    // row.
    lv1->setColumnHidden(0, true);
    lv1->setSortingEnabled(false);
    lv1->header()->setStretchLastSection(true);
    auto *searchLayout = new QVBoxLayout(search);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Position Name")));
    searchRow->addWidget(txtSearch);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(lv1);

    cmdAdd = new QPushButton(ui::caption::New);
    cmdUpdate = new QPushButton(ui::caption::Update);
    cmdDelete = new QPushButton(ui::caption::Delete);
    cmdClose = new QPushButton(ui::caption::Close);
    txtPositionID = new QLineEdit(this);
    txtPositionID->setReadOnly(true);
    txtPositionID->hide();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose})
        buttons->addWidget(b);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(fraPositionInformation);
    leftColumn->addWidget(fraRights);
    leftColumn->addLayout(buttons);
    auto *body = new QHBoxLayout;
    body->addLayout(leftColumn);
    body->addWidget(search);
    auto *main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addLayout(body);

    connect(cmdAdd, &QPushButton::clicked, this, &frmPosition::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmPosition::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPosition::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPosition::cmdClose_Click);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, &frmPosition::lv1_DblClick);
    // Refills the list at each change of the search text, including the clearing done by
    // ClearPositionForm. Errors are caught here because an exception must not pass out of a slot
    // into Qt's event handling.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] {
        try {
            FillPositionList();
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
        }
    });
}

// The two value calls add nothing to the map, so an unknown entry or action gives a null pointer,
// which the caller has to expect.
QCheckBox *frmPosition::rightBox(const QString &entry, const QString &action) const
{
    return m_boxes.value(entry).value(action);
}

// Returning true keeps a handled key from the widget it was meant for. Down leads from the search
// box into the list, Backspace leads back, and Enter or Space opens the current row just as a
// double click does.
bool frmPosition::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == txtSearch && key == Qt::Key_Down) {
            lv1->setFocus();
            if (!lv1->currentItem() && lv1->topLevelItemCount() > 0)
                lv1->setCurrentItem(lv1->topLevelItem(0));
            return true;
        }
        if (watched == lv1) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                lv1_DblClick();
                return true;
            }
            if (key == Qt::Key_Backspace) {
                txtSearch->setFocus();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == txtPositionName) {
        // Only when the user moves on to another field, not when a box or another window
        // takes the focus; Save checks the name itself and Cancel drops it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Qt has already moved the focus when it sends FocusOut, so this is the widget being
        // entered, not the name box.
        const QWidget *next = QApplication::focusWidget();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) &&
            next != cmdAdd && next != cmdClose)
            txtPositionName_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// Clearing deletes the old items, so a QTreeWidgetItem pointer taken before this call must not be
// used after it. If the query throws, the list stays empty and the error goes to the caller.
void frmPosition::FillPositionList()
{
    lv1->clear();
    const db::Recordset rs = admin::listPositions(txtSearch->text());
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto *item = new QTreeWidgetItem(lv1);
        item->setText(0, db::variantText(rs.at(r, QStringLiteral("PositionID"))));
        item->setText(1, db::variantText(rs.at(r, QStringLiteral("PositionName"))));
    }
}

void frmPosition::ClearPositionForm()
{
    txtPositionName->clear();
    txtPositionID->clear();
    txtSearch->clear(); // lists every position again when it held text
    for (const auto &actions : std::as_const(m_boxes)) {
        for (QCheckBox *box : actions)
            box->setChecked(false);
    }
}

// Each box is written, cleared ones as false. Leaving those out would blur the difference between
// refused and not set, and LoadPositionRights shows a right that is not set as ticked.
admin::PositionRights frmPosition::boxesToRights() const
{
    admin::PositionRights rights;
    for (auto e = m_boxes.cbegin(); e != m_boxes.cend(); ++e) {
        for (auto a = e->cbegin(); a != e->cend(); ++a)
            rights[e.key()][a.key()] = a.value()->isChecked();
    }
    return rights;
}

void frmPosition::LoadPositionRights(qint64 positionId)
{
    const QString name = admin::positionName(positionId);
    if (name.isEmpty()) { // deleted in another window meanwhile
        FillPositionList();
        return;
    }
    const admin::PositionRights rights = admin::readPositionRights(name);
    // Every box is set from this position alone, never left from the one shown before.
    for (auto e = m_boxes.cbegin(); e != m_boxes.cend(); ++e) {
        // A right missing from what was read counts as granted. If an entry came back with View
        // false and nothing more, its View box would be cleared and its other boxes ticked.
        for (auto a = e->cbegin(); a != e->cend(); ++a)
            a.value()->setChecked(rights.value(e.key()).value(a.key(), true));
    }
    txtPositionID->setText(QString::number(positionId));
    txtPositionName->setText(name);
    // The name serves for display and for looking up the rights; updatePosition is not given it,
    // so an existing position cannot be renamed here. cmdAdd_Click lifts the lock for a new one.
    txtPositionName->setReadOnly(true);
}

// Shows the refusal itself, so a caller only has to return on false. A DbError is not caught here,
// which is why the calls stand inside the callers' try blocks.
bool frmPosition::mayChangeRights()
{
    // Only the super user reaches this window; the commands ask again, as he is stored now, for
    // another counter may have moved him since he signed in.
    try {
        admin::checkSuperUserNow(data::CurrentUserPosition);
        return true;
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
        return false;
    }
}

// Clearing also empties txtPositionID, so Update and Delete have no position to act on until one
// is chosen again. A caller that still needs the id must read it first.
void frmPosition::toIdle()
{
    m_form->setMode(ui::EntryMode::Idle);
    ClearPositionForm();
}

// One button does two jobs. Outside Adding it empties the form, boxes included, so a new position
// starts without rights; in Adding it stores the entry. The right is asked both times, as time may
// pass between the two presses. After a refusal the mode stays Adding and the typed entry is kept.
void frmPosition::cmdAdd_Click()
{
    try {
        if (m_form->mode() != ui::EntryMode::Adding) {
            if (!mayChangeRights())
                return;
            ClearPositionForm();
            m_form->setMode(ui::EntryMode::Adding);
            txtPositionName->setReadOnly(false);
            txtPositionName->setFocus();
            return;
        }
        if (txtPositionName->text().isEmpty()) {
            ui::info(QStringLiteral("Fill up Position Name"));
            txtPositionName->setFocus();
            return;
        }
        if (!mayChangeRights())
            return;
        const qint64 id =
            admin::addPosition(data::CurrentUserPosition, txtPositionName->text(), boxesToRights());
        txtPositionID->setText(QString::number(id));
        FillPositionList();
        ui::info(QStringLiteral("New Position has been Added."));
        toIdle();
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
        txtPositionName->setFocus();
    } catch (const db::DbError &e) {
        // Nothing was stored; the entry stays on screen to be saved again.
        ui::errorBox(e.number(), e.description());
    }
}

void frmPosition::cmdUpdate_Click()
{
    try {
        if (txtPositionID->text().isEmpty()) {
            ui::info(QStringLiteral("No Position to update"));
            return;
        }
        if (txtPositionName->text().isEmpty()) {
            ui::info(QStringLiteral("Fill up Position Name"));
            txtPositionName->setFocus();
            return;
        }
        if (!mayChangeRights())
            return;
        // The position comes from txtPositionID, not from the current row of the list, which the
        // user may have moved since loading.
        admin::updatePosition(data::CurrentUserPosition, txtPositionID->text().toLongLong(),
                              boxesToRights());
        toIdle();
        FillPositionList();
        ui::info(QStringLiteral("Position Updated"));
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmPosition::cmdDelete_Click()
{
    try {
        if (txtPositionID->text().isEmpty()) {
            ui::info(QStringLiteral("No Position to Delete."));
            return;
        }
        if (!mayChangeRights())
            return;
        const qint64 id = txtPositionID->text().toLongLong();
        const QString name = admin::positionName(id);
        // Checked before the question, so that the user is not asked to confirm a deletion that
        // would then be refused. The refusal is thrown and ends in the handler below.
        admin::checkPositionMayBeDeleted(id);
        if (ui::message(QStringLiteral("Position Name: ") + name + QLatin1Char('\n') +
                            QStringLiteral("Are you sure you want to Delete this Position?"),
                        ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        admin::deletePosition(data::CurrentUserPosition, id);
        toIdle();
        FillPositionList();
        ui::info(QStringLiteral("Position Deleted"));
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmPosition::cmdClose_Click()
{
    m_form->closeOrCancel([this] { ClearPositionForm(); });
}

// Reached by double click and from eventFilter by key, hence currentItem and not the clicked item.
// It turns the user away during Adding, since loading a position would overwrite the entry being
// typed.
void frmPosition::lv1_DblClick()
{
    if (m_form->mode() == ui::EntryMode::Adding) {
        ui::info(QStringLiteral("Save your transaction first"));
        return;
    }
    QTreeWidgetItem *item = lv1->currentItem();
    if (lv1->topLevelItemCount() == 0 || !item)
        return;
    try {
        m_form->setMode(ui::EntryMode::Editing);
        // The id is passed as a number, because LoadPositionRights may refill the list and so
        // delete this item.
        LoadPositionRights(item->text(0).toLongLong());
        txtPositionName->setFocus();
        txtPositionName->selectAll();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Acts only during Adding, as the name of a loaded position is read-only. A refused name returns
// at once, while after a database error the test for an empty name still follows.
void frmPosition::txtPositionName_LostFocus()
{
    if (m_form->mode() != ui::EntryMode::Adding)
        return;
    try {
        admin::checkNewPositionName(txtPositionName->text());
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
        focusNameBoxAgain();
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    if (txtPositionName->text().isEmpty())
        focusNameBoxAgain();
}

void frmPosition::focusNameBoxAgain()
{
    // After the focus change under way has ended.
    QTimer::singleShot(0, txtPositionName, [box = txtPositionName] { box->setFocus(); });
}
