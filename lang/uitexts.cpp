#include "uitexts.h"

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
        { UiText::TooManySmileys, "Message"_L1, "Too many"_L1,
            u"Больше 32767 смайлов в пакете быть не может."_s,
            u"A pack cannot hold more than 32767 smileys."_s },
        { UiText::NotFound, "Form"_L1, "Not found"_L1, u"Не найдено"_s, u"Not found"_s },
        { UiText::NoUnusedPictures, "Message"_L1, "No unused pictures"_L1,
            u"Все картинки в папке пакета уже названы смайлами."_s,
            u"Every picture in the pack's folder is named by an entry."_s },
        { UiText::AddAnswer, "Message"_L1, "Add"_L1, u"Добавить"_s, u"Add"_s },
        { UiText::CloseAnswer, "Message"_L1, "Close"_L1, u"Закрыть"_s, u"Close"_s },
        { UiText::BundleCommand, "Menu"_L1, "Bundle"_L1, u"Упаковать для публикации…"_s,
            u"Pack for publishing…"_s },
        { UiText::BundleFilter, "Message"_L1, "Bundle filter"_L1, u"Архив %1 (%2)"_s,
            u"%1 archive (%2)"_s },
        { UiText::BundleRefused, "Message"_L1, "Bundle refused"_L1,
            u"Пакет не упакован. Что в нём нужно исправить:"_s,
            u"The pack was not packed. What needs mending first:"_s },
        { UiText::BundleFailed, "Message"_L1, "Bundle failed"_L1,
            u"Упаковать не удалось, ошибка %1:"_s, u"Packing failed, error %1:"_s },
        { UiText::BundleDone, "Message"_L1, "Bundle done"_L1, u"Архив записан: %1"_s,
            u"The archive was written: %1"_s },
        { UiText::ArchiveFilter, "Message"_L1, "Archive filter"_L1, u"Архив пакета (%1)"_s,
            u"Pack archive (%1)"_s },
        { UiText::UnpackFailed, "Message"_L1, "Unpack failed"_L1,
            u"Распаковать не удалось, ошибка %1:"_s, u"Unpacking failed, error %1:"_s },
        { UiText::SaveSheet, "Form"_L1, "Save as picture"_L1, u"Сохранить как картинку…"_s,
            u"Save as picture…"_s },
        { UiText::SheetPictureFilter, "Message"_L1, "Sheet picture filter"_L1,
            u"Картинка PNG (*.png)"_s, u"PNG picture (*.png)"_s },
        { UiText::SheetPageFilter, "Message"_L1, "Sheet page filter"_L1,
            u"Страница HTML (*.html)"_s, u"HTML page (*.html)"_s },
        { UiText::SheetFailed, "Message"_L1, "Sheet failed"_L1,
            u"Сохранить не удалось, ошибка %1:"_s, u"Saving failed, error %1:"_s },
        { UiText::SheetCount, "Sheet"_L1, "Count"_L1, u"смайлов: %1"_s, u"%1 smileys"_s },
        { UiText::SheetHidden, "Sheet"_L1, "Hidden"_L1, u"скрытый"_s, u"hidden"_s },
        { UiText::SheetPicture, "Sheet"_L1, "Picture"_L1, u"Картинка"_s, u"Picture"_s },
        { UiText::SheetCodes, "Sheet"_L1, "Codes"_L1, u"Коды"_s, u"Codes"_s },
        { UiText::SheetPastedCode, "Sheet"_L1, "Pasted code"_L1, u"Вставляемый код"_s,
            u"Pasted code"_s },
        { UiText::SheetLanguage, "Sheet"_L1, "Language"_L1, u"ru"_s, u"en"_s },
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
    // Letter case counts, as in the About window's choice.
    const bool russian = fileMenuCaption == u"Файл"_s;
    UiTexts texts;
    for (const UiTextRow &row : uiTextTable()) {
        texts.m_texts[static_cast<int>(row.id)]
            = profile.value(QString(row.section), QString(row.key))
                  .value_or(russian ? row.russian : row.english);
    }
    return texts;
}
