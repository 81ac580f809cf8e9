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
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            // Clipboard and other shortcuts count as control characters.
            return m_filter(key->key() - Qt::Key_A + 1) == 0;
        }
        int code = 0;
        if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (key->key() == Qt::Key_Escape)
            code = 27;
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
    combo->clear();
    if (addNA)
        combo->addItem(QStringLiteral("N.A."), qint64(0));
    try {
        const db::Recordset rs = CompanyDb().query(sql, params);
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVariant text = rs.row(r).value(1);
            if (text.isNull())
                continue;
            combo->addItem(db::variantText(text), qint64(std::llround(NumOrZero(rs.row(r).value(0)))));
        }
    } catch (const db::DbError &e) {
        showFailure(e);
    }
}

void FillCombo(QComboBox *combo, const QString &sql, bool addNA, const db::Params &params)
{
    combo->clear();
    if (addNA)
        combo->addItem(QStringLiteral("N.A."));
    try {
        const db::Recordset rs = CompanyDb().query(sql, params);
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
