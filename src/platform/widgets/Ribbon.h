#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QStackedWidget;
class QTabBar;

namespace widgets {

// A ribbon bar: tabs, categories on a tab and buttons in a category, each known by a text
// id. The Add calls only record; refresh() lays the ribbon out. A click on a button raises
// ButtonClick with the id and the caption it was added with.
class Ribbon : public QWidget
{
    Q_OBJECT

public:
    enum Theme { Black = 0, Blue = 1, Silver = 2 };

    explicit Ribbon(QWidget *parent = nullptr);

    // A value outside 0 to 2 counts as Black.
    void setTheme(int theme);
    int theme() const { return m_theme; }
    // The skin's background picture and back colour, for the window behind the ribbon.
    QPixmap loadBackground() const;
    QColor backColor() const;

    // Pictures of the buttons; a button's picture number is the 1-based index here.
    void setImageList(const QList<QIcon> &pictures);
    void setButtonCenter(bool center);
    bool buttonCenter() const { return m_buttonCenter; }

    void addTab(const QString &id, const QString &caption);
    // A caption's "&&" shows as one ampersand.
    void addCat(const QString &id, const QString &tab, const QString &caption,
                bool dialogButton = false);
    // The caption doubles as the tooltip when none is given.
    void addButton(const QString &id, const QString &category, const QString &caption, int picture,
                   bool more = false, const QString &toolTip = QString());
    void refresh();

    // What the ribbon holds, in the order shown.
    QStringList tabIds() const;
    QStringList categoryIds(const QString &tab) const;
    QStringList buttonIds(const QString &category) const;
    QString tabCaption(const QString &id) const;
    QString categoryCaption(const QString &id) const;
    // The laid-out button (after refresh()), or nullptr.
    QAbstractButton *button(const QString &id) const;
    QAbstractButton *dialogButton(const QString &category) const;
    void setCurrentTab(const QString &id);
    QString currentTab() const;
    // The keyboard to the ribbon: on the button pressed last, while it is shown, else on the
    // tabs.
    void takeFocus();

signals:
    void ButtonClick(const QString &id, const QString &caption);
    void TabClick(const QString &id, const QString &caption);
    void CatClick(const QString &id, const QString &caption);

protected:
    // Enter on a focused button presses it, as Space does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tab
    {
        QString id, caption;
    };
    struct Category
    {
        QString id, tab, caption;
        bool dialogButton = false;
    };
    struct Button
    {
        QString id, category, caption, toolTip;
        int picture = 0;
        bool more = false;
    };

    void applyTheme();
    QWidget *buildPage(const Tab &tab);
    QWidget *buildCategory(const Category &category);

    QList<Tab> m_tabs;
    QList<Category> m_categories;
    QList<Button> m_buttons;
    QList<QIcon> m_pictures;
    int m_theme = Black;
    bool m_buttonCenter = true;

    QTabBar *m_tabBar;
    QStackedWidget *m_pages;
    QList<QAbstractButton *> m_buttonWidgets;
    QList<QAbstractButton *> m_dialogWidgets;
    QString m_lastPressed;
};

} // namespace widgets
