// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetpicture.h"

#include "picturesize.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentMap>
#include <cstring>
#include <mutex>
#include <png.h>

using namespace Qt::StringLiterals;

namespace {

// Qt's image handlers report a broken file on the "qt.gui.imageio" categories besides failing:
// while this thread decodes for a sheet, those lines are dropped, and the failure is the
// sheet's own line. Other threads' messages, and this thread's others, pass as they were.
thread_local int quietDecoding = 0;
QtMessageHandler nextHandler = nullptr;

void dropDecoderNoise(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (quietDecoding > 0 && context.category
        && std::strncmp(context.category, "qt.gui.imageio", 14) == 0)
        return;
    nextHandler(type, context, text);
}

class QuietDecoding
{
public:
    QuietDecoding()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { nextHandler = qInstallMessageHandler(dropDecoderNoise); });
        ++quietDecoding;
    }
    ~QuietDecoding() { --quietDecoding; }
    QuietDecoding(const QuietDecoding &) = delete;
    QuietDecoding &operator=(const QuietDecoding &) = delete;
};

bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

QImage fitted(QImage image, QSize place)
{
    if (image.width() <= place.width() && image.height() <= place.height())
        return image;
    return image.scaled(
        scaledInto(image.size(), place), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// libpng's simplified reading keeps its errors and warnings in the image's message, where
// Qt's handler lets libpng print "libpng error" to the terminal.
DecodedPicture decodePng(const QByteArray &bytes, QSize place)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
        return { {}, QString::fromLatin1(png.message) };
    if (png.width > png_uint_32(SheetPictureCaps::MaxSide)
        || png.height > png_uint_32(SheetPictureCaps::MaxSide)) {
        // The header said otherwise when inspected; the file changed since.
        png_image_free(&png);
        return { {}, u"larger than its header said"_s };
    }
    // Qt's ARGB32 is B, G, R, A in memory on a little-endian machine.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (image.isNull()) {
        png_image_free(&png);
        return { {}, u"out of memory"_s };
    }
    if (!png_image_finish_read(
            &png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr))
        return { {}, QString::fromLatin1(png.message) };
    return { fitted(std::move(image), place), {} };
}

QString failure(const QImageReader &reader)
{
    // Qt's JPEG reader fails a damaged file as an unknown error.
    return reader.error() == QImageReader::UnknownError ? u"damaged data"_s : reader.errorString();
}

DecodedPicture decodeOther(QByteArray bytes, QSize place)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool webp = bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
    // Qt's WebP plugin gives an animation's first frame, as the sheet wants.
    const QByteArray format = bytes.startsWith("GIF") ? "gif"_ba
        : bytes.startsWith("BM")                      ? "bmp"_ba
        : webp                                        ? "webp"_ba
                                                      : "jpeg"_ba;
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid())
        return { {}, failure(reader) };
    if (size.width() > SheetPictureCaps::MaxSide || size.height() > SheetPictureCaps::MaxSide)
        return { {}, u"larger than its header said"_s };
    // A JPEG decodes straight at the smaller size; the others are scaled after decoding.
    if (size.width() > place.width() || size.height() > place.height())
        reader.setScaledSize(scaledInto(size, place));
    QImage image = reader.read();
    if (image.isNull())
        return { {}, failure(reader) };
    return { fitted(std::move(image), place), {} };
}

SheetProblem::Kind kindOf(PictureTrouble trouble)
{
    switch (trouble) {
    case PictureTrouble::FileTooLarge:
        return SheetProblem::Kind::FileTooLarge;
    case PictureTrouble::TooLarge:
        return SheetProblem::Kind::TooLarge;
    case PictureTrouble::NotPicture:
        return SheetProblem::Kind::NotPicture;
    case PictureTrouble::PastBudget:
        return SheetProblem::Kind::PastBudget;
    case PictureTrouble::None:
    case PictureTrouble::Unreadable:
        break;
    }
    return SheetProblem::Kind::Unreadable;
}

} // namespace

