// SPDX-License-Identifier: GPL-3.0-or-later
#include "codematch.h"

QStringList entryCodes(QStringView smiles)
{
    QStringList codes;
    forEachCode(smiles, [&codes](QStringView code) { codes.append(code.toString()); });
    return codes;
}
