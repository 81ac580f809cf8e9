/*
 * Adds, renames and deletes order series from one small window. The entry mode kept by m_form and
 * the hidden ID box together hold the state: an ID in that box is the series Update and Delete act
 * on, and an empty box means none is open. A double click in the list puts an ID there; toBrowsing
 * empties it after a successful change, reads the list again and returns to Idle. The admin
 * functions throw Refusal or DbError, which the button handlers turn into messages.
 */
#include "admin/frmSeries.h"

#include "admin/Refusal.h"
#include "admin/Series.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/TextHelpers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

frmSeries::frmSeries(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSeries"));
    ui::setWindowShape(this, {ui::Placement::Centred, ui::Frame::Untitled, false});
    // Closing destroys the window, so it has to be created with new, and a pointer kept to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    buildWindow();
    // The form is handed widgets that buildWindow creates, so it must come after it; Form_Load
    // sets the mode through m_form and so runs last.
    m_form = new ui::EntryForm(this);
    m_form->addAllControls();
    m_form->setButtons(cmdAdd, cmdUpdate, cmdDelete, cmdClose);
    m_form->setEntryAreas({fraInformation});
    Form_Load();
}

void frmSeries::buildWindow()
{
    auto *heading = new QLabel(QStringLiteral("CREATE NEW SERIES"));
    heading->setFont(QFont(QStringLiteral("Tw Cen MT Condensed"), 18, QFont::Bold));

    fraInformation = new QGroupBox;
    txtSeriesName = new QLineEdit;
    txtSeriesName->setFont(QFont(QStringLiteral("Trebuchet MS"), 12, QFont::Bold));
    data::installKeyFilter(txtSeriesName, data::KeyPressNoQuotes);
    auto *info = new QHBoxLayout(fraInformation);
    info->addWidget(new QLabel(QStringLiteral("Series Name")));
    info->addWidget(txtSeriesName);

    LV1 = new QTreeWidget;
    LV1->setRootIsDecorated(false);
    LV1->setFont(QFont(QStringLiteral("Trebuchet MS"), 9, QFont::Bold));
    LV1->setHeaderLabels({QStringLiteral("SeriesID"), QStringLiteral("Series")});
    // The hidden first column carries the SeriesID of each row, which LV1_DblClick reads back as a
    // number.
    LV1->setColumnHidden(0, true);
    LV1->header()->setStretchLastSection(true);

    cmdAdd = new QPushButton(ui::caption::New);
    cmdUpdate = new QPushButton(ui::caption::Update);
    cmdDelete = new QPushButton(ui::caption::Delete);
    cmdClose = new QPushButton(ui::caption::Close);
    const QFont buttonFont(QStringLiteral("Trebuchet MS"), 11, QFont::Bold);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose}) {
        b->setFont(buttonFont);
        buttons->addWidget(b);
    }
    // This box goes into no layout, so it is given its parent here; the other widgets get theirs
    // from the layouts.
    txtSeriesID = new QLineEdit(this);
    txtSeriesID->setReadOnly(true);
    txtSeriesID->hide();

    auto *main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addWidget(fraInformation);
    main->addWidget(LV1);
    main->addLayout(buttons);
    resize(474, 451);

    connect(cmdAdd, &QPushButton::clicked, this, &frmSeries::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmSeries::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSeries::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSeries::cmdClose_Click);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmSeries::LV1_DblClick);
}

void frmSeries::Form_Load()
{
    data::StripeListView(LV1);
    // Centres the window with 133 pixels of height set aside: on an available area of 1920 x 1040,
    // a 474 x 451 window goes to x = 723, y = 228. On a low screen the height left over turns
    // negative, and max keeps the top edge at 0.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move((s.width() - width()) / 2, std::max(0, (s.height() - 133 - height()) / 2));
    }
    ClearTextBoxes();
    try {
        if (data::OpenCompanyDatabase())
            FillSeriesList();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    m_form->setMode(ui::EntryMode::Idle);
    m_form->resetFieldColours();
}

