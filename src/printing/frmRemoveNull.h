#pragma once

#include <QWidget>

class QPushButton;

// The null repair of the open company's database: one button, "Remove Null".
class frmRemoveNull : public QWidget
{
    Q_OBJECT
public:
    explicit frmRemoveNull(QWidget *parent = nullptr);

    QPushButton *cmdRemoveNull = nullptr;

    void cmdRemoveNull_Click();
};
