#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A message template: text with placeholders, a key's name between "{" and "}".
//
// Only a whole "{key}" is a placeholder, so "{Date}" never eats into "{Current Date}" and
// the word Mobile outside braces stays a word. Values are put in as they are and never read
// again for placeholders. A brace that closes no placeholder is dropped; a placeholder
// whose key the filler does not know keeps its name, without the braces; "{}" gives
// nothing.
namespace messaging {

class SmsText
{
public:
    explicit SmsText(const QString &templateText);

    // The keys of the placeholders, each once, in the order they first stand.
    const QStringList &keys() const { return m_keys; }
    bool uses(const QString &key) const { return m_keys.contains(key); }

    // A key's value, or nothing for a key the filler does not know. It may throw (a
    // database error while the value is read); each key is asked once per expansion.
    using Values = std::function<std::optional<QString>(const QString &key)>;
    QString expand(const Values &value) const;
    // The same with the values already at hand, one per key in the order of keys().
    QString expand(const QStringList &values) const;

private:
    struct Piece
    {
        QString text; // the literal text, or the key
        int key = -1; // the key's place in m_keys; -1 for literal text
        bool placeholder = false;
    };
    QList<Piece> m_pieces;
    QStringList m_keys;
};

QString ExpandSmsPlaceholders(const QString &templateText, const SmsText::Values &value);

} // namespace messaging
