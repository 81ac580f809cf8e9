#include "platform/ui/EntryWidgets.h"

#include "platform/core/TypedText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>
#include <QValidator>

namespace ui {

bool ComboTypeAheadBusy = false;

namespace {

// A filter of a number box: the digits and the point and no letter, ',' or '/'.
bool takesNumbersOnly(int (*filter)(int))
{
    for (const char c : {'0', '5', '9', '.'})
        if (filter(c) == 0)
            return false;
    for (const char c : {'a', 'Z', ',', '/'})
        if (filter(c) != 0)
            return false;
    return true;
}

class KeyFilter : public QObject
{
public:
    KeyFilter(QObject *parent, int (*filter)(int))
        : QObject(parent), m_filter(filter), m_readsPastes(takesNumbersOnly(filter))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        // Enter, Escape and Tab put nothing into the text; they belong to the window (next
        // field, cancel, focus), so they always pass.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Tab ||
            k == Qt::Key_Backtab)
            return false;
        if (key->modifiers() & Qt::AltModifier)
            return false; // accelerators, not typing
        // Ctrl+V and Shift+Insert paste into a number box as its menu does: the box reads the
        // text pasted as a number (readPastedNumbers).
        if (m_readsPastes && key->matches(QKeySequence::Paste))
            return false;
        if (key->modifiers() & Qt::ControlModifier) {
            // Ctrl+letter is the control character of that letter (Ctrl+V = 22), which the
            // strict filters drop; other Ctrl keys (Ctrl+Left...) only move the cursor.
            if (k >= Qt::Key_A && k <= Qt::Key_Z)
                return m_filter(k - Qt::Key_A + 1) == 0;
            return false;
        }
        int code = 0;
        if (k == Qt::Key_Backspace)
            code = 8;
        else if (!key->text().isEmpty())
            code = key->text().at(0).unicode();
        else
            return false; // arrows, Delete, Home...: not characters
        return m_filter(code) == 0;
    }

private:
    int (*m_filter)(int);
    bool m_readsPastes;
};

} // namespace

qint64 ComboSelectedId(const QComboBox *combo)
{
    if (combo->currentIndex() < 0)
        return 0;
    return combo->currentData().toLongLong();
}

int ComboIndexOfId(const QComboBox *combo, qint64 id)
{
    int found = 0;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toLongLong() == id && combo->itemData(i).isValid())
            found = i;
    return found;
}

void ComboDropDown(QComboBox *combo)
{
    if (combo->count() > 0 && combo->currentIndex() < 0)
        combo->setCurrentIndex(0);
    if (combo->isVisible())
        combo->showPopup();
}

void ComboTypeAhead(QComboBox *combo)
{
    if (ComboTypeAheadBusy) {
        ComboTypeAheadBusy = false;
        return;
    }
    QLineEdit *edit = combo->lineEdit();
    if (!edit)
        return;
    const QString typed = edit->text();
    if (typed.isEmpty())
        return;
    const int i = combo->findText(typed, Qt::MatchStartsWith);
    if (i < 0)
        return;
    const QString entry = combo->itemText(i);
    if (entry.size() <= typed.size())
        return;
    // The change made here is not completed again; once made, the next typing is.
    ComboTypeAheadBusy = true;
    edit->setText(typed + entry.mid(typed.size()));
    ComboTypeAheadBusy = false;
    edit->setSelection(int(typed.size()), int(entry.size() - typed.size()));
}

namespace {

class TypeAhead : public QObject
{
public:
    TypeAhead(QComboBox *combo, std::function<bool()> enabled)
        : QObject(combo), m_combo(combo), m_enabled(std::move(enabled))
    {
        QLineEdit *edit = combo->lineEdit();
        combo->setCompleter(nullptr);
        // Keys reach the combo, which hands them to its box unfiltered, or the box itself.
        combo->installEventFilter(this);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (m_deleting || !m_enabled())
                return;
            ComboTypeAheadBusy = false;
            ComboTypeAhead(m_combo);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            m_deleting = key == Qt::Key_Delete || key == Qt::Key_Backspace;
        }
        return false;
    }

private:
    QComboBox *m_combo;
    std::function<bool()> m_enabled;
    bool m_deleting = false; // the change under way is a deletion: it stands as made
};

} // namespace

