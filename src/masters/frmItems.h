#pragma once

#include "masters/ItemStore.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class EntryForm;
}

// The garment items and each item's rate card: the jobs that can be booked on the item,
// their rates and the job a new garment line receives by default. Reads the hand-over
// (ModifyMode, ModifyItemID) while it loads.
class frmItems : public QWidget
{
    Q_OBJECT
public:
    explicit frmItems(QWidget *parent = nullptr);
    ~frmItems() override;

    // The New/Save button; the items list calls it to open the window on a new item.
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdAddItem_Click();
    void LV2_DblClick();
    // The Delete key on the rate list.
    void LV2_KeyDelete();
    // Coming back after F3 in the job list reads the job list again.
    void Form_Activate();

    QFrame *fraItem;
    QLineEdit *txtItemName;
    QLineEdit *txtItemShortName;
    QLineEdit *txtNoOfTags;
    QFrame *fraRateCard;
    QComboBox *cboJobName;
    QLineEdit *txtRate;
    QCheckBox *chkDefaultJob;
    QPushButton *cmdAddItem;
    QTreeWidget *LV2;
    QLineEdit *txtItemID;
    QPushButton *cmdAdd;
    QPushButton *cmdUpdate;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;

    // 3 after F3 in the job list; never reset.
    int PendingRefresh = 0;

private:
    void buildWindow();
    void wireWindow();
    void Form_Load();
    bool LoadItemFields(const db::Recordset &item);
    void ClearItemFields();
    void fillJobList();
    QVector<masters::RateRow> rateCard() const;
    masters::ItemRecord itemFields() const;
    bool allowed(const char *action) const;
    void setRow(QTreeWidgetItem *row, bool markDefault);
    void endRowEdit();

    ui::EntryForm *m_form;
    int m_editRow = -1;
    bool m_focusAfterF3 = false;
};
