#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The start screen: every company database found under the data path, and the way in to
// opening, creating, backing up, restoring and repairing companies and to the data path.
class frmCompanyMaster : public QWidget
{
    Q_OBJECT

public:
    // List columns; only Company and F.Y. From are shown.
    enum Column {
        ColCompany,
        ColCompanyId,
        ColPath,
        ColYearFrom,
        ColDbType,
        ColCatalyst,
        ColFolderName
    };

    explicit frmCompanyMaster(QWidget *parent = nullptr);

    // Adds a row per company database in `folder` and its subfolders.
    void ListFolders(const QString &folder);
    // Lists the stored data path again, as when the window becomes active.
    void Form_Activate();
    // Opens the selected company: data folder, database, upgrade, then the login window.
    void OpenSelectedCompany();
    // Compacts the selected company's database after a confirmation (F7).
    void RefreshSelectedCompany();
    // Lists a folder typed into or chosen for the path box.
    void ListChosenFolder(const QString &folder);

    QLabel *lblHeader;
    QLabel *Label2;
    QLineEdit *txtDefaultPath;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *lblYoutube;
    QLabel *lblYoutube1;
    QTreeWidget *LV1;
    QLabel *Label1;
    QLineEdit *txtSearch;
    QPushButton *cmdCreateCompany;
    QPushButton *cmdSetDatabasePath;
    QPushButton *cmdBackup;
    QPushButton *cmdChangeSession;
    QPushButton *cmdRepair;
    QPushButton *cmdClose;
    QToolButton *Image2[4];

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void cmdCreateCompany_Click();
    void cmdSetDatabasePath_Click();
    void cmdBackup_Click();
    void cmdChangeSession_Click();
    void cmdRepair_Click();
    // The company chosen in the list, with its folder; null when none is.
    QTreeWidgetItem *selectedCompany() const;
    void chooseFolder();
    void lockPathBox(bool locked);
    void showSelectedFolder();
    void openVideo(const char *settingKey);
};