QSize scaledInto(QSize size, QSize place)
{
    const QSize scaled = size.scaled(place, Qt::KeepAspectRatio);
    return { std::max(1, scaled.width()), std::max(1, scaled.height()) };
}

PictureHeader inspectPicture(const QString &file)
{
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly))
        return { PictureTrouble::Unreadable, {}, opened.errorString() };
    if (opened.size() > SheetPictureCaps::MaxFileBytes)
        return { PictureTrouble::FileTooLarge, {}, {} };
    opened.close();
    const QSize size = pictureSize(file);
    if (size.width() <= 0 || size.height() <= 0)
        return { PictureTrouble::NotPicture, {}, {} };
    if (size.width() > SheetPictureCaps::MaxSide || size.height() > SheetPictureCaps::MaxSide)
        return { PictureTrouble::TooLarge, size, {} };
    return { PictureTrouble::None, size, {} };
}

DecodedPicture decodePicture(const QString &file, QSize place)
{
    const QuietDecoding quiet;
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly))
        return { {}, opened.errorString() };
    const QByteArray bytes = opened.read(SheetPictureCaps::MaxFileBytes + 1);
    if (bytes.size() > SheetPictureCaps::MaxFileBytes)
        return { {}, u"larger than it was"_s };
    return isPng(bytes) ? decodePng(bytes, place) : decodeOther(bytes, place);
}

SheetPictures::SheetPictures(QSize place, const std::atomic_bool *cancel, QThreadPool *pool)
    : m_place(place)
    , m_cancel(cancel)
    , m_pool(pool)
{
    m_kept.setMaxCost(KeptKiB);
}

QHash<QString, QImage> SheetPictures::prepare(const QList<SheetEntry> &entries, qsizetype first,
    qsizetype count, QList<SheetProblem> &problems)
{
    QHash<QString, QImage> ready;
    struct Wanted
    {
        QString file;
        const SheetEntry *entry;
    };
    QList<Wanted> wanted;
    for (qsizetype i = first; i < first + count; ++i) {
        const SheetEntry &entry = entries.at(i);
        const QString &file = entry.pictureFile;
        if (file.isEmpty() || ready.contains(file) || m_troubled.contains(file))
            continue;
        if (const QImage *kept = m_kept.object(file)) {
            ready.insert(file, *kept);
            continue;
        }
        auto size = m_sizes.constFind(file);
        if (size == m_sizes.constEnd()) {
            const PictureHeader header = inspectPicture(file);
            if (header.trouble != PictureTrouble::None) {
                m_troubled.insert(file);
                SheetProblem problem = sheetProblem(entry, kindOf(header.trouble));
                problem.size = header.size;
                problem.reason = header.reason;
                problems.append(problem);
                continue;
            }
            size = m_sizes.insert(file, header.size);
        }
        // Decoding again what memory could not keep counts again.
        const qint64 pixels = qint64(size->width()) * size->height();
        if (pixels > m_budget) {
            m_troubled.insert(file);
            problems.append(sheetProblem(entry, SheetProblem::Kind::PastBudget));
            continue;
        }
        m_budget -= pixels;
        ready.insert(file, QImage());
        wanted.append({ file, &entry });
    }

    const QSize place = m_place;
    const std::atomic_bool *cancel = m_cancel;
    const QList<DecodedPicture> decoded
        = QtConcurrent::blockingMapped(m_pool, wanted, [place, cancel](const Wanted &picture) {
              if (cancel && cancel->load())
                  return DecodedPicture {};
              return decodePicture(picture.file, place);
          });
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const QImage &image = decoded.at(i).image;
        if (image.isNull()) {
            m_troubled.insert(wanted.at(i).file);
            ready.remove(wanted.at(i).file);
            SheetProblem problem
                = sheetProblem(*wanted.at(i).entry, SheetProblem::Kind::Unreadable);
            problem.reason = decoded.at(i).reason;
            problems.append(problem);
            continue;
        }
        ready.insert(wanted.at(i).file, image);
        m_kept.insert(wanted.at(i).file, new QImage(image),
            int(std::max<qint64>(1, image.sizeInBytes() / 1024)));
    }
    return ready;
}
