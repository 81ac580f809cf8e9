/*
 * Builds the window that reports share and leads every way of starting a search to the derived
 * class's runSearch(). The constructor lays out four rows and leaves the middle ones and the
 * footer empty; the derived window fills them, and then calls finishControls(), which registers
 * the fields and the tab order from what it finds at that moment. OK, F9 and activation all end in
 * runSearch(). The search is to call noteSearch(), because periodText() reads the noted dates and
 * not the pickers.
 */
#include "platform/widgets/ReportFrame.h"

#include "platform/core/AppFolder.h"
#include "platform/ui/Activation.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/ExportNotice.h"
#include "platform/widgets/PagedList.h"
#include "platform/xlsx/Workbook.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace widgets {

// runSearch() is pure virtual here, so it is only named inside the OK button's lambda and is
// resolved at the click, when the derived window is complete.
ReportFrame::ReportFrame(const Design &design, QWidget *parent)
    : QWidget(parent), m_cycles(design.bookCycles)
{
    setObjectName(design.objectName);
    setWindowTitle(design.title);
    // Closing deletes the window, so it must be made with new, and a plain pointer to it is
    // dangling after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // A child window without caption bar or control box, at its place in the main window.
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Untitled, false, false, design.offset});
    resize(design.size);
    // A child widget fills itself with its palette's Window colour only when this is on; without
    // it the colour set below would not show.
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0xED, 0xF3, 0xF3));
    setPalette(back);

    lblHeader = new QLabel(design.header, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont font = lblHeader->font();
    font.setPointSizeF(15.75);
    font.setBold(true);
    lblHeader->setFont(font);

    auto *top = m_topRow = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch();
    // Each call appends a caption and a picker to the top row, so the order of the calls is the
    // order on screen, from left to right.
    const auto picker = [this, top](const QString &name, const QString &caption) {
        auto *d = new QDateEdit(this);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setToolTip(QStringLiteral("Click to Choose End Date"));
        top->addWidget(new QLabel(caption, this));
        top->addWidget(d);
        return d;
    };
    // FromTo makes both pickers, OneDay only dtpToDate, None neither. The period itself is not
    // kept: later methods test these two pointers for null instead.
    if (design.period == ReportPeriod::FromTo)
        dtpFromDate = picker(QStringLiteral("dtpFromDate"), QStringLiteral("From"));
    if (design.period == ReportPeriod::FromTo)
        dtpToDate = picker(QStringLiteral("dtpToDate"), QStringLiteral("To"));
    else if (design.period == ReportPeriod::OneDay) {
        dtpToDate = picker(QStringLiteral("dtpToDate"), QStringLiteral("Report Date"));
        dtpToDate->setToolTip(QStringLiteral("Click to Choose Date"));
    }
    const auto button = [this, top](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        top->addWidget(b);
        return b;
    };
    cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    // Without the export cmdExcel stays null, which is why finishControls() tests its buttons
    // before chaining them.
    if (design.excel)
        cmdExcel = button(QStringLiteral("cmdExcel"), QStringLiteral("&Excel"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    m_searchRow = new QHBoxLayout;
    m_listArea = new QVBoxLayout;
    fraTotals = new QFrame(this);
    fraTotals->setObjectName(QStringLiteral("fraTotals"));
    m_totalsRow = new QHBoxLayout(fraTotals);
    m_totalsRow->setContentsMargins(0, 0, 0, 0);
    m_footerRow = new QHBoxLayout;
    auto *footer = new QHBoxLayout;
    footer->addLayout(m_footerRow);
    footer->addStretch();
    footer->addWidget(fraTotals);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(m_searchRow);
    // The stretch of 1 gives the lists all the spare height; the other rows keep the height they
    // need.
    main->addLayout(m_listArea, 1);
    main->addLayout(footer);

    m_form = new ui::EntryForm(this);
    m_form->setCancelButton(cmdClose);
    // Only OK and Close get an action here; Print and Excel do nothing until one is connected to
    // them.
    onClick(cmdOK, [this] { runSearch(); });
    onClick(cmdClose, [this] { ui::closeWindow(this); });
}

void ReportFrame::onClick(QAbstractButton *button, std::function<void()> action)
{
    ui::onDatedClick(button, std::move(action), [this] { return ui::endDateTyping(this); });
}

ReportFrame::~ReportFrame()
{
    // Runs while the buttons and fields still exist: QWidget's destructor deletes the children
    // only after this body has ended.
    m_form->release();
}

QLineEdit *ReportFrame::addTotal(const QString &caption)
{
    auto *box = new QLineEdit(fraTotals);
    // Being read-only also keeps the box out of the form's fields in finishControls().
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(110);
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, fraTotals));
    column->addWidget(box);
    m_totalsRow->addLayout(column);
    return box;
}

