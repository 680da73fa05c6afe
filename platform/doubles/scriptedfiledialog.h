#pragma once

#include "../filedialog.h"

#include <QFileInfo>
#include <QList>

// Answers each dialog with the next scripted file name; an empty script or a null entry
// is a cancel. Records the filters each dialog was shown with.
class ScriptedFileDialog final : public FileDialog
{
public:
    struct Shown
    {
        bool save = false;
        QStringList filters;
    };

    void answer(const QString &fileName) { m_answers.append(fileName); }
    void cancel() { m_answers.append(QString()); }

    std::optional<Choice> showOpen(QWidget *, const QStringList &filters) override
    {
        return next(false, filters);
    }
    std::optional<Choice> showSave(QWidget *, const QStringList &filters) override
    {
        return next(true, filters);
    }

    QList<Shown> shown;

private:
    std::optional<Choice> next(bool save, const QStringList &filters)
    {
        shown.append({ save, filters });
        if (m_answers.isEmpty())
            return std::nullopt;
        const QString fileName = m_answers.takeFirst();
        if (fileName.isNull())
            return std::nullopt;
        return Choice { fileName, QFileInfo(fileName).fileName() };
    }

    QList<QString> m_answers;
};
