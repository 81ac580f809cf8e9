/*
 * Shows tabs, each with a page of captioned groups of buttons, and reports clicks as signals
 * carrying an id and a caption. The add calls only record tabs, categories and buttons, tied
 * together by their ids; refresh() then deletes the old widgets and builds new ones from the
 * records, so nothing added is seen before it runs. The tab bar, the stack of pages and m_tabs
 * share one index, which the switching of pages relies on. Colours come from the theme through one
 * style sheet and can change without a rebuild.
 */
#include "platform/widgets/Ribbon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

namespace {

// skin() fills this by position, so the order of the members matters. The first four go into the
// style sheet; `back` serves backColor() and loadBackground().
struct Skin
{
    QColor top, bottom, text, border, back;
};

Skin skin(int theme)
{
    switch (theme) {
    case Ribbon::Blue:
        return {QColor(0xE3, 0xED, 0xFA), QColor(0xC4, 0xD8, 0xF2), QColor(0x15, 0x42, 0x8B),
                QColor(0x8D, 0xB2, 0xE3), QColor(0xBF, 0xDB, 0xFF)};
    case Ribbon::Silver:
        return {QColor(0xF4, 0xF5, 0xF7), QColor(0xDA, 0xDD, 0xE2), QColor(0x30, 0x30, 0x30),
                QColor(0xA8, 0xAB, 0xB2), QColor(0xD0, 0xD4, 0xDB)};
    // Takes Black and any number without a case of its own, so a skin always comes back.
    default:
        return {QColor(0x5A, 0x5A, 0x5A), QColor(0x2E, 0x2E, 0x2E), QColor(0xF0, 0xF0, 0xF0),
                QColor(0x1A, 0x1A, 0x1A), QColor(0x53, 0x53, 0x53)};
    }
}

// Category captions are shown as text, not as mnemonics: "&&" stands for one "&".
QString shownCaption(const QString &caption)
{
    QString out = caption;
    // "A && B" becomes "A & B"; a single "&" stays.
    return out.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

Ribbon::Ribbon(QWidget *parent)
    : QWidget(parent), m_tabBar(new QTabBar(this)), m_pages(new QStackedWidget(this))
{
    // Without this a QWidget subclass does not paint the background its style sheet gives it.
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_pages);
    connect(m_tabBar, &QTabBar::currentChanged, this,
            [this](int index) { m_pages->setCurrentIndex(index); });
    // Comes from clicks only, also on the tab already shown, so a change made by key or by
    // setCurrentTab() emits no TabClick. A click beside the tabs gives -1, which the check drops.
    connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index < m_tabs.size())
            emit TabClick(m_tabs[index].id, m_tabs[index].caption);
    });
    applyTheme();
}

void Ribbon::setTheme(int theme)
{
    // A number outside Black to Silver falls back to Black.
    m_theme = (theme >= Black && theme <= Silver) ? theme : Black;
    applyTheme();
}

QColor Ribbon::backColor() const
{
    return skin(m_theme).back;
}

QPixmap Ribbon::loadBackground() const
{
    const Skin s = skin(m_theme);
    // A small tile that repeats without seams: the skin's colour with a faint weave.
    QPixmap picture(8, 8);
    picture.fill(s.back);
    QPainter p(&picture);
    p.setPen(s.back.lighter(106));
    // Both diagonals run from corner to corner, so they go on in the neighbouring tiles. They
    // share no pixel (x = y and x + y = 7 have no whole solution), so neither covers the other.
    p.drawLine(0, 0, 7, 7);
    p.setPen(s.back.darker(103));
    p.drawLine(0, 7, 7, 0);
    return picture;
}

void Ribbon::setImageList(const QList<QIcon> &pictures)
{
    // Read while refresh() builds the buttons; a later change shows only after the next refresh().
    m_pictures = pictures;
}

void Ribbon::setButtonCenter(bool center)
{
    m_buttonCenter = center;
}

void Ribbon::addTab(const QString &id, const QString &caption)
{
    m_tabs.append({id, caption});
}

// The tab need not exist yet, since the two are matched by id in refresh(). A category whose tab
// id matches no tab is kept but gets no widget.
void Ribbon::addCat(const QString &id, const QString &tab, const QString &caption,
                    bool dialogButton)
{
    m_categories.append({id, tab, caption, dialogButton});
}

