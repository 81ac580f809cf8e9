#pragma once

#include "masters/PagedListWindow.h"

// The items list: the garment items with their short names and tags, searched as the user
// types.
class frmItemsList : public masters::PagedListWindow
{
    Q_OBJECT
public:
    explicit frmItemsList(QWidget *parent = nullptr);

protected:
    masters::ListResult search() override;
    QVector<QStringList> rows(const QVector<qint64> &keys) override;
    void openRow(qint64 key) override;
    QWidget *newMasterWindow() override;
    QString exportTitle1() const override { return QStringLiteral("LIST OF"); }
    QString exportTitle2() const override { return QStringLiteral("ITEMS"); }
};
