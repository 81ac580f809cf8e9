#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <string>

// What the keyboard tests say of the focus when it is not where the next key expects it.
namespace test {

// How a control is named in a failure: its name, or its class and caption.
inline std::string controlName(const QWidget *w)
{
    if (!w)
        return "nothing";
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        name += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    return name.toStdString();
}

// `w` lies in `window`, or in a list `window` dropped down.
inline bool liesInside(const QWidget *window, const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

} // namespace test