// Leaves a DbError to the caller. The list is emptied before the query, so a failed read shows no
// rows rather than old ones.
void frmSeries::FillSeriesList()
{
    LV1->clear();
    const db::Recordset rs = admin::listSeries();
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto *item = new QTreeWidgetItem(LV1);
        item->setText(0, db::variantText(rs.at(r, QStringLiteral("SeriesID"))));
        item->setText(1, db::variantText(rs.at(r, QStringLiteral("SeriesName"))));
    }
}

void frmSeries::ClearTextBoxes()
{
    txtSeriesID->clear();
    txtSeriesName->clear();
}

void frmSeries::toBrowsing()
{
    ClearTextBoxes();
    FillSeriesList();
    m_form->setMode(ui::EntryMode::Idle);
}

void frmSeries::cmdAdd_Click()
{
    // The first press opens an empty entry; the next one, in Adding mode, stores it. Clearing the
    // ID too means Update and Delete find no series while a new one is typed.
    if (m_form->mode() != ui::EntryMode::Adding) {
        m_form->setMode(ui::EntryMode::Adding);
        ClearTextBoxes();
        m_form->resetFieldColours();
        txtSeriesName->setFocus();
        return;
    }
    try {
        const qint64 id = admin::addSeries(txtSeriesName->text());
        txtSeriesID->setText(QString::number(id));
        ui::info(QStringLiteral("New Series has been Added."));
        toBrowsing();
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
        txtSeriesName->setFocus();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmSeries::cmdUpdate_Click()
{
    if (txtSeriesID->text().isEmpty()) {
        ui::info(QStringLiteral("No Series to update"));
        return;
    }
    try {
        // The ID and the typed name both stay in their boxes after a refusal, so the next press
        // tries the same series again.
        admin::renameSeries(txtSeriesID->text().toLongLong(), txtSeriesName->text());
        toBrowsing();
        ui::info(QStringLiteral("Series Updated"));
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
        txtSeriesName->setFocus();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmSeries::cmdDelete_Click()
{
    if (txtSeriesID->text().isEmpty()) {
        ui::info(QStringLiteral("No Series to Delete."));
        return;
    }
    try {
        const qint64 id = txtSeriesID->text().toLongLong();
        // Checked ahead of the question, so a series that may not be deleted is refused without
        // asking for a confirmation.
        admin::checkSeriesMayBeDeleted(id);
        // The question shows the stored name, since the name box may hold an unsaved edit.
        const QString name = db::variantText(admin::seriesName(id));
        if (ui::message(QStringLiteral("Series Name: ") + name + QLatin1Char('\n') +
                            QStringLiteral("Are you sure you want to Delete this Series?"),
                        ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        admin::deleteSeries(id);
        toBrowsing();
        ui::info(QStringLiteral("Series Deleted"));
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmSeries::cmdClose_Click()
{
    m_form->closeOrCancel([this] { ClearTextBoxes(); });
}

void frmSeries::LV1_DblClick()
{
    if (m_form->mode() == ui::EntryMode::Adding) {
        ui::info(QStringLiteral("Save your transaction first"));
        return;
    }
    QTreeWidgetItem *item = LV1->currentItem();
    if (LV1->topLevelItemCount() == 0 || !item)
        return;
    try {
        // Only the ID is taken from the row; the name is read afresh, as the list may be older
        // than a rename made elsewhere.
        const qint64 id = item->text(0).toLongLong();
        const QVariant name = admin::seriesName(id);
        if (name.isNull()) { // deleted in another series window meanwhile
            FillSeriesList();
            return;
        }
        m_form->setMode(ui::EntryMode::Editing);
        txtSeriesID->setText(QString::number(id));
        txtSeriesName->setText(db::variantText(name));
        txtSeriesName->setFocus();
        txtSeriesName->selectAll();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}
