#include "uitexts.h"

#include "captions.h"
#include "iniprofile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

const QList<UiTextRow> &uiTextTable()
{
    static const QList<UiTextRow> table = {
        { UiText::Hidden, "Form"_L1, "Hidden"_L1, u"Скрытый"_s, u"Hidden"_s },
        { UiText::Undo, "Menu"_L1, "Undo"_L1, u"Отменить"_s, u"Undo"_s },
        { UiText::Redo, "Menu"_L1, "Redo"_L1, u"Повторить"_s, u"Redo"_s },
        { UiText::SaveQuestion, "Message"_L1, "Save changes"_L1, u"Сохранить изменения в «%1»?"_s,
            u"Save the changes to \"%1\"?"_s },
        { UiText::NewPackName, "Message"_L1, "New pack"_L1, u"Новый пакет"_s, u"New pack"_s },
        { UiText::SaveAnswer, "Message"_L1, "Save"_L1, u"Сохранить"_s, u"Save"_s },
        { UiText::DiscardAnswer, "Message"_L1, "Don't save"_L1, u"Не сохранять"_s,
            u"Don't save"_s },
        { UiText::CancelAnswer, "Message"_L1, "Cancel"_L1, u"Отмена"_s, u"Cancel"_s },
        { UiText::Preview, "Menu"_L1, "Preview"_L1, u"Просмотр"_s, u"Preview"_s },
        { UiText::ExportCommand, "Menu"_L1, "Export"_L1, u"Экспорт…"_s, u"Export…"_s },
        { UiText::ImportCommand, "Menu"_L1, "Import"_L1, u"Импорт…"_s, u"Import…"_s },
        { UiText::ThemeFilter, "Message"_L1, "Theme filter"_L1, u"Тема %1 (%2)"_s,
            u"%1 theme (%2)"_s },
        { UiText::ThemesFilter, "Message"_L1, "Themes filter"_L1, u"Темы смайлов (%1)"_s,
            u"Smiley themes (%1)"_s },
        { UiText::ExportLost, "Message"_L1, "Export lost"_L1,
            u"Тема %1 записана. Что в ней не сохранилось:"_s,
            u"The %1 theme was written. What it could not keep:"_s },
        { UiText::ImportLost, "Message"_L1, "Import lost"_L1,
            u"Пакет создан. Что из темы в него не вошло:"_s,
            u"The pack was made. What of the theme it could not take:"_s },
        { UiText::ExportFailed, "Message"_L1, "Export failed"_L1,
            u"Экспорт не удался, ошибка %1:"_s, u"Export failed, error %1:"_s },
        { UiText::ImportFailed, "Message"_L1, "Import failed"_L1, u"Импорт не удался, ошибка %1:"_s,
            u"Import failed, error %1:"_s },
        { UiText::AddPictures, "Menu"_L1, "Add pictures"_L1, u"Добавить картинки…"_s,
            u"Add pictures…"_s },
        { UiText::MoveUp, "Menu"_L1, "Move up"_L1, u"Выше"_s, u"Move up"_s },
        { UiText::MoveDown, "Menu"_L1, "Move down"_L1, u"Ниже"_s, u"Move down"_s },
        { UiText::Find, "Menu"_L1, "Find"_L1, u"Найти…"_s, u"Find…"_s },
        { UiText::FindNext, "Menu"_L1, "Find next"_L1, u"Найти далее"_s, u"Find next"_s },
        { UiText::UnusedPictures, "Menu"_L1, "Unused pictures"_L1, u"Неиспользуемые картинки…"_s,
            u"Unused pictures…"_s },
        { UiText::PicturesAdded, "Message"_L1, "Pictures added"_L1, u"Добавлено картинок: %1."_s,
            u"Pictures added: %1."_s },
        { UiText::PicturesSkipped, "Message"_L1, "Pictures skipped"_L1,
            u"Пропущены, их уже называют смайлы пакета: %1"_s,
            u"Skipped, entries of the pack name them already: %1"_s },
        { UiText::PicturesUnreadable, "Message"_L1, "Pictures unreadable"_L1,
            u"Пропущены, их имён не прочесть из пакета (кавычка или перевод строки): %1"_s,
            u"Skipped, their names would not read back from the pack (a quote or a line "
            "break): %1"_s },
        { UiText::TooManySmileys, "Message"_L1, "Too many"_L1,
            u"Больше 32767 смайлов в пакете быть не может."_s,
            u"A pack cannot hold more than 32767 smileys."_s },
        { UiText::NotFound, "Form"_L1, "Not found"_L1, u"Не найдено"_s, u"Not found"_s },
        { UiText::NoUnusedPictures, "Message"_L1, "No unused pictures"_L1,
            u"Все картинки в папке пакета уже названы смайлами."_s,
            u"Every picture in the pack's folder is named by an entry."_s },
        { UiText::AddAnswer, "Message"_L1, "Add"_L1, u"Добавить"_s, u"Add"_s },
        { UiText::CloseAnswer, "Message"_L1, "Close"_L1, u"Закрыть"_s, u"Close"_s },
        { UiText::AllPicturesFilter, "Message"_L1, "All pictures filter"_L1, u"Все картинки (%1)"_s,
            u"All pictures (%1)"_s },
        { UiText::ExportTitle, "Message"_L1, "Export title"_L1, u"Экспорт темы"_s,
            u"Export a theme"_s },
        { UiText::ImportThemeTitle, "Message"_L1, "Import theme title"_L1,
            u"Импорт, шаг 1 из 2: тема"_s, u"Import, step 1 of 2: the theme"_s },
        { UiText::ImportPackTitle, "Message"_L1, "Import pack title"_L1,
            u"Импорт, шаг 2 из 2: новый пакет"_s, u"Import, step 2 of 2: the new pack"_s },
        { UiText::PictureMissing, "Message"_L1, "Picture missing"_L1,
            u"Путь к картинки неправильный!!"_s, u"The picture's path is wrong!"_s },
        { UiText::TooManyLoaded, "Message"_L1, "Not loaded"_L1,
            u"Пакет содержит больше 32767 смайлов: %1 не загружено; в файле они сохранятся."_s,
            u"The pack holds more than 32767 smileys: %1 not loaded; the file keeps them."_s },

        { UiText::PreviewTitle, "Preview"_L1, "Title"_L1, u"Просмотр - %1"_s, u"Preview - %1"_s },
        { UiText::PreviewButton, "Preview"_L1, "Button"_L1, u"Кнопка:"_s, u"Button:"_s },
        { UiText::PreviewMessage, "Preview"_L1, "Message"_L1, u"Сообщение:"_s, u"Message:"_s },
        { UiText::MessagePlaceholder, "Preview"_L1, "Message hint"_L1,
            u"Наберите сообщение с кодами смайлов"_s, u"Type a message with smiley codes"_s },
        { UiText::StrictCodes, "Preview"_L1, "Strict"_L1, u"Строго: код только между пробелами"_s,
            u"Strict: a code only between spaces"_s },
        { UiText::NoConflicts, "Preview"_L1, "No conflicts"_L1, u"Конфликтов кодов нет"_s,
            u"No code conflicts"_s },
        { UiText::ConflictCount, "Preview"_L1, "Conflicts"_L1, u"Конфликты кодов: %1"_s,
            u"Code conflicts: %1"_s },
        { UiText::LookingForConflicts, "Preview"_L1, "Looking for conflicts"_L1,
            u"Конфликты кодов: ищутся…"_s, u"Code conflicts: looking…"_s },
        { UiText::ConflictShared, "Preview"_L1, "Shared code"_L1,
            u"Smile № %1: код «%2» уже есть у Smile № %3, в чате будет его картинка"_s,
            u"Smile № %1: the code \"%2\" is Smile № %3's already; chat shows that picture"_s },
        { UiText::ConflictRepeated, "Preview"_L1, "Repeated code"_L1,
            u"Smile № %1: код «%2» указан дважды"_s,
            u"Smile № %1: the code \"%2\" is given twice"_s },
        { UiText::ConflictNoCode, "Preview"_L1, "No code"_L1, u"Smile № %1: нет ни одного кода"_s,
            u"Smile № %1: no code at all"_s },
        { UiText::ConflictPaste, "Preview"_L1, "Pasted code"_L1,
            u"Smile № %1: вставляемый код «%2» не входит в его коды"_s,
            u"Smile № %1: the pasted code \"%2\" is not one of its codes"_s },
        { UiText::NoCodes, "Preview"_L1, "No codes"_L1, u"(нет кодов)"_s, u"(no codes)"_s },
        { UiText::ButtonNoPicture, "Preview"_L1, "Button without picture"_L1,
            u"«%1»: у Smile № %2 нет картинки"_s, u"\"%1\": Smile № %2 has no picture"_s },
        { UiText::ButtonNoSmiley, "Preview"_L1, "Button without smiley"_L1,
            u"«%1»: нет смайла с таким кодом"_s, u"\"%1\": no smiley has this code"_s },

        { UiText::ButtonNotSet, "Preview"_L1, "No button smiley"_L1, u"Смайл для кнопки не задан"_s,
            u"No button smiley is set"_s },
        { UiText::PickerGridName, "Preview"_L1, "Picker"_L1, u"Смайлы в окне выбора"_s,
            u"Smileys as the picker shows them"_s },
        { UiText::ConflictsName, "Preview"_L1, "Conflict list"_L1, u"Конфликты кодов"_s,
            u"Code conflicts"_s },
        { UiText::ListName, "Form"_L1, "List"_L1, u"Смайлы пакета"_s, u"The pack's smileys"_s },
        { UiText::ListDescription, "Form"_L1, "List description"_L1,
            u"Строка на каждый смайл; скрытые набраны курсивом"_s,
            u"A row for each smiley; hidden ones in italics"_s },
        { UiText::PickerName, "Form"_L1, "Picture picker"_L1, u"Выбрать картинку"_s,
            u"Choose a picture"_s },
        { UiText::PickerDescription, "Form"_L1, "Picture picker description"_L1,
            u"Открывает выбор файла картинки для пути смайла"_s,
            u"Opens a file dialog for the smiley's picture"_s },

        { UiText::WarningMore, "Warning"_L1, "More"_L1, u"и ещё %1"_s, u"and %1 more"_s },
        { UiText::WarningNoPicture, "Warning"_L1, "No picture"_L1,
            u"не вошли смайлы без картинки: %1"_s, u"%1 entries without a picture left out"_s },
        { UiText::WarningPicturesMissing, "Warning"_L1, "Pictures missing"_L1,
            u"не вошли смайлы, чьих картинок нет (%1): %2"_s,
            u"%1 entries left out, their pictures are missing: %2"_s },
        { UiText::WarningNoCode, "Warning"_L1, "No code"_L1, u"не вошли смайлы без кода (%1): %2"_s,
            u"%1 entries without a code left out: %2"_s },
        { UiText::WarningControlCharacters, "Warning"_L1, "Control characters"_L1,
            u"не вошли коды с управляющими символами: %1"_s,
            u"codes holding control characters left out: %1"_s },
        { UiText::WarningNoHiddenFlag, "Warning"_L1, "No hidden flag"_L1,
            u"нет флага скрытия: скрытые смайлы (%1) записаны как обычные"_s,
            u"no hidden flag: %1 hidden entries exported as ordinary emoticons"_s },
        { UiText::WarningValueNotKept, "Warning"_L1, "Value"_L1,
            u"Value не сохранено (у %1 смайлов оно не 0)"_s,
            u"Value not kept (%1 entries hold one other than 0)"_s },
        { UiText::WarningSelectionSizeNotKept, "Warning"_L1, "SelectionSize"_L1,
            u"SelectionSize не сохранено"_s, u"SelectionSize not kept"_s },
        { UiText::WarningHeaderNotKept, "Warning"_L1, "Header"_L1,
            u"не сохранились поля заголовка: %1"_s, u"header fields not kept: %1"_s },
        { UiText::WarningFolderName, "Warning"_L1, "Folder name"_L1,
            u"%1 загружает набор только из папки с именем ИМЯ%2"_s,
            u"%1 loads a set only from a folder named NAME%2"_s },
        { UiText::WarningHeaderMarkup, "Warning"_L1, "Markup"_L1,
            u"в полях заголовка не бывает разметки и переносов строк: «<», «>» и переносы убраны"_s,
            u"header values hold no markup or line breaks: \"<\", \">\" and line breaks left out"_s },
        { UiText::WarningLongWords, "Warning"_L1, "Long words"_L1,
            u"Pidgin обрезает слова длиннее %1 байт: %2"_s,
            u"Pidgin cuts words past %1 bytes: %2"_s },
        { UiText::WarningVersionSpaces, "Warning"_L1, "Version"_L1,
            u"в версии не бывает пробелов: «%1» записана как «%2»"_s,
            u"the version holds no spaces: \"%1\" written as \"%2\""_s },
        { UiText::WarningDateNotKept, "Warning"_L1, "Date"_L1, u"Date не сохранено: «%1» не дата"_s,
            u"Date not kept: \"%1\" is not a date"_s },
        { UiText::WarningEmptyCodes, "Warning"_L1, "Empty codes"_L1, u"не вошли пустые коды: %1"_s,
            u"%1 empty codes left out"_s },
        { UiText::WarningSectionsNotRead, "Warning"_L1, "Sections"_L1,
            u"прочитан только [default], не прочитаны: %1"_s,
            u"only [default] read; not read: %1"_s },
        { UiText::WarningDescriptionNotKept, "Warning"_L1, "Description"_L1,
            u"%1 не сохранено: %2"_s, u"%1 not kept: %2"_s },
        { UiText::WarningIconsWithoutPicture, "Warning"_L1, "Icons without picture"_L1,
            u"не вошли значки без картинки: %1"_s, u"%1 icons without a picture left out"_s },
        { UiText::WarningCodesWithSpace, "Warning"_L1, "Codes with space"_L1,
            u"не вошли коды с пробелом или кавычкой: %1"_s,
            u"codes holding a space or a quote left out: %1"_s },
        { UiText::WarningNotPictures, "Warning"_L1, "Not pictures"_L1,
            u"не вошли смайлы, чьи файлы не картинки (%1): %2"_s,
            u"%1 entries left out, their files are not pictures: %2"_s },
        { UiText::WarningFromOutside, "Warning"_L1, "From outside"_L1,
            u"взяты картинки из-за пределов папки пакета (%1): %2"_s,
            u"%1 pictures from outside the pack's folder exported: %2"_s },
        { UiText::WarningFolderTaken, "Warning"_L1, "Folder taken"_L1,
            u"папка %1 уже есть: картинки легли в %2"_s,
            u"%1 exists already: the pictures went into %2"_s },
        { UiText::WarningPastCap, "Warning"_L1, "Past the cap"_L1,
            u"не вошли смайлы сверх %2: %1"_s, u"%1 entries past %2 left out"_s },
    };
    Q_ASSERT(table.size() == UiTextCount);
    for (int i = 0; i < UiTextCount; ++i)
        Q_ASSERT(static_cast<int>(table.at(i).id) == i);
    return table;
}

UiTexts::UiTexts()
{
    for (const UiTextRow &row : uiTextTable())
        m_texts[static_cast<int>(row.id)] = row.russian;
}

UiTexts UiTexts::load(const QString &langFile, const QString &fileMenuCaption)
{
    // The same file test as the captions': a folder or a hidden file counts as none.
    const QFileInfo info(langFile);
    const IniProfile profile
        = info.isFile() && !info.isHidden() ? IniProfile::fromFile(langFile) : IniProfile();
    const bool russian = isRussianInterface(fileMenuCaption);
    UiTexts texts;
    for (const UiTextRow &row : uiTextTable()) {
        texts.m_texts[static_cast<int>(row.id)]
            = profile.value(QString(row.section), QString(row.key))
                  .value_or(russian ? row.russian : row.english);
    }
    return texts;
}
