#include "data/EntryWidgets.h"

#include "data/Databases.h"
#include "data/TextHelpers.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace data {

bool ComboTypeAheadBusy = false;

namespace {

void showFailure(const db::DbError &e)
{
    ui::message(QString::number(e.number()) + QLatin1Char('\n') + e.description());
}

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

void FillComboWithIds(QComboBox *combo, const QString &sql, bool addNA, const db::Params &params)
{
    try {
        // A statement that fails leaves the list as it was.
        const db::Recordset rs = CompanyDb().query(sql, params);
        combo->clear();
        if (addNA)
            combo->addItem(QStringLiteral("N.A."), qint64(0));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVariant text = rs.row(r).value(1);
            if (text.isNull())
                continue;
            combo->addItem(db::variantText(text),
                           qint64(std::llround(NumOrZero(rs.row(r).value(0)))));
        }
    } catch (const db::DbError &e) {
        showFailure(e);
    }
}

void FillCombo(QComboBox *combo, const QString &sql, bool addNA, const db::Params &params)
{
    try {
        const db::Recordset rs = CompanyDb().query(sql, params);
        combo->clear();
        if (addNA)
            combo->addItem(QStringLiteral("N.A."));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVariant text = rs.row(r).value(0);
            if (!text.isNull())
                combo->addItem(db::variantText(text));
        }
    } catch (const db::DbError &e) {
        showFailure(e);
    }
}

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

QDate ParseTypedDate(const QString &text, QDateEdit *picker)
{
    bool mismatch = false;
    const QDate d = ParseTypedDateText(text, &mismatch);
    if (mismatch) {
        ui::message(QStringLiteral("Information Message No. : 13\nType mismatch\n\nIf you "
                                   "continuously experience such errors then please contact "
                                   "your Program vendor. "));
        return QDate(1899, 12, 30);
    }
    if (d.isValid())
        picker->setDate(d);
    return picker->date();
}

void StripeListView(QAbstractItemView *list, QColor colour)
{
    list->setAlternatingRowColors(true);
    QPalette p = list->palette();
    p.setColor(QPalette::AlternateBase, colour);
    list->setPalette(p);
}

} // namespace data
