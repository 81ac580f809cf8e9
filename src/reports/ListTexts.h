#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

namespace reports {

// A cell's text in a long list, as its place in the list's texts: a row takes no string of
// its own. Place 0 is the empty text.
using TextPlace = quint32;

// The texts of a long list's cells, kept as UTF-8 one after another in one block; a cell's
// string is made when it is shown. Copies share the block.
class ListTexts
{
public:
    ListTexts() { m_ends.append(0); }

    QString text(TextPlace place) const { return QString::fromUtf8(bytes(place)); }
    QByteArrayView bytes(TextPlace place) const
    {
        if (place == 0 || qsizetype(place) >= m_ends.size())
            return {};
        const qsizetype from = m_ends.at(place - 1) >> 1;
        return QByteArrayView(m_bytes).sliced(from, (m_ends.at(place) >> 1) - from);
    }
    // The length of the place's string, in UTF-16 units, without making it.
    qsizetype length(TextPlace place) const
    {
        const QByteArrayView utf8 = bytes(place);
        if (utf8.isEmpty() || !(m_ends.at(place) & 1))
            return utf8.size(); // ASCII: a unit a byte
        qsizetype n = 0;
        for (const char c : utf8) {
            const auto b = static_cast<unsigned char>(c);
            if ((b & 0xC0) != 0x80)
                n += b >= 0xF0 ? 2 : 1; // a character past the 16 bits takes two units
        }
        return n;
    }
    // A text put after the others; its place.
    TextPlace add(QByteArrayView utf8)
    {
        bool ascii = true;
        for (const char c : utf8)
            ascii &= static_cast<unsigned char>(c) < 0x80;
        m_bytes.append(utf8.data(), utf8.size());
        m_ends.append(m_bytes.size() << 1 | (ascii ? 0 : 1));
        return TextPlace(m_ends.size() - 1);
    }
    qsizetype size() const { return m_ends.size(); }

private:
    QByteArray m_bytes;
    // Where each place's text ends, shifted up a bit: the low bit is set for a text that is not
    // all ASCII. Place 0 ends at 0.
    QVector<qsizetype> m_ends;
};

} // namespace reports
