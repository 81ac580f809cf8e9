#pragma once

#include "admin/Positions.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ui {
class EntryForm;
}

// Positions and the rights of each: the staff's roles and what each may do.
class frmPosition : public QWidget
{
    Q_OBJECT

public:
    explicit frmPosition(QWidget *parent = nullptr);

    QGroupBox *fraPositionInformation;
    QLineEdit *txtPositionName;
    QGroupBox *fraRights;
    QLineEdit *txtSearch;
    QTreeWidget *lv1;
    QPushButton *cmdAdd;
    QPushButton *cmdUpdate;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QLineEdit *txtPositionID;

    // The box of an entry's action (a single-box entry has View only); each box is also
    // named as the program knows it (chkSalesAdd, chkOptions...).
    QCheckBox *rightBox(const QString &entry, const QString &action) const;

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void lv1_DblClick();
    void txtPositionName_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void FillPositionList();
    void ClearPositionForm();
    void LoadPositionRights(qint64 positionId);
    admin::PositionRights boxesToRights() const;
    void toIdle();
    bool mayChangeRights();
    void focusNameBoxAgain();

    QHash<QString, QHash<QString, QCheckBox *>> m_boxes;
    ui::EntryForm *m_form;
};
