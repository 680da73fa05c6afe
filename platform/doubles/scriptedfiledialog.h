// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filedialog.h"

#include <QFileInfo>
#include <QList>
#include <utility>

// Answers each dialog with the next scripted file name, chosen under the scripted filter; an
// empty script or a null entry is a cancel. Records the filters each dialog was shown with.
class ScriptedFileDialog final : public FileDialog
{
public:
    struct Shown
    {
        bool save = false;
        QStringList filters;
        QString startFolder;
        Look look;
    };

    void answer(const QString &fileName, int filter = 0) { m_answers.append({ fileName, filter }); }
    void cancel() { m_answers.append({ QString(), 0 }); }
    // The next dialog that allows several files answers these (none: a cancel).
    void answerMany(const QStringList &fileNames) { m_manyAnswers.append(fileNames); }

    std::optional<Choice> showOpen(
        QWidget *, const QStringList &filters, const QString &startFolder) override
    {
        return next(false, filters, startFolder);
    }
    std::optional<QStringList> showOpenMany(
        QWidget *, const QStringList &filters, const QString &startFolder) override
    {
        shown.append({ false, filters, startFolder, takeNextLook() });
        if (m_manyAnswers.isEmpty() || m_manyAnswers.constFirst().isEmpty()) {
            if (!m_manyAnswers.isEmpty())
                m_manyAnswers.removeFirst();
            return std::nullopt;
        }
        return m_manyAnswers.takeFirst();
    }
    std::optional<Choice> showSave(
        QWidget *, const QStringList &filters, const QString &startFolder) override
    {
        return next(true, filters, startFolder);
    }

    // The next folder dialog answers this (a null string: a cancel); none scripted, it takes
    // what it proposes.
    void answerFolder(const QString &folder) { m_folders.append(folder); }
    std::optional<QString> showFolder(QWidget *, const QString &proposed) override
    {
        proposedFolders.append(proposed);
        folderTitles.append(takeNextLook().title);
        const QString folder = m_folders.isEmpty() ? proposed : m_folders.takeFirst();
        return folder.isNull() ? std::nullopt : std::optional<QString>(folder);
    }

    QList<Shown> shown;
    QStringList proposedFolders;
    QStringList folderTitles;

private:
    std::optional<Choice> next(bool save, const QStringList &filters, const QString &startFolder)
    {
        shown.append({ save, filters, startFolder, takeNextLook() });
        if (m_answers.isEmpty())
            return std::nullopt;
        const auto [fileName, filter] = m_answers.takeFirst();
        if (fileName.isNull())
            return std::nullopt;
        return Choice { fileName, QFileInfo(fileName).fileName(), filter };
    }

    QList<std::pair<QString, int>> m_answers;
    QList<QStringList> m_manyAnswers;
    QStringList m_folders;
};
