#pragma once

#include "printing/Conversions.h"

#include <QHash>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

// Conversion House: a number typed into one unit's field and Enter give the same quantity
// in every other unit of the tab; the results of the tab on show can go to the clipboard.
class frmConversions : public QWidget
{
    Q_OBJECT
public:
    explicit frmConversions(QWidget *parent = nullptr);

    QLabel *Label18 = nullptr;
    QTabWidget *SSTab1 = nullptr;
    std::array<QLineEdit *, printing::conversions::UnitCount> fields{};
    QPushButton *Command2 = nullptr; // Copy Results To Clipboard
    QPushButton *Command1 = nullptr; // Close
    QStatusBar *StatusBar = nullptr;

    QLineEdit *field(const QString &name) const;
    QString statusText() const;

    void convertFrom(int unit);
    void ShowAllValues();
    void Command2_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setStatus(const QString &text);
    QLabel *m_status = nullptr;
    QHash<QObject *, QString> m_hoverTexts;
};