PagedList *ReportFrame::addPagedList(const QString &objectName, QBoxLayout *into)
{
    auto *list = new PagedList(this);
    // The paged list and the tree inside it carry the same name, so a findChild() by that name
    // tells them apart only by the type asked for.
    list->setObjectName(objectName);
    list->list()->setObjectName(objectName);
    list->setSpaceOpens(true);
    list->setPageCaption(QStringLiteral("Watch Window No. :"));
    list->counterFrame()->hide(); // shown by the windows that page
    ui::StripeListView(list->list());
    (into ? into : m_listArea)->addWidget(list, 1);
    return list;
}

// Call it once the last control is in its layout: one added later is neither a field of the form
// nor placed in the tab chain.
void ReportFrame::finishControls()
{
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children) {
        // Lists take Enter themselves: it opens their row.
        bool inList = false;
        // The walk starts at the control itself, so a list is left out along with everything
        // inside it.
        for (QWidget *p = w; p && p != this; p = p->parentWidget())
            inList = inList || qobject_cast<QAbstractItemView *>(p);
        if (inList)
            continue;
        // A picker's inner editor is a QLineEdit, so it ends in this branch and is dropped, while
        // the picker itself reaches the next one. Each picker thus becomes one field, not two.
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // A picker's own editor and the total boxes are no fields of their own.
            if (!edit->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) &&
                !qobject_cast<QComboBox *>(edit->parentWidget()))
                m_form->addTextBox(edit);
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                   qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            m_form->addField(w);
        }
    }
    m_form->resetFieldColours();

    // The tab chain follows the rows as they stand, not the order the controls were made in
    // (the frame makes its buttons before the window adds its search controls): the period
    // and the search row's fields lead to OK; the search row's own buttons come after Close.
    QList<QWidget *> chain;
    // Push buttons are set aside here while other controls go straight into the chain, so that
    // they can follow the fixed buttons.
    QList<QWidget *> searchButtons;
    const QList<QWidget *> buttons = {cmdOK, cmdPrint, cmdExcel, cmdClose};
    // Walks a layout depth first. A null layout ends the recursion, as for a spacer, which has
    // neither widget nor layout, or a widget without a layout of its own.
    std::function<void(QLayout *)> collect = [&](QLayout *layout) {
        for (int i = 0; layout && i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            QWidget *w = item->widget();
            if (!w) {
                collect(item->layout());
                continue;
            }
            if (buttons.contains(w))
                continue;
            // A box that only shows a figure is no stop for Enter or Tab.
            if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->isReadOnly())
                edit->setFocusPolicy(Qt::ClickFocus);
            // A control that Tab does not stop at is taken as a container and searched through its
            // layout. A read-only box, just set to ClickFocus, comes here too and so drops out of
            // the chain.
            if (!(w->focusPolicy() & Qt::TabFocus))
                collect(w->layout());
            else if (qobject_cast<QPushButton *>(w))
                searchButtons << w;
            else
                chain << w;
        }
    };
    collect(m_topRow);
    collect(m_searchRow);
    for (QWidget *b : buttons)
        if (b)
            chain << b;
    chain << searchButtons;
    // Emptied before the second use, or the search row's buttons would enter the chain again after
    // the lists.
    searchButtons.clear();
    collect(m_listArea);
    collect(m_footerRow);
    chain << searchButtons;
    // Each call puts one control right after the one before it, so the pairs must run in chain
    // order: for a, b, c first (a, b), then (b, c).
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// No index is stored: the header's text is the state, compared exactly. With a cycle of A, B, C
// and B in the header the result is 1.
int ReportFrame::bookIndex() const
{
    const QString caption = lblHeader->text();
    for (const QStringList &cycle : m_cycles) {
        const qsizetype i = cycle.indexOf(caption);
        if (i >= 0)
            return int(i);
    }
    return 0;
}

