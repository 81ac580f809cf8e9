#include "masters/LookupMasterWindow.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/TextHelpers.h"
#include "masters/MastersText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

namespace {

void showError(const db::DbError &e)
{
    ui::errorBox(e.number(), e.description());
}

void information(const QString &text)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Information);
}

QFont entryFont()
{
    QFont f(QStringLiteral("Trebuchet MS"));
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

} // namespace

LookupMasterWindow::LookupMasterWindow(const LookupDefinition &definition, const QString &word,
                                       const QString &title, const QString &nameLabel,
                                       const QString &nameBox, const QString &keyBox,
                                       const QStringList &headings, QWidget *parent)
    : QWidget(parent), m_def(definition), m_word(word)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(474, 451); // 7110 x 6765 twips
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_title = new QLabel(title, this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Tw Cen MT Condensed Extra Bold"));
    titleFont.setPointSizeF(20.25);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    fraInformation = new QFrame(this);
    fraInformation->setObjectName(QStringLiteral("fraInformation"));
    auto *entry = new QGridLayout(fraInformation);
    m_name = new QLineEdit(fraInformation);
    m_name->setObjectName(nameBox);
    QPalette navy = m_name->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    m_name->setPalette(navy);
    m_name->setFont(entryFont());
    entry->addWidget(new QLabel(nameLabel, fraInformation), 0, 0);
    entry->addWidget(m_name, 0, 1);
    if (!definition.rateColumn.isEmpty()) {
        m_rate = new QLineEdit(fraInformation);
        m_rate->setObjectName(QStringLiteral("txtDiscountRate"));
        m_rate->setPalette(navy);
        m_rate->setFont(entryFont());
        m_rate->setMaximumWidth(120);
        entry->addWidget(new QLabel(QStringLiteral("Discount [%]"), fraInformation), 1, 0);
        entry->addWidget(m_rate, 1, 1, Qt::AlignLeft);
    }

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    LV1->setAllColumnsShowFocus(true);
    LV1->setHeaderLabels(headings);
    LV1->setColumnHidden(0, true); // the key
    LV1->setColumnWidth(1, headings.size() > 2 ? 290 : 430);
    if (headings.size() > 2)
        LV1->headerItem()->setTextAlignment(2, Qt::AlignRight);
    data::StripeListView(LV1);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { LV1_DblClick(); });

    auto *hidden = new QFrame(this);
    hidden->setVisible(false);
    m_key = new QLineEdit(hidden);
    m_key->setObjectName(keyBox);
    m_key->setReadOnly(true);
    m_key->setFocusPolicy(Qt::NoFocus);

    cmdAdd = new QPushButton(QStringLiteral("&New"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    QFont buttonFont(QStringLiteral("Trebuchet MS"));
    buttonFont.setPointSizeF(11.25);
    buttonFont.setBold(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose}) {
        b->setFont(buttonFont);
        buttons->addWidget(b);
    }
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(fraInformation);
    layout->addWidget(LV1, 1);
    layout->addLayout(buttons);
    layout->addWidget(hidden);

    m_form = new ui::EntryForm(this);
    m_form->setButtons(cmdAdd, cmdUpdate, cmdDelete, cmdClose);
    m_form->setEntryAreas({fraInformation});
    m_form->addTextBox(m_name);
    data::installKeyFilter(m_name, data::KeyPressNoQuotes);
    if (m_rate) {
        m_form->addTextBox(m_rate);
        data::installKeyFilter(m_rate, data::KeyPressDecimal);
    }
    m_form->addField(LV1);

    // Loading.
    ClearTextBoxes();
    data::OpenCompanyDatabase();
    FillList();
    m_form->setMode(ui::EntryMode::Idle);
    ResetFieldColours();
}

void LookupMasterWindow::FillList()
{
    LV1->clear();
    try {
        const db::Recordset rs = lookupRows(m_def);
        QList<QTreeWidgetItem *> items;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList texts{QString::number(rs.at(r, m_def.keyColumn).toLongLong()),
                              db::variantText(rs.at(r, m_def.nameColumn))};
            if (!m_def.rateColumn.isEmpty())
                texts << QString::number(db::variantNumber(rs.at(r, m_def.rateColumn)), 'f', 2);
            auto *item = new QTreeWidgetItem(texts);
            if (texts.size() > 2)
                item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        LV1->addTopLevelItems(items);
    } catch (const db::DbError &e) {
        showError(e);
    }
}

