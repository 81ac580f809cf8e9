#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ui {
class EntryForm;
}

// The order series: a list, one name box and the buttons of a small master window.
class frmSeries : public QWidget
{
    Q_OBJECT

public:
    explicit frmSeries(QWidget *parent = nullptr);

    QGroupBox *fraInformation;
    QLineEdit *txtSeriesName;
    QTreeWidget *LV1;
    QPushButton *cmdAdd;
    QPushButton *cmdUpdate;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QLineEdit *txtSeriesID;

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void LV1_DblClick();

private:
    void buildWindow();
    void Form_Load();
    void FillSeriesList();
    void ClearTextBoxes();
    void toBrowsing();

    ui::EntryForm *m_form;
};