QString ReportFrame::nextCaption(const QList<QStringList> &cycles, const QString &caption)
{
    for (const QStringList &cycle : cycles) {
        const qsizetype i = cycle.indexOf(caption);
        // A hit means the cycle is not empty, so the remainder is never taken by zero. In a cycle
        // of three the last caption has i = 2, and (2 + 1) % 3 = 0 leads back to the first.
        if (i >= 0)
            return cycle.at((i + 1) % cycle.size());
    }
    // With no cycle to start from, the caption comes back unchanged.
    return cycles.isEmpty() || cycles.first().isEmpty() ? caption : cycles.first().first();
}

void ReportFrame::switchBook()
{
    if (m_cycles.isEmpty() || !bookSwitchAllowed())
        return;
    // The caption changes before the search, so that noteSearch() records the new book with the
    // new rows.
    lblHeader->setText(nextCaption(m_cycles, lblHeader->text()));
    runSearch();
}

void ReportFrame::refreshOnActivation(std::function<bool()> when)
{
    ui::onActivated(this, [this, when] {
        // A reversed period was refused when it was asked for; coming back to the window (or
        // closing that box) does not ask again.
        if (dtpFromDate && dtpToDate && dtpFromDate->date() > dtpToDate->date())
            return;
        // An empty `when` counts as yes. It is tested first because calling an empty std::function
        // throws.
        if (!when || when())
            runSearch();
    });
}

void ReportFrame::noteSearch()
{
    // The values fill Searched by position. Its two dates have the same type, so swapping those
    // members would swap the period without a compile error.
    m_searched = {lblHeader->text(), dtpFromDate ? dtpFromDate->date() : QDate(),
                  dtpToDate ? dtpToDate->date() : QDate()};
}

QString ReportFrame::periodText(const QString &from, const QString &to) const
{
    // A missing picker drops only its date; the words in `from` and `to` are kept. Before the
    // first noteSearch() the dates are invalid and give empty texts.
    const QString format = QStringLiteral("dd-MM-yyyy");
    return from + (dtpFromDate ? m_searched.from.toString(format) : QString()) + to +
           (dtpToDate ? m_searched.to.toString(format) : QString());
}

bool ReportFrame::exportWorkbook(const QString &base, const QStringList &titles,
                                 const QStringList &headings, const QVector<QStringList> &rows,
                                 const QList<xlsx::ColumnKind> &kinds)
{
    const QDir folder(platform::appPath(QStringLiteral("Temp")));
    folder.mkpath(QStringLiteral("."));
    const QString name = base + QLatin1Char(' ') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(name + QStringLiteral(".xlsx"));
    // The stamp counts whole seconds, so a second export within one would meet the same name: it
    // gets " (2)", the next " (3)". arg() works on the suffix alone, so a percent sign in `base`
    // is left as it is.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(name + QStringLiteral(" (%1).xlsx").arg(n));

    // Only xlsx::Error becomes a message and false; any other exception goes on to the caller.
    try {
        xlsx::writeReport(path, titles, headings, rows, kinds);
    } catch (const xlsx::Error &e) {
        showFailedExport(path, e.reason());
        return false;
    }
    // Set only after a successful write, so after a failure lastExportPath() still names the
    // earlier workbook.
    m_lastExport = path;
    showWrittenExport(path);
    return true;
}

void ReportFrame::keyPressEvent(QKeyEvent *event)
{
    // F9 arrives here only when the focused control has not used it. Returning without the base
    // call keeps it from going on to the parent.
    if (event->key() == Qt::Key_F9) {
        switchBook();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace widgets
