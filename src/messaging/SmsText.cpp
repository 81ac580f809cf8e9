#include "messaging/SmsText.h"

#include <QHash>

namespace messaging {

SmsText::SmsText(const QString &templateText)
{
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            m_pieces.append({false, literal});
        literal.clear();
    };
    const qsizetype n = templateText.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = templateText.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype close = templateText.indexOf(QLatin1Char('}'), i + 1);
            const qsizetype reopen = templateText.indexOf(QLatin1Char('{'), i + 1);
            if (close >= 0 && (reopen < 0 || reopen > close)) {
                flush();
                const QString key = templateText.mid(i + 1, close - i - 1);
                m_pieces.append({true, key});
                if (!key.isEmpty() && !m_keys.contains(key))
                    m_keys.append(key);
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
    QHash<QString, std::optional<QString>> found;
    QString out;
    for (const Piece &p : m_pieces) {
        if (!p.placeholder) {
            out += p.text;
            continue;
        }
        if (p.text.isEmpty())
            continue;
        auto it = found.constFind(p.text);
        if (it == found.constEnd())
            it = found.insert(p.text, value(p.text));
        out += it->has_value() ? **it : p.text;
    }
    return out;
}

QString ExpandSmsPlaceholders(const QString &templateText, const SmsText::Values &value)
{
    return SmsText(templateText).expand(value);
}

} // namespace messaging