namespace {

class DateTyping : public QObject
{
public:
    explicit DateTyping(QDateTimeEdit *edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
            m_typed.clear(); // a part picked with the mouse is typed over as the box says
            return false;
        case QEvent::FocusOut:
            if (m_typedDay != 0)
                keepTypedDay(false);
            // A whole date typed is the date, whatever the box made of its parts.
            takeWholeDate(false);
            m_typed.clear();
            m_digitSection = -1;
            m_typedDay = 0;
            m_dayDigits.clear();
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const QChar c = text.size() == 1 ? text.at(0) : QChar();
        const bool separator = c == QLatin1Char('-') || c == QLatin1Char('/') ||
                               c == QLatin1Char('.') || c == QLatin1Char(',');
        if (!m_forwarding && (isAsciiDigit(c) || separator)) {
            m_typed += c;
            // The key that completes a whole date with its year sets the date: the box's own
            // reading of the parts may have clamped a day to the month it showed.
            if (platform::wholeTypedDate(m_typed, true)) {
                forward(key);
                takeWholeDate(true);
                return true;
            }
        } else if (!m_forwarding && (c.isPrint() || mendsParts(key->key()))) {
            m_typed.clear(); // the clerk mends the date part by part
        }
        if (c.isDigit()) {
            const int section = m_edit->currentSectionIndex();
            if (m_typedDay != 0 && !m_forwarding &&
                m_edit->currentSection() != QDateTimeEdit::DaySection) {
                // The box takes the digit first, then the day typed is given back to it.
                const QDate before = m_edit->date();
                forward(key);
                // Only once the box has finished a part: a month's first digit may still
                // become another month, a year's first digits another year.
                if (m_edit->currentSectionIndex() != section ||
                    (section == m_edit->sectionCount() - 1 && m_edit->date() != before))
                    keepTypedDay(true);
                return true;
            }
            if (m_edit->currentSection() == QDateTimeEdit::DaySection) {
                if (section != m_digitSection)
                    m_dayDigits.clear();
                m_dayDigits += c;
                const int day = m_dayDigits.toInt();
                m_typedDay = m_dayDigits.size() <= 2 && day >= 1 && day <= 31 ? day : 0;
            }
            m_digitSection = section;
            return false;
        }
        const int typedIn = m_digitSection;
        m_digitSection = -1;
        if (!separator)
            return false;
        // The part typed last was finished by its digits and the box moved on by itself:
        // the separator ends that part and goes no further.
        if (typedIn >= 0 && m_edit->currentSectionIndex() != typedIn)
            return true;
        // Otherwise it ends the part under way, as the box's own separator does.
        const QChar own = ownSeparator();
        if (own.isNull() || c == own || m_forwarding)
            return false;
        m_forwarding = true;
        QKeyEvent asOwn(QEvent::KeyPress, keyOf(own), key->modifiers(), QString(own));
        QCoreApplication::sendEvent(m_edit, &asOwn);
        m_forwarding = false;
        return true;
    }

private:
    static bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    static bool mendsParts(int key)
    {
        switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }

    // The box takes the key as it would without this filter.
    void forward(const QKeyEvent *key)
    {
        m_forwarding = true;
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(m_edit, &again);
        m_forwarding = false;
    }

    // The whole date typed since the box took the focus, when there is one: while typing
    // only once its year has four digits, on leaving the box also with a year of two.
    void takeWholeDate(bool typingGoesOn)
    {
        const std::optional<QDate> typed = platform::wholeTypedDate(m_typed, typingGoesOn);
        if (!typed || m_edit->date() == *typed)
            return;
        const QDateTimeEdit::Section section = m_edit->currentSection();
        m_edit->setDate(*typed);
        if (typingGoesOn)
            m_edit->setSelectedSection(section);
        m_typedDay = 0; // the day typed is in the date already
    }

    // The box holds a day to the month it shows while the day is typed (31 becomes 30 in
    // April): once the month or year typed after it has that day, the day typed comes back.
    // Also when the box is left (the year typed last, or Enter after the month).
    void keepTypedDay(bool typingGoesOn)
    {
        const QDate date = m_edit->date();
        if (!date.isValid() || date.day() == m_typedDay || m_typedDay > date.daysInMonth())
            return;
        // Setting the date puts the cursor back: the part the box had moved on to stays
        // selected for the digits that follow.
        const QDateTimeEdit::Section section = m_edit->currentSection();
        m_edit->setDate(QDate(date.year(), date.month(), m_typedDay));
        if (typingGoesOn)
            m_edit->setSelectedSection(section);
    }

