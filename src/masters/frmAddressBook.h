#pragma once

#include "masters/PagedListWindow.h"

#include <functional>

// The address book: the accounts with their addresses, phones and dates, searched by one of
// eleven fields and narrowed to this month's birthdays or anniversaries. It hosts the bulk
// message panel of customer messaging, which reads the ticked rows.
class frmAddressBook : public masters::PagedListWindow
{
    Q_OBJECT
public:
    explicit frmAddressBook(QWidget *parent = nullptr);

    QComboBox *cboAnniversary;
    // The place of the bulk-message panel, hidden until "&SMS" shows it.
    QFrame *fraSMS;
    QPushButton *cmdSMS;

    // Messaging puts its panel into fraSMS through this, once per window.
    using SmsPanelInstaller = std::function<void(frmAddressBook *)>;
    static void setSmsPanelInstaller(SmsPanelInstaller installer);

    // The month "this month" means; today's by default (tests set it).
    int month = 0;

protected:
    masters::ListResult search() override;
    QVector<QStringList> rows(const QVector<qint64> &keys) override;
    void openRow(qint64 key) override;
    QWidget *newMasterWindow() override;
    QString exportTitle1() const override { return QStringLiteral("ADDRESS"); }
    QString exportTitle2() const override { return QStringLiteral("BOOK"); }
};
