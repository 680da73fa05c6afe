// SPDX-License-Identifier: GPL-3.0-or-later
// A server's export with its pictures fitted, against re-encoding the same pictures once with
// the picture library alone. The theme is a stand-in of 1,624 pictures of the sample packs'
// kinds (still and animated GIF, 16-bit and 8-bit PNG with alpha, BMP, JPEG), drawn here.
#include "animation.h"
#include "benchmain.h"
#include "formatregistry.h"
#include "picturefitting.h"
#include "pngconversion.h"
#include "serverpicture.h"
#include "themeexport.h"
#include "themeformat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>
#include <benchmark/benchmark.h>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The largest real theme the speed notes name had this many pictures.
constexpr int ThemePictures = 1624;
// As many threads as the export's fitting may use.
constexpr int Threads = 8;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A face of its own colour, eyes and a mouth, edges smoothed as drawn smileys are.
QImage face(int index, int side, int frame)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromHsv((index * 37) % 360, 200, 240);
    painter.setBrush(colour);
    painter.setPen(QPen(colour.darker(160), side / 16.0));
    painter.drawEllipse(QRectF(side * 0.06, side * 0.06, side * 0.88, side * 0.88));
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    // The eyes close in the middle frames: a blink.
    const double eye = frame == 1 || frame == 2 ? side * 0.03 : side * 0.12;
    painter.drawEllipse(QRectF(side * 0.3, side * 0.35, side * 0.1, eye));
    painter.drawEllipse(QRectF(side * 0.6, side * 0.35, side * 0.1, eye));
    painter.setPen(QPen(Qt::black, side / 20.0));
    painter.drawArc(QRectF(side * 0.28, side * 0.4, side * 0.44, side * 0.35), 200 * 16,
        140 * 16 + (index % 5) * 16);
    return image;
}

QByteArray saved(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QByteArray gifOf(int index, int side, int frames)
{
    Animation animation;
    animation.canvas = QSize(side, side);
    for (int i = 0; i < frames; ++i)
        animation.frames.append({ face(index, side, i), 100 });
    QString error;
    return writeAnimation(animation, "gif"_L1, {}, error).value_or(QByteArray());
}

// The picture of entry index, of the kind its place gives, and its extension.
std::pair<QByteArray, QString> picture(int index, int side)
{
    switch (index % 6) {
    case 0:
        return { gifOf(index, side, 1), u"gif"_s };
    case 1:
        return { gifOf(index, side, 4), u"gif"_s };
    case 2:
        return { saved(face(index, side, 0).convertToFormat(QImage::Format_RGBA64), "PNG"),
            u"png"_s };
    case 3:
        return { saved(face(index, side, 0), "PNG"), u"png"_s };
    case 4:
        return { saved(face(index, side, 0), "BMP"), u"bmp"_s };
    default:
        return { saved(face(index, side, 0).convertToFormat(QImage::Format_RGB32), "JPG", 90),
            u"jpg"_s };
    }
}

struct StandIn
{
    SmilePack pack;
    QStringList files;
};

// The stand-in theme as a pack: pictures of side pixels, one entry each.
const StandIn &standIn(int side)
{
    static QHash<int, StandIn> made;
    auto found = made.find(side);
    if (found != made.end())
        return *found;
    StandIn theme;
    const QString folder = scratch().filePath(u"pack%1"_s.arg(side));
    QDir().mkpath(folder);
    for (int i = 0; i < ThemePictures; ++i) {
        const auto [bytes, extension] = picture(i, side);
        const QString name = u"face_%1.%2"_s.arg(i, 4, 10, QChar(u'0')).arg(extension);
        QFile file(folder + u'/' + name);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly)
            || file.write(bytes) != bytes.size())
            qFatal("cannot write the stand-in theme");
        const QString code = u":face_%1:"_s.arg(i);
        theme.pack.Items.append({ name, u"0"_s, code, code });
        theme.files.append(folder + u'/' + name);
    }
    theme.pack.Count = qint16(theme.pack.Items.size());
    theme.pack.PackDir = folder + u'/';
    theme.pack.PackFile = folder + u"/theme.asl"_s;
    return *made.insert(side, theme);
}

