#include "fileplacement.h"

#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

PackError moveError(const std::error_code &code, const QString &target)
{
    return { numberForErrno(code.value(), ErrorNumber::PathNotFound),
        u"cannot write %1: %2"_s.arg(target, QString::fromStdString(code.message())) };
}

} // namespace

FilePlacement::FilePlacement(QString stagingDir)
    : m_staging(std::move(stagingDir))
{ }

FilePlacement::~FilePlacement()
{
    if (!m_done)
        rollback();
}

PackError FilePlacement::makeFolders(const QString &path)
{
    QStringList missing;
    for (QString folder = QDir::cleanPath(path); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path())
        missing.prepend(folder);
    for (const QString &folder : std::as_const(missing)) {
        std::error_code code;
        std::filesystem::create_directory(fsPath(folder), code);
        if (code)
            return moveError(code, folder);
        m_madeFolders.append(folder);
    }
    if (!QFileInfo(path).isDir())
        return { ErrorNumber::FileAccess, path + u" is not a folder"_s };
    return {};
}

PackError FilePlacement::move(const QString &from, const QString &to)
{
    std::error_code code;
    Placed placed { to, {} };
    if (QFileInfo(to).isDir())
        return { ErrorNumber::FileAccess, to + u" is a folder"_s };
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        placed.keptAside = m_staging + u"/kept-"_s + QString::number(m_kept++);
        std::filesystem::rename(fsPath(to), fsPath(placed.keptAside), code);
        if (code)
            return moveError(code, to);
    }
    std::filesystem::rename(fsPath(from), fsPath(to), code);
    if (code) {
        std::error_code ignored;
        if (!placed.keptAside.isEmpty())
            std::filesystem::rename(fsPath(placed.keptAside), fsPath(to), ignored);
        return moveError(code, to);
    }
    m_placed.append(placed);
    return {};
}

void FilePlacement::commit()
{
    m_done = true;
}

void FilePlacement::rollback()
{
    std::error_code ignored;
    for (auto it = m_placed.crbegin(); it != m_placed.crend(); ++it) {
        std::filesystem::remove(fsPath(it->target), ignored);
        if (!it->keptAside.isEmpty())
            std::filesystem::rename(fsPath(it->keptAside), fsPath(it->target), ignored);
    }
    for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
        std::filesystem::remove(fsPath(*it), ignored); // only when left empty
    m_placed.clear();
    m_madeFolders.clear();
    m_done = true;
}