// `picture` counts from 1 in the image list; 0 or a number past its end gives a button without an
// icon.
void Ribbon::addButton(const QString &id, const QString &category, const QString &caption,
                       int picture, bool more, const QString &toolTip)
{
    Button b;
    b.id = id;
    b.category = category;
    b.caption = caption;
    b.picture = picture;
    b.more = more;
    b.toolTip = toolTip;
    m_buttons.append(b);
}

// Qt style sheets write the class widgets::Ribbon as widgets--Ribbon. The names after "#" must
// match the object names set in buildPage() and buildCategory(), or those rules stop applying. %1
// to %4 are top, bottom, text and border.
void Ribbon::applyTheme()
{
    const Skin s = skin(m_theme);
    setStyleSheet(
        QStringLiteral("widgets--Ribbon { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 %1, stop:1 %2); border-bottom: 1px solid %4; }"
                       "QTabBar::tab { color: %3; padding: 4px 14px; "
                       "background: transparent; border: 1px solid transparent; }"
                       "QTabBar::tab:selected { background: %1; border: 1px solid %4; "
                       "border-bottom: none; }"
                       "QStackedWidget, QWidget#RibbonPage { background: transparent; }"
                       "QFrame#RibbonCategory { border: none; border-right: 1px solid %4; }"
                       "QLabel, QToolButton { color: %3; background: transparent; }"
                       "QToolButton:hover { background: %1; border: 1px solid %4; "
                       "border-radius: 3px; }")
            .arg(s.top.name(), s.bottom.name(), s.text.name(), s.border.name()));
}

QWidget *Ribbon::buildCategory(const Category &category)
{
    // Has no parent yet; it gets one when buildPage() puts it into the page's layout.
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("RibbonCategory"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(4, 2, 4, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    // This stretch and the one after the buttons share the spare width and so centre them; with
    // only the latter they stand at the left.
    if (m_buttonCenter)
        row->addStretch();
    for (const Button &b : std::as_const(m_buttons)) {
        if (b.category != category.id)
            continue;
        auto *tb = new QToolButton(frame);
        tb->setText(b.caption);
        tb->setToolTip(b.toolTip.isEmpty() ? b.caption : b.toolTip);
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tb->setAutoRaise(true);
        tb->setIconSize(QSize(32, 32));
        tb->setMinimumWidth(54);
        // Picture 1 is m_pictures[0].
        if (b.picture >= 1 && b.picture <= m_pictures.size())
            tb->setIcon(m_pictures[b.picture - 1]);
        // button() finds the widget again by this property.
        tb->setProperty("ribbonId", b.id);
        // The lambda needs its own copies: `b` refers into m_buttons, whose elements may move when
        // another button is added.
        const QString id = b.id, caption = b.caption;
        connect(tb, &QToolButton::clicked, this, [this, id, caption] {
            // Noted before the signal, so a slot that calls takeFocus() already finds this button.
            m_lastPressed = id;
            emit ButtonClick(id, caption);
        });
        tb->installEventFilter(this);
        row->addWidget(tb);
        m_buttonWidgets.append(tb);
    }
    row->addStretch();
    column->addLayout(row, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    auto *label = new QLabel(shownCaption(category.caption), frame);
    label->setAlignment(Qt::AlignCenter);
    bottom->addWidget(label, 1);
    if (category.dialogButton) {
        auto *dlg = new QToolButton(frame);
        dlg->setAutoRaise(true);
        dlg->setArrowType(Qt::DownArrow);
        dlg->setFixedSize(14, 14);
        // The arrow carries its category's id under the same property name, but sits in a list of
        // its own, so a button with an equal id is not mistaken for it.
        dlg->setProperty("ribbonId", category.id);
        const QString id = category.id, caption = category.caption;
        connect(dlg, &QToolButton::clicked, this,
                [this, id, caption] { emit CatClick(id, caption); });
        dlg->installEventFilter(this);
        bottom->addWidget(dlg);
        m_dialogWidgets.append(dlg);
    }
    column->addLayout(bottom);
    return frame;
}

QWidget *Ribbon::buildPage(const Tab &tab)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("RibbonPage"));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(2);
    for (const Category &c : std::as_const(m_categories))
        if (c.tab == tab.id)
            row->addWidget(buildCategory(c));
    // Keeps the categories together at the left.
    row->addStretch();
    return page;
}

void Ribbon::refresh()
{
    // Must be read before the tabs are removed, since it comes from the tab bar's index.
    const QString current = currentTab();
    // Both lists point to widgets deleted below; emptied first, they never hold a dangling
    // pointer.
    m_buttonWidgets.clear();
    m_dialogWidgets.clear();
    // Removing and adding tabs would otherwise send currentChanged and move the pages halfway
    // through the rebuild. As the signal is blocked to the end, the page is set by hand below.
    const QSignalBlocker block(m_tabBar);
    while (m_tabBar->count() > 0)
        m_tabBar->removeTab(0);
    while (m_pages->count() > 0) {
        QWidget *w = m_pages->widget(0);
        m_pages->removeWidget(w);
        // removeWidget() only takes the page out of the stack; the delete frees it with its
        // categories and buttons.
        delete w;
    }
    for (const Tab &t : std::as_const(m_tabs)) {
        m_tabBar->addTab(t.caption);
        m_pages->addWidget(buildPage(t));
    }
    // The first tab is shown when none was current before.
    int index = 0;
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].id == current)
            index = i;
    m_tabBar->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
    applyTheme();
}