void LookupMasterWindow::LoadFields(const db::Recordset &row)
{
    m_key->setText(QString::number(row.id(m_def.keyColumn)));
    m_name->setText(row.text(m_def.nameColumn));
    if (m_rate)
        m_rate->setText(plainNumber(row.number(m_def.rateColumn)));
}

void LookupMasterWindow::ClearTextBoxes()
{
    m_name->clear();
    if (m_rate)
        m_rate->clear();
    m_key->clear();
}

void LookupMasterWindow::ResetFieldColours()
{
    m_form->resetFieldColours();
}

void LookupMasterWindow::cmdAdd_Click()
{
    if (m_form->mode() != ui::EntryMode::Adding) {
        ClearTextBoxes();
        m_form->setMode(ui::EntryMode::Adding);
        ResetFieldColours();
        m_name->setFocus();
        return;
    }
    if (m_name->text().isEmpty()) {
        information(QStringLiteral("Fill up %1 Name").arg(m_word));
        m_name->setFocus();
        return;
    }
    ResetFieldColours();
    try {
        const qint64 key =
            addLookup(m_def, m_name->text(), m_rate ? typedNumber(m_rate->text()) : 0);
        m_key->setText(QString::number(key));
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    information(QStringLiteral("New %1 has been Added.").arg(m_word));
    ClearTextBoxes();
    FillList();
    m_form->setMode(ui::EntryMode::Idle);
}

void LookupMasterWindow::LV1_DblClick()
{
    if (m_form->mode() == ui::EntryMode::Adding) {
        information(QStringLiteral("Save your transaction first"));
        return;
    }
    QTreeWidgetItem *item = LV1->currentItem();
    if (LV1->topLevelItemCount() == 0 || !item)
        return;
    try {
        const db::Recordset row = lookupRow(m_def, item->text(0).toLongLong());
        if (row.isEmpty())
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        LoadFields(row);
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    m_form->setMode(ui::EntryMode::Editing);
    m_name->setFocus();
    m_name->selectAll();
}

void LookupMasterWindow::cmdUpdate_Click()
{
    if (m_key->text().isEmpty()) {
        information(QStringLiteral("No %1 to update").arg(m_word));
        return;
    }
    if (m_name->text().isEmpty()) {
        information(QStringLiteral("Fill up %1 Name").arg(m_word));
        m_name->setFocus();
        return;
    }
    try {
        updateLookup(m_def, m_key->text().toLongLong(), m_name->text(),
                     m_rate ? typedNumber(m_rate->text()) : 0);
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    ClearTextBoxes();
    FillList();
    m_form->setMode(ui::EntryMode::Idle);
    information(QStringLiteral("%1 Updated").arg(m_word));
}

void LookupMasterWindow::cmdDelete_Click()
{
    if (m_key->text().isEmpty()) {
        information(QStringLiteral("No %1 to Delete.").arg(m_word));
        return;
    }
    const qint64 key = m_key->text().toLongLong();
    try {
        const QString used = lookupUseMessage(m_def, key);
        if (!used.isEmpty()) {
            ui::message(used, ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("Can Not Delete"));
            return;
        }
        const db::Recordset row = lookupRow(m_def, key);
        if (row.isEmpty())
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        const QString question =
            QStringLiteral("%1 Name: %2\nAre you sure you want to Delete this %1?")
                .arg(m_word, row.text(m_def.nameColumn));
        if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        deleteLookup(m_def, key);
    } catch (const db::DbError &e) {
        showError(e);
        return;
    }
    ClearTextBoxes();
    FillList();
    m_form->setMode(ui::EntryMode::Idle);
    information(QStringLiteral("%1 Deleted").arg(m_word));
}

void LookupMasterWindow::cmdClose_Click()
{
    if (m_form->mode() == ui::EntryMode::Idle) {
        ui::closeEntryWindow(this);
        return;
    }
    if (!ui::askCancelTransaction())
        return;
    ClearTextBoxes();
    m_form->setMode(ui::EntryMode::Idle);
}

LookupMasterWindow::~LookupMasterWindow()
{
    m_form->release();
}

} // namespace masters
