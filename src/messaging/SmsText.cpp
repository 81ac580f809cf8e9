/*
 * Splits a template once into literal pieces and placeholders, then joins the pieces with values
 * as often as needed. Pieces refer to their key by its place in m_keys, so a repeated placeholder
 * shares one value. Inserted values go straight to the output and are not scanned for braces.
 */
#include "messaging/SmsText.h"

#include <QVector>

namespace messaging {

SmsText::SmsText(const QString &templateText)
{
    QString literal;
    // Ends the literal collected so far; an empty one adds no piece, as between two adjoining
    // placeholders.
    const auto flush = [&] {
        if (!literal.isEmpty())
            m_pieces.append({literal, -1, false});
        literal.clear();
    };
    const qsizetype n = templateText.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = templateText.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype close = templateText.indexOf(QLatin1Char('}'), i + 1);
            const qsizetype reopen = templateText.indexOf(QLatin1Char('{'), i + 1);
            // A placeholder needs its closing brace before any further opening one. In "{a{Date}"
            // the first brace is followed by another at 2, ahead of the close at 7, so it is
            // dropped, "a" becomes literal text and "{Date}" is the placeholder.
            if (close >= 0 && (reopen < 0 || reopen > close)) {
                flush();
                const QString key = templateText.mid(i + 1, close - i - 1);
                // "{}" gets index -1 like literal text, but its placeholder flag is set, which
                // makes both expansions write nothing for it.
                qsizetype index = key.isEmpty() ? -1 : m_keys.indexOf(key);
                if (!key.isEmpty() && index < 0) {
                    index = m_keys.size();
                    m_keys.append(key);
                }
                m_pieces.append({key, int(index), true});
                i = close + 1;
                continue;
            }
        } else if (c != QLatin1Char('}')) {
            literal.append(c);
        }
        ++i; // a brace that closes no placeholder is dropped
    }
    flush();
}

QString SmsText::expand(const Values &value) const
{
    QVector<std::optional<QString>> found(m_keys.size());
    QVector<bool> asked(m_keys.size(), false);
    QString out;
    for (const Piece &p : m_pieces) {
        if (p.key < 0) {
            out += p.placeholder ? QString() : p.text;
            continue;
        }
        // `asked` is kept apart from `found` because an empty optional is also a valid answer;
        // without it an unknown key would be asked again at each place.
        if (!asked[p.key]) {
            found[p.key] = value(p.text);
            asked[p.key] = true;
        }
        // A value that is an empty string writes nothing, whereas no value at all writes the key's
        // name.
        out += found[p.key].has_value() ? *found[p.key] : p.text;
    }
    return out;
}

QString SmsText::expand(const QStringList &values) const
{
    // `values` needs at least as many entries as keys(), since at() does not allow an index out of
    // range. An unknown key cannot be expressed in this form.
    QString out;
    for (const Piece &p : m_pieces)
        if (p.key >= 0)
            out += values.at(p.key);
        else if (!p.placeholder)
            out += p.text;
    return out;
}

QString ExpandSmsPlaceholders(const QString &templateText, const SmsText::Values &value)
{
    return SmsText(templateText).expand(value);
}

} // namespace messaging
