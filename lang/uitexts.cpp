#include "uitexts.h"

#include "iniprofile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

const QList<UiTextRow> &uiTextTable()
{
    static const QList<UiTextRow> table = {
        { UiText::Hidden, "Form"_L1, "Hidden"_L1, u"Скрытый"_s, u"Hidden"_s },
    };
    Q_ASSERT(table.size() == UiTextCount);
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
