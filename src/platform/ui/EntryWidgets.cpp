#include "platform/ui/EntryWidgets.h"

#include "platform/core/TypedText.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>
#include <array>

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

// Reads what a clerk types into a date box by the one rule of platform::dateTypedOver: the
// digits and separators typed in a row are the box's own while they are typed, shown as typed
// over the rest of the date it showed, and become its date when the typing ends (a whole date
// typed, Enter, Tab, another key, a click, or leaving the box). A date no calendar holds is
// refused: the box shows its date again and keeps the focus.
class DateTyping : public QObject
{
public:
    explicit DateTyping(QDateTimeEdit *edit)
        : QObject(edit), m_edit(edit),
          m_text(edit->findChild<QLineEdit *>(QStringLiteral("qt_spinbox_lineedit")))
    {
        edit->installEventFilter(this);
        // A click lands in the box's text, which the box hands no other event through.
        if (m_text)
            m_text->installEventFilter(this);
        // A date set by the program or picked from the calendar ends what was typed.
        connect(edit, &QDateTimeEdit::dateChanged, this, [this] {
            if (!m_setting)
                m_typed.clear();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_text) {
            const bool click = event->type() == QEvent::MouseButtonPress ||
                               event->type() == QEvent::MouseButtonDblClick;
            return click && typing() && !finish();
        }
        switch (event->type()) {
        case QEvent::FocusIn:
            m_typed.clear();
            return false;
        case QEvent::FocusOut:
            return typing() && !leave(static_cast<QFocusEvent *>(event)->reason());
        case QEvent::MouseButtonPress:
            return typing() && !finish();
        case QEvent::ShortcutOverride: {
            // A shortcut (a button's accelerator, Escape) acts on the date typed, or not at
            // all when there is none.
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool shortcut = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
                                  (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35) ||
                                  key->key() == Qt::Key_Escape;
            if (!typing() || !shortcut || isModifier(key->key()))
                return false;
            if (key->key() == Qt::Key_Escape) {
                drop();
                return false;
            }
            if (finish())
                return false;
            event->accept(); // no shortcut: the key reaches the box, which ignores it
            return true;
        }
        case QEvent::KeyPress:
            return keyPressed(static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    bool typing() const { return !m_typed.isEmpty(); }
    // The date typed taken, or refused: false.
    bool endTyping() { return !typing() || finish(); }
    // Only a box showing day, month and year in that order is read so.
    bool readsTyping() const
    {
        return m_text && !m_edit->isReadOnly() && m_edit->sectionCount() == 3 &&
               m_edit->sectionAt(0) == QDateTimeEdit::DaySection &&
               m_edit->sectionAt(1) == QDateTimeEdit::MonthSection &&
               m_edit->sectionAt(2) == QDateTimeEdit::YearSection;
    }
    static bool isModifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
               key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
               key == Qt::Key_NumLock;
    }
    // A digit or one of the separators, typed without Ctrl or Alt.
    static bool typedKey(const QKeyEvent *key)
    {
        if (key->text().size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar c = key->text().at(0);
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
               c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char(',');
    }

    bool keyPressed(const QKeyEvent *key)
    {
        if (!readsTyping())
            return false;
        if (typedKey(key)) {
            if (!typing()) {
                m_shown = m_edit->date();
                m_first = startPart();
            }
            m_typed += key->text();
            if (platform::endsDateTyping(m_typed, m_first))
                finish();
            else
                showTyped();
            return true;
        }
        if (!typing() && key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier &&
            platform::isWholeDateTyped(m_text->text())) {
            // After a whole date, Backspace takes back the last character the box shows: what
            // is left is typed again from the day.
            m_shown = m_edit->date();
            m_first = platform::DatePart::Day;
            m_typed = m_text->text();
            m_typed.chop(1);
            showTyped();
            return true;
        }
        if (!typing() || isModifier(key->key()))
            return false;
        switch (key->key()) {
        case Qt::Key_Backspace:
            m_typed.chop(1);
            if (typing())
                showTyped();
            else
                drop();
            return true;
        case Qt::Key_Escape:
            drop();
            return false;
        default:
            break;
        }
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true; // no other character goes into a date
        // Enter, Tab, the arrows...: the date typed first, then the key, unless it is refused.
        return !finish();
    }

    platform::DatePart startPart() const
    {
        switch (m_edit->currentSection()) {
        case QDateTimeEdit::MonthSection:
            return platform::DatePart::Month;
        case QDateTimeEdit::YearSection:
            return platform::DatePart::Year;
        default:
            return platform::DatePart::Day;
        }
    }

    // What was typed, over the parts of the date shown that it leaves as they were; the part
    // the next digit goes into is marked.
    void showTyped()
    {
        const platform::TypedDateParts typed = platform::typedDateParts(m_typed, m_first);
        const QString *parts[] = {&typed.day, &typed.month, &typed.year};
        const QString shown[] = {m_shown.toString(QStringLiteral("dd")),
                                 m_shown.toString(QStringLiteral("MM")),
                                 m_shown.toString(QStringLiteral("yyyy"))};
        QString texts[3];
        for (int i = 0; i < 3; ++i) {
            // A day or month ended is shown with its two digits, as the box shows it.
            const QString &part = *parts[i];
            if (part.isEmpty())
                texts[i] = shown[i];
            else if (typed.next > i && i < 2)
                texts[i] = part.rightJustified(2, QLatin1Char('0'));
            else
                texts[i] = part;
        }
        const QString separator = ownSeparator();
        const int next = std::min(typed.next, 2);
        qsizetype start = 0;
        for (int i = 0; i < next; ++i)
            start += texts[i].size() + separator.size();
        // The box's date stays until the typing ends: its reading of the text (which would
        // hold a day to the month shown) is left out while the text shows what is typed.
        const QSignalBlocker quiet(m_text);
        const QValidator *const reading = m_text->validator();
        m_text->setValidator(nullptr);
        m_text->setText(texts[0] + separator + texts[1] + separator + texts[2]);
        m_text->setValidator(reading);
        if (parts[next]->isEmpty())
            m_text->setSelection(int(start), int(texts[next].size()));
        else
            m_text->setCursorPosition(int(start + texts[next].size()));
    }

    // The date typed, when a calendar and the box hold it.
    std::optional<QDate> typedDate(const QString &typed) const
    {
        const std::optional<QDate> date = platform::dateTypedOver(typed, m_first, m_shown);
        if (!date || *date < m_edit->minimumDate() || *date > m_edit->maximumDate())
            return std::nullopt;
        return date;
    }

    // Takes what was typed. False when no calendar holds the date: the box shows the date it
    // showed and keeps the focus, and the clerk is told.
    bool finish()
    {
        const QString typed = std::exchange(m_typed, QString());
        if (const std::optional<QDate> date = typedDate(typed)) {
            setDate(*date);
            return true;
        }
        setDate(m_shown);
        if (!m_edit->hasFocus())
            m_edit->setFocus(Qt::NoFocusReason); // given back as it was, none the wiser
        ui::showRefusal(platform::notADate(asTyped(typed)), m_edit->window());
        return false;
    }

    // The box loses the focus: to another field, what was typed is taken or refused; to
    // another window or the box's calendar, or as the box goes, a date typed is taken and
    // anything else dropped without a word.
    bool leave(Qt::FocusReason reason)
    {
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            m_edit->isVisible()) {
            if (finish())
                return true;
            if (reason == Qt::MouseFocusReason)
                dropTheClickUnderWay(); // the click that took the focus does nothing
            return false;
        }
        setDate(typedDate(std::exchange(m_typed, QString())).value_or(m_shown));
        return true;
    }

    void drop()
    {
        m_typed.clear();
        setDate(m_shown);
    }

    // The date set shows as the box shows dates, with its day selected: what is typed next
    // begins a date of its own.
    void setDate(const QDate &date)
    {
        m_setting = true;
        m_edit->setDate(date);
        m_setting = false;
        m_edit->setSelectedSection(QDateTimeEdit::DaySection);
    }

    // The date refused as the clerk typed it, after the parts of the date shown that come
    // before the part the typing began in.
    QString asTyped(const QString &typed) const
    {
        const QString separator = ownSeparator();
        QString before;
        // A whole date typed over another part stands by itself.
        if (m_first != platform::DatePart::Day && !platform::isWholeDateTyped(typed))
            before = m_shown.toString(QStringLiteral("dd")) + separator;
        if (m_first == platform::DatePart::Year)
            before += m_shown.toString(QStringLiteral("MM")) + separator;
        return before + typed;
    }

    // The separator the box shows between its parts ("-" of "dd-MM-yyyy").
    QString ownSeparator() const
    {
        for (const QChar f : m_edit->displayFormat())
            if (!f.isLetter() && f != QLatin1Char('\''))
                return QString(f);
        return QString();
    }

    friend bool ui::endDateTyping(QWidget *within);

    QDateTimeEdit *m_edit;
    QLineEdit *m_text; // the box's own text, which shows the date as it is typed
    QString m_typed;   // the digits and separators typed in a row, empty when none are
    platform::DatePart m_first = platform::DatePart::Day; // the part they began in
    QDate m_shown;                                        // the date shown when they began
    bool m_setting = false;
};

// Swallows the mouse press under way and its release (outside any modal box), then goes. A
// press under way is delivered before the event loop runs again, so the first turn of the loop
// outside a modal box ends the wait: a refusal with no click under way drops nothing.
class ClickDrop : public QObject
{
public:
    ClickDrop() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { expire(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
             type != QEvent::MouseButtonRelease) ||
            QApplication::activeModalWidget())
            return false;
        if (type == QEvent::MouseButtonRelease) {
            if (!m_pressDropped)
                return false;
            done();
            return true;
        }
        if (!m_pressDropped) {
            m_pressDropped = true;
            return true;
        }
        done(); // a new click: the one dropped has ended elsewhere
        return false;
    }

private:
    void expire()
    {
        if (QApplication::activeModalWidget()) // the refusal's box is still open
            QTimer::singleShot(50, this, [this] { expire(); });
        else
            done();
    }
    void done()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    bool m_pressDropped = false;
};

} // namespace

void dropTheClickUnderWay()
{
    if (qApp)
        new ClickDrop;
}

void onDatedClick(QAbstractButton *button, std::function<void()> action,
                  std::function<bool()> datesTaken)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, action = std::move(action), datesTaken = std::move(datesTaken)] {
                         // The click set the button up without drawing it so.
                         button->repaint();
                         if (datesTaken ? datesTaken() : endDateTyping(button->window()))
                             action();
                     });
}

bool endDateTyping(QWidget *within)
{
    if (!within)
        return true;
    const QList<QDateTimeEdit *> boxes = within->findChildren<QDateTimeEdit *>();
    for (QDateTimeEdit *box : boxes)
        for (QObject *child : box->children())
            if (auto *typing = dynamic_cast<DateTyping *>(child); typing && !typing->endTyping())
                return false;
    return true;
}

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
        // Only the cells of the longest texts are measured: laying out every cell of a year's
        // list would hold the window for seconds. Its rows' other parts (a tick box) are alike.
        constexpr int Measured = 8;
        std::array<std::pair<qsizetype, int>, Measured> longest;
        longest.fill({-1, -1});
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const qsizetype length = list->topLevelItem(r)->text(c).size();
            if (length <= longest.back().first)
                continue;
            longest.back() = {length, r};
            std::sort(longest.begin(), longest.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
        }
        int widest = list->columnWidth(c);
        for (const auto &[length, r] : longest)
            if (r >= 0)
                widest =
                    std::max(widest, list->sizeHintForIndex(list->model()->index(r, c)).width());
        if (widest > list->columnWidth(c))
            list->setColumnWidth(c, widest);
    }
}

} // namespace ui