    // The separator the box shows between its parts ("-" of "dd-MM-yyyy").
    QChar ownSeparator() const
    {
        for (const QChar f : m_edit->displayFormat())
            if (!f.isLetter() && f != QLatin1Char('\''))
                return f;
        return {};
    }
    static int keyOf(QChar c)
    {
        switch (c.unicode()) {
        case '/':
            return Qt::Key_Slash;
        case '.':
            return Qt::Key_Period;
        case ',':
            return Qt::Key_Comma;
        default:
            return Qt::Key_Minus;
        }
    }

    QDateTimeEdit *m_edit;
    int m_digitSection = -1; // the part the last digit went into, -1 after any other key
    bool m_forwarding = false;
    QString m_typed;     // the digits and separators typed in a row since the box took focus
    QString m_dayDigits; // the digits typed into the day part this time
    int m_typedDay = 0;  // the day they make, 0 when none was typed since the box took focus
};

} // namespace

void acceptTypedDates(QDateTimeEdit *edit)
{
    static const char *const installed = "lorvaneTypedDates";
    if (!edit || edit->property(installed).toBool())
        return;
    edit->setProperty(installed, true);
    new DateTyping(edit);
}

void installTypeAhead(QComboBox *combo, std::function<bool()> enabled)
{
    if (combo && combo->lineEdit())
        new TypeAhead(combo, std::move(enabled));
}

bool AutoSizeComboWidth(QComboBox *combo)
{
    if (!combo || combo->count() == 0)
        return false;
    const QFontMetrics fm(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)) + 20);
    if (combo->view()->minimumWidth() > widest)
        return true;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        widest = std::min(widest, screen->geometry().width() - 20);
    combo->view()->setMinimumWidth(widest);
    return widest > 0;
}

void installKeyFilter(QLineEdit *edit, int (*filter)(int))
{
    edit->installEventFilter(new KeyFilter(edit, filter));
    readPastedNumbers(edit, filter);
}

namespace {

const char *const PastedNonNumber = "lorvanePastedNonNumber";

// Rewrites a number pasted as its plain digits before the box takes it, so the box's
// signals carry the number once; typing the filter lets through stands as typed.
class PastedNumbers : public QValidator
{
public:
    PastedNumbers(QLineEdit *box, int (*filter)(int)) : QValidator(box), m_filter(filter) {}

    State validate(QString &input, int &pos) const override
    {
        if (typedOnly(input))
            return Acceptable;
        if (const std::optional<QString> plain = platform::plainNumberText(input, minus())) {
            input = *plain;
            pos = int(input.size());
        }
        return Acceptable;
    }

    bool typedOnly(const QString &text) const
    {
        for (const QChar c : text)
            if (m_filter(c.unicode()) == 0)
                return false;
        return true;
    }
    bool minus() const { return m_filter('-') != 0; }

private:
    int (*m_filter)(int);
};

} // namespace

void readPastedNumbers(QLineEdit *box, int (*filter)(int))
{
    if (!box || !filter || !takesNumbersOnly(filter) || box->property(PastedNonNumber).isValid())
        return;
    box->setProperty(PastedNonNumber, QString());
    auto *rule = new PastedNumbers(box, filter);
    box->setValidator(rule);
    // Only the clerk's own changes: a text the program writes is its own.
    QObject::connect(box, &QLineEdit::textEdited, rule, [box, rule](const QString &text) {
        const bool number = rule->typedOnly(text) || platform::plainNumberText(text, rule->minus());
        box->setProperty(PastedNonNumber, number ? QString() : text);
    });
}

bool holdsPastedNonNumber(const QLineEdit *box)
{
    const QString pasted = box->property(PastedNonNumber).toString();
    return !pasted.isEmpty() && pasted == box->text();
}

void StripeListView(QAbstractItemView *list, QColor colour)
{
    list->setAlternatingRowColors(true);
    QPalette p = list->palette();
    p.setColor(QPalette::AlternateBase, colour);
    list->setPalette(p);
}

void widenColumnsToCells(QTreeWidget *list)
{
    QHeaderView *header = list->header();
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c) || header->isSectionHidden(c))
            continue;
        int widest = list->columnWidth(c);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QModelIndex index = list->model()->index(r, c);
            widest = std::max(widest, list->sizeHintForIndex(index).width());
        }
        if (widest > list->columnWidth(c))
            list->setColumnWidth(c, widest);
    }
}

} // namespace ui
