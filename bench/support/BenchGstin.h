#pragma once

#include "data/TaxCodes.h"

#include <QString>

// A GSTIN the tool takes: the first fourteen characters given, with their check character.
inline QString benchGstin(const QString &first14)
{
    return first14 + data::gstinCheckCharacter(first14);
}
