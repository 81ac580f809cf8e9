#pragma once

#include "data/Money.h"

#include <QString>
#include <QStringView>

// The pieces of a ticked garment line handed over or moved at once: a whole number from 1 to
// what is left, or exactly what is left (a line's quantity may itself have a fraction, as
// 2.5 kg of linen). The windows that ask for them and the stores that write them check by
// this one rule.
namespace data {

// Refuses (platform::Refusal) other pieces of `item` with `left` pieces left: "Pieces of
// Shirt must be a whole number from 1 to 2." (with a fraction left: "..., or the 2.5 left.";
// less than one left: "Pieces of Linen must be the 0.5 left."; none left: "No pieces of Shirt
// are left.").
void checkPieces(const Money &pieces, const Money &left, const QString &item);
// Pieces typed, read as a quantity box reads them (blanks around, thousands grouped, no minus);
// any other text ("abc", "1,0", "-1", "") is refused in the same words.
Money checkedPieces(QStringView typed, const Money &left, const QString &item);

} // namespace data