// This and the lookups of ids and captions below read the records, not the widgets, so they also
// answer for what was added since the last refresh().
QStringList Ribbon::tabIds() const
{
    QStringList ids;
    for (const Tab &t : m_tabs)
        ids << t.id;
    return ids;
}

QStringList Ribbon::categoryIds(const QString &tab) const
{
    QStringList ids;
    for (const Category &c : m_categories)
        if (c.tab == tab)
            ids << c.id;
    return ids;
}

QStringList Ribbon::buttonIds(const QString &category) const
{
    QStringList ids;
    for (const Button &b : m_buttons)
        if (b.category == category)
            ids << b.id;
    return ids;
}

QString Ribbon::tabCaption(const QString &id) const
{
    for (const Tab &t : m_tabs)
        if (t.id == id)
            return t.caption;
    // An unknown id gives an empty text; a known one gives the caption as it was added, with "&&"
    // not reduced.
    return QString();
}

QString Ribbon::categoryCaption(const QString &id) const
{
    for (const Category &c : m_categories)
        if (c.id == id)
            return c.caption;
    return QString();
}

// Searches the built widgets, so it finds nothing before refresh(), and a pointer it returned is
// dangling after the next one.
QAbstractButton *Ribbon::button(const QString &id) const
{
    for (QAbstractButton *b : m_buttonWidgets)
        if (b->property("ribbonId").toString() == id)
            return b;
    return nullptr;
}

QAbstractButton *Ribbon::dialogButton(const QString &category) const
{
    for (QAbstractButton *b : m_dialogWidgets)
        if (b->property("ribbonId").toString() == category)
            return b;
    return nullptr;
}

void Ribbon::setCurrentTab(const QString &id)
{
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].id == id && i < m_tabBar->count())
            m_tabBar->setCurrentIndex(i);
}

void Ribbon::takeFocus()
{
    QAbstractButton *last = button(m_lastPressed);
    // A button on a tab other than the current one is not visible, so the focus then goes to the
    // tab bar.
    if (last && last->isVisible() && last->isEnabled())
        last->setFocus(Qt::OtherFocusReason);
    else
        m_tabBar->setFocus(Qt::OtherFocusReason);
}

bool Ribbon::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *b = qobject_cast<QAbstractButton *>(watched);
        // The keypad's Enter carries KeypadModifier, which is masked out so that it works like
        // Return. With Ctrl, Shift or Alt, or while the key repeats, the event takes its normal
        // way, so holding Enter down clicks once.
        if (b && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier) && !key->isAutoRepeat()) {
            if (b->isEnabled())
                b->click();
            // A disabled button swallows the key as well, so it does not reach the parent.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString Ribbon::currentTab() const
{
    const int i = m_tabBar->currentIndex();
    // Empty while the tab bar has no tab, as before the first refresh().
    return (i >= 0 && i < m_tabs.size()) ? m_tabs[i].id : QString();
}

} // namespace widgets
