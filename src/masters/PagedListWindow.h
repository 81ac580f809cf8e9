#pragma once

#include "masters/ListSearch.h"

#include <QSet>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace widgets {
class PagedList;
}
namespace ui {
class EntryForm;
}
namespace masters {

// The design the address book and the items list share: a search bar over one master
// table shown a page at a time, with New (a new record in the master window), OK (search),
// Print (the rows shown into a new workbook) and Close; a row opens in its master window.
class PagedListWindow : public QWidget
{
    Q_OBJECT
public:
    ~PagedListWindow() override;
    // Searches and shows the first page (or every row when fast search is off).
    void SearchList();
    void cmdOK_Click() { SearchList(); }
    void cmdSendToExcel_Click();
    void cmdNew_Click();
    void cmdClose_Click();

    QLabel *lblTitle;
    QLineEdit *txtSearch;
    QComboBox *cboSearch;
    QCheckBox *chkEnableFastSearch;
    widgets::PagedList *pagedList;
    QFrame *fraWindow;
    QTreeWidget *lv1;
    QLabel *T_Results;
    QLabel *T_Showing_Records;
    QPushButton *cmdNew;
    QPushButton *cmdOK;
    QPushButton *cmdSendToExcel;
    QPushButton *cmdClose;

    // The path of the last workbook written by Print (empty before).
    QString lastExportPath() const { return m_lastExport; }

protected:
    PagedListWindow(const QString &title, const QString &pageCaption, int pageSize,
                    QWidget *parent);
    // The window's own parts.
    virtual ListResult search() = 0;
    virtual QVector<QStringList> rows(const QVector<qint64> &keys) = 0;
    virtual void openRow(qint64 key) = 0;
    virtual QWidget *newMasterWindow() = 0;
    virtual QString exportTitle1() const = 0;
    virtual QString exportTitle2() const = 0;

    // The search bar's row, for the window's own controls.
    QHBoxLayout *searchBar() const { return m_searchBar; }
    ui::EntryForm *form() const { return m_form; }

private:
    QHBoxLayout *m_searchBar;
    ui::EntryForm *m_form;
    QString m_lastExport;
};

} // namespace masters
