// SPDX-License-Identifier: GPL-3.0-or-later
#include "captions.h"

#include "iniprofile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

const QList<CaptionRow> &captionTable()
{
    static const QList<CaptionRow> table = {
        { "mnu_F"_L1, "Menu"_L1, "File"_L1, u"Файл"_s },
        { "mnu_F_L"_L1, "Menu"_L1, "Load"_L1, u"Открыть"_s },
        { "mnu_F_S"_L1, "Menu"_L1, "Save"_L1, u"Сохранить"_s },
        { "mnu_F_SA"_L1, "Menu"_L1, "Save as"_L1, u"Сохранить как"_s },
        { "mnu_F_N"_L1, "Menu"_L1, "New"_L1, u"Новый файл"_s },
        { "mnu_F_C"_L1, "Menu"_L1, "Close"_L1, u"Закрыть"_s },
        { "mnu_F_Q"_L1, "Menu"_L1, "Quit"_L1, u"Выход"_s },
        { "mnu_S"_L1, "Menu"_L1, "Smile"_L1, u"Смайлы"_s },
        { "mnu_S_A"_L1, "Menu"_L1, "Smile add"_L1, u"Добавить"_s },
        { "mnu_S_D"_L1, "Menu"_L1, "Smile Del"_L1, u"Удалить"_s },
        { "mnu_Ab"_L1, "Menu"_L1, "About"_L1, u"О программе"_s },
        { "lbl_Smile0"_L1, "Form"_L1, "Path"_L1, u"Путь -"_s },
        { "lbl_Smile1"_L1, "Form"_L1, "Value"_L1, u"Значение -"_s },
        { "lbl_Smile2"_L1, "Form"_L1, "Smiles"_L1, u"Смайлы -"_s },
        { "lbl_Smile3"_L1, "Form"_L1, "Paste Smile"_L1, u"Стандартный смайл -"_s },
        { "lbl_Smile4"_L1, "Form"_L1, "Pack Version"_L1, u"Версия -"_s },
        { "lbl_Smile5"_L1, "Form"_L1, "Date"_L1, u"Дата создания"_s },
        { "lbl_Smile6"_L1, "Form"_L1, "Autor"_L1, u"Автор -"_s },
        { "lbl_Smile7"_L1, "Form"_L1, "Pack Name"_L1, u"Название -"_s },
        { "lbl_Smile8"_L1, "Form"_L1, "Size Selection"_L1, u"Размер выбора смайла -"_s },
        { "lbl_Smile9"_L1, "Form"_L1, "Button Smile"_L1, u"Смайл для кнопки -"_s },
    };
    Q_ASSERT(table.size() == CaptionCount);
    return table;
}

std::optional<QStringList> readLangCaptions(const QString &langFile)
{
    // Only a regular file counts (a FIFO would block the start, a link to a device would feed
    // it without end), and one too large to be a language file is passed over unread.
    const QFileInfo info(langFile);
    if (!info.isFile() || info.isHidden() || info.size() > IniProfile::MaxFileSize)
        return std::nullopt;

    // Once the file is there every caption comes from it: a missing key gives an empty one.
    const IniProfile profile = IniProfile::fromFile(langFile);
    QStringList captions;
    for (const CaptionRow &row : captionTable())
        captions.append(profile.value(QString(row.section), QString(row.key)).value_or(QString()));
    return captions;
}

bool isRussianInterface(const QString &fileMenuCaption)
{
    return fileMenuCaption == captionTable().constFirst().builtIn;
}