int sideOf(const QString &set)
{
    return set == u"large" ? 256 : 32;
}

void dropFolder(benchmark::State &state, const QString &folder)
{
    state.PauseTiming();
    QDir(folder).removeRecursively();
    state.ResumeTiming();
}

void exportFitted(benchmark::State &state, const QString &set, const QString &format, bool fit)
{
    const StandIn &theme = standIn(sideOf(set));
    ExportOptions options;
    options.toPng = [](const QString &file) {
        return pngOf(file);
    };
    if (fit)
        options.fit = fitPictureFile;
    int run = 0;
    for (auto _ : state) {
        const QString out = scratch().filePath(u"out-%1-%2"_s.arg(set).arg(run++));
        const ExportResult result = exportPack(theme.pack, *themeFormat(format), out, options);
        if (result.error)
            state.SkipWithError(qPrintable(result.error.description));
        dropFolder(state, out);
    }
}

// Each picture read from its file, decoded whole and written once, in its own type where the
// library writes it, else as PNG: what the fitting does at the least for a picture it changes.
void reencode(benchmark::State &state, const QString &set, int threads)
{
    const StandIn &theme = standIn(sideOf(set));
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic<int> failed = 0;
    for (auto _ : state) {
        QtConcurrent::blockingMap(&pool, theme.files, [&](const QString &fileName) {
            QFile file(fileName);
            if (!file.open(QIODevice::ReadOnly)) {
                ++failed;
                return;
            }
            const AnimationRead read = readAnimation(file.readAll());
            if (!read.animation) {
                ++failed;
                return;
            }
            const QLatin1StringView type
                = read.animation->type == "gif"_L1 ? "gif"_L1 : QLatin1StringView("png");
            QString error;
            const std::optional<QByteArray> bytes
                = writeAnimation(*read.animation, type, {}, error);
            if (!bytes)
                ++failed;
            benchmark::DoNotOptimize(bytes);
        });
    }
    if (failed > 0)
        state.SkipWithError("a picture did not re-encode");
}

// The fitting alone, as the export runs it: each picture once, on as many threads.
void fitOnly(benchmark::State &state, const QString &set, const QString &format, int threads)
{
    const StandIn &theme = standIn(sideOf(set));
    const TargetProfile limits = fitLimitsOf(*themeFormat(format));
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic<int> refused = 0;
    for (auto _ : state) {
        QtConcurrent::blockingMap(&pool, theme.files, [&](const QString &fileName) {
            const FittedFile fitted = fitPictureFile(fileName, limits);
            if (fitted.outcome == FittedFile::Outcome::Refused
                || fitted.outcome == FittedFile::Outcome::OverBytes)
                ++refused;
            benchmark::DoNotOptimize(fitted);
        });
    }
    if (refused > 0)
        state.SkipWithError("a picture was not fitted");
}

void add(const std::string &name, std::function<void(benchmark::State &)> run)
{
    benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State &s) { run(s); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void registerAll()
{
    const int threads = qBound(1, QThread::idealThreadCount(), Threads);
    for (const auto &[set, format] :
        { std::pair { u"theme"_s, u"mastodon"_s }, std::pair { u"large"_s, u"slack"_s } }) {
        const std::string name = (set + u'_' + format).toStdString();
        add("FitExport/" + name, [=](benchmark::State &s) { exportFitted(s, set, format, true); });
        add("Fit/" + name, [=](benchmark::State &s) { fitOnly(s, set, format, threads); });
        add("Export_unfitted/" + name,
            [=](benchmark::State &s) { exportFitted(s, set, format, false); });
        add("Reencode_baseline/" + set.toStdString(),
            [=](benchmark::State &s) { reencode(s, set, threads); });
        add("Reencode_one_thread/" + set.toStdString(),
            [=](benchmark::State &s) { reencode(s, set, 1); });
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, registerAll, BenchWindows::Offscreen);
}
