#pragma once

#include <QString>

// One entry of a pack, its four fields in file order.
struct SmileItem
{
    QString Path;
    QString Value;
    QString Smiles;
    QString PasteSmile;

    friend bool operator==(const SmileItem &, const SmileItem &) = default;
};
