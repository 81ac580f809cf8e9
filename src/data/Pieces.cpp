/*
 * Decides whether a number of pieces may be taken from what is left, and words the refusal if not.
 * checkedPieces reads typed text and hands the number to checkPieces, so both ways in meet one
 * test and get their refusal from piecesRefusal.
 */
#include "data/Pieces.h"

#include "platform/core/Refusal.h"
#include "platform/core/TypedText.h"

namespace data {

namespace {

// The whole pieces of `left`: 2 of 2.5.
Money wholePiecesOf(const Money &left)
{
    const Money near = left.rounded(0);
    // Rounding may go up: if 2.5 becomes 3, which is more than is left, one is taken off to give
    // 2.
    return near > left ? near - Money(1) : near;
}

platform::Refusal piecesRefusal(const Money &left, const QString &item)
{
    const Money whole = wholePiecesOf(left);
    QString text;
    if (left <= Money())
        text = QStringLiteral("No pieces of %1 are left.").arg(item);
    else if (whole < Money(1))
        text = QStringLiteral("Pieces of %1 must be the %2 left.").arg(item, left.toText());
    else if (whole == left)
        text = QStringLiteral("Pieces of %1 must be a whole number from 1 to %2.")
                   .arg(item, whole.toText());
    else
        text = QStringLiteral("Pieces of %1 must be a whole number from 1 to %2, or the %3 left.")
                   .arg(item, whole.toText(), left.toText());
    return platform::Refusal(text, QString(), platform::Severity::Exclamation);
}

} // namespace

void checkPieces(const Money &pieces, const Money &left, const QString &item)
{
    const bool whole = pieces == pieces.rounded(0);
    // With 2.5 left, 1, 2 and 2.5 pass while 1.5 and 3 do not. The test against zero stops 0 from
    // passing as equal to 0 left.
    if (pieces > Money() && (pieces == left || (whole && pieces >= Money(1) && pieces <= left)))
        return;
    throw piecesRefusal(left, item);
}

Money checkedPieces(QStringView typed, const Money &left, const QString &item)
{
    const std::optional<QString> number = platform::plainNumberText(typed, false);
    if (!number || number->isEmpty())
        throw piecesRefusal(left, item);
    const Money pieces = Money::fromText(*number);
    checkPieces(pieces, left, item);
    return pieces;
}

} // namespace data
