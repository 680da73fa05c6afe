#include "smilepack.h"

using namespace Qt::StringLiterals;

void SmilePack::ResetItems()
{
    Items = { SmileItem {} };
    Count = 1;
}

bool SmilePack::AppendItem()
{
    if (Count >= MaxCount)
        return false;
    ++Count;
    // The table follows Count: whatever stood at Count-1 or beyond is not kept.
    Items.resize(Count - 1);
    Items.emplaceBack();
    return true;
}

PackError SmilePack::DelSmile(qint32 index)
{
    if (index == -1)
        return {};
    if (index < 0 || index >= Items.size())
        return { ErrorNumber::BadIndex, u"Откуда такой индекс?"_s };
    Items.removeAt(index);
    return {};
}

void SmilePack::EraseItems()
{
    Items = {};
}

QString &SmilePack::header(HeaderField field)
{
    switch (field) {
    case HeaderField::Name:
        return Name;
    case HeaderField::Author:
        return Author;
    case HeaderField::Date:
        return Date;
    case HeaderField::Version:
        return Version;
    case HeaderField::SelectionSize:
        return SelectionSize;
    case HeaderField::ButtonSmiley:
        break;
    }
    return ButtonSmiley;
}

const QString &SmilePack::header(HeaderField field) const
{
    return const_cast<SmilePack *>(this)->header(field);
}

QLatin1StringView headerKey(HeaderField field)
{
    switch (field) {
    case HeaderField::Name:
        return QLatin1StringView("Name");
    case HeaderField::Author:
        return QLatin1StringView("Author");
    case HeaderField::Date:
        return QLatin1StringView("Date");
    case HeaderField::Version:
        return QLatin1StringView("Version");
    case HeaderField::SelectionSize:
        return QLatin1StringView("SelectionSize");
    case HeaderField::ButtonSmiley:
        break;
    }
    return QLatin1StringView("ButtonSmiley");
}
