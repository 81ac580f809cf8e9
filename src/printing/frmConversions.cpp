/*
 * Builds six tab pages of number fields from the unit table and converts between them. Enter in a
 * field is caught by the event filter and goes to convertFrom, which updates the values held by
 * programHeldValues(), outside the window; ShowAllValues then writes them back to the fields. A
 * unit's index is the same in the table, in the fields array and in those values. The same filter
 * drives the status line from the table of hover texts.
 */
#include "printing/frmConversions.h"

#include "platform/ui/WindowShape.h"
#include "printing/WindowHelpers.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace printing::conversions;

namespace {
// Serves both as the bar's tooltip and as the text shown when the bar is pressed.
const QString StatusBarText =
    QStringLiteral("This Status Bar Tells You What Everything in Conversions Does");
}

frmConversions::frmConversions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConversions"));
    ui::setWindowShape(this, {ui::Placement::Centred, ui::Frame::Titled, true});
    setWindowTitle(QStringLiteral("Conversions"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, Qt sends move events only while a button is held. It is set per widget, so
    // each control with a hover text turns it on too.
    setMouseTracking(true);

    Label18 = new QLabel(QStringLiteral("Conversion House"), this);
    Label18->setObjectName(QStringLiteral("Label18"));
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setPointSizeF(15.75);
    heading.setBold(true);
    Label18->setFont(heading);
    Label18->setAlignment(Qt::AlignCenter);
    Label18->setMouseTracking(true);
    Label18->installEventFilter(this);
    m_hoverTexts.insert(Label18, QStringLiteral("Conversion Program"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->installEventFilter(this);
    SSTab1->tabBar()->installEventFilter(this);
    // Pages are added in the order of the Tab values, so a page's index can be cast back to its
    // Tab, as Command2_Click does.
    for (int t = 0; t < 6; ++t) {
        const Tab tab = Tab(t);
        auto *page = new QWidget(SSTab1);
        page->installEventFilter(this);
        auto *grid = new QGridLayout(page);
        // The next free row of the left and of the right half, counted separately.
        int row[2] = {0, 0};
        for (int i = 0; i < UnitCount; ++i) {
            const Unit &unit = Units()[size_t(i)];
            if (unit.tab != tab)
                continue;
            // A left unit takes grid columns 0 and 1, a right one 2 and 3. Dividing by two gives
            // the index of the row counter: 0 / 2 = 0 and 2 / 2 = 1.
            const int column = unit.rightColumn ? 2 : 0;
            auto *label = new QLabel(QString::fromUtf8(unit.label), page);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto *edit = new QLineEdit(page);
            edit->setObjectName(QLatin1String(unit.field));
            edit->setMouseTracking(true);
            edit->installEventFilter(this);
            m_hoverTexts.insert(edit, QStringLiteral("Type in a number in the ") +
                                          QString::fromUtf8(unit.statusWord) +
                                          QStringLiteral(" box and press enter."));
            // Stored under the unit's table index, not its place on the page.
            fields[size_t(i)] = edit;
            grid->addWidget(label, row[column / 2], column);
            grid->addWidget(edit, row[column / 2], column + 1);
            ++row[column / 2];
        }
        // The first row below the longer half takes the spare height, which keeps the fields
        // together at the top. With five units on the left and three on the right that is row 5.
        grid->setRowStretch(std::max(row[0], row[1]), 1);
        SSTab1->addTab(page, QString::fromUtf8(tabInfo(tab).caption));
    }
    SSTab1->setCurrentIndex(int(Tab::Mass));

    Command2 = new QPushButton(QStringLiteral("Copy &Results To Clipboard"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (QPushButton *b : {Command2, Command1}) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    m_hoverTexts.insert(
        Command2,
        QStringLiteral("Copies the results to the clipboard, for use in word processors"));
    m_hoverTexts.insert(Command1, QStringLiteral("Quits conversions"));
    connect(Command2, &QPushButton::clicked, this, &frmConversions::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmConversions::Command1_Click);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setToolTip(StatusBarText);
    m_status = new QLabel(StatusBar);
    StatusBar->addWidget(m_status, 1);
    StatusBar->installEventFilter(this);
    m_status->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label18);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Returns null when unitIndex gives a negative index for the name, so callers must check.
QLineEdit *frmConversions::field(const QString &name) const
{
    const int i = unitIndex(name);
    return i < 0 ? nullptr : fields[size_t(i)];
}

QString frmConversions::statusText() const
{
    return m_status->text();
}

void frmConversions::setStatus(const QString &text)
{
    m_status->setText(text);
}

// The unit must be an index from 0 to UnitCount - 1, as it is used unchecked. The text is read in
// the default locale, the same one ShowAllValues writes in.
void frmConversions::convertFrom(int unit)
{
    QLineEdit *edit = fields[size_t(unit)];
    if (!programHeldValues().convertFrom(unit, edit->text(), QLocale())) {
        // Not a number, or a value out of range: nothing changes; say what the box wants.
        setStatus(m_hoverTexts.value(edit));
        // The next key typed then replaces the refused entry.
        edit->selectAll();
        return;
    }
    ShowAllValues();
}

// Rewrites the fields of all tabs, including the one just typed in, whose text gives way to the
// formatted value.
void frmConversions::ShowAllValues()
{
    const QLocale locale;
    for (int i = 0; i < UnitCount; ++i)
        fields[size_t(i)]->setText(programHeldValues().text(i, locale));
}

void frmConversions::Command2_Click()
{
    setStatus(QStringLiteral("Copying to clipboard..."));
    // Takes the held values, not the field texts, so a number typed without Enter is not copied.
    QGuiApplication::clipboard()->setText(
        programHeldValues().copyText(Tab(SSTab1->currentIndex()), QLocale()));
    setStatus(QString());
}

void frmConversions::Command1_Click()
{
    setStatus(QStringLiteral("Exiting..."));
    ui::closeWindow(this);
}

void frmConversions::mouseMoveEvent(QMouseEvent *event)
{
    // Moves that a control passes on are not over the window's background.
    if (!childAt(event->position().toPoint()))
        setStatus(QString());
    QWidget::mouseMoveEvent(event);
}

void frmConversions::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command1->click(); // the cancel button
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only Enter in a unit field is consumed. Moves and presses set the status text and still reach
// the control.
bool frmConversions::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int i = 0; i < UnitCount; ++i)
                if (fields[size_t(i)] == watched) {
                    convertFrom(i);
                    return true;
                }
        }
        break;
    }
    case QEvent::MouseMove: {
        // A widget without a hover text leaves the status line as it is.
        const auto it = m_hoverTexts.constFind(watched);
        if (it != m_hoverTexts.constEnd())
            setStatus(*it);
        break;
    }
    case QEvent::MouseButtonPress:
        // A press on a control that has a hover text matches neither branch, so its text stays.
        if (watched == StatusBar || watched == m_status)
            setStatus(StatusBarText);
        else if (!m_hoverTexts.contains(watched))
            setStatus(QString()); // the tab control, away from its fields
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
