#include "platform/ui/EntryWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace ui {

bool ComboTypeAheadBusy = false;

namespace {

class KeyFilter : public QObject
{
public:
    KeyFilter(QObject *parent, int (*filter)(int)) : QObject(parent), m_filter(filter) {}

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
    ComboTypeAheadBusy = true;
    edit->setText(typed + entry.mid(typed.size()));
    edit->setSelection(int(typed.size()), int(entry.size() - typed.size()));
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
}

void StripeListView(QAbstractItemView *list, QColor colour)
{
    list->setAlternatingRowColors(true);
    QPalette p = list->palette();
    p.setColor(QPalette::AlternateBase, colour);
    list->setPalette(p);
}

} // namespace ui
