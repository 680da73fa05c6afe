// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the preview on the largest pack against a plain QListView in icon mode showing the
// same pictures in cells of the same size, read the plain way when a cell first asks.
#include "benchmain.h"
#include "codeindex.h"
#include "packfixtures.h"
#include "packreader.h"
#include "pickergrid.h"
#include "previewwindow.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The largest pack as the editor holds it after Open, every picture on disk.
struct Fixture
{
    QTemporaryDir dir;
    SmilePack pack;
    // Its first entries, as many as the picker shows at once: the window without the work
    // that grows with the pack.
    SmilePack firstCells;
};

Fixture &fixture()
{
    static Fixture f = [] {
        Fixture made;
        const SmilePack largest = PackFixtures::largest();
        const QString file = made.dir.filePath(u"largest.asl"_s);
        if (!PackFixtures::writePack(largest, file)
            || !PackFixtures::writePictures(largest, made.dir.path()))
            qFatal("cannot write the fixture pack");
        made.pack.PackFile = file;
        made.pack.PackDir = made.dir.path() + u'/';
        made.pack.PackTitle = u"largest.asl"_s;
        if (LoadPack(made.pack).error || made.pack.Items.size() != SmilePack::MaxCount)
            qFatal("cannot read the fixture pack");
        made.pack.SelIndex = 0;
        made.firstCells = made.pack;
        made.firstCells.Items.resize(PreviewWindow::DefaultColumns * PreviewWindow::DefaultRows);
        made.firstCells.Count = qint16(made.firstCells.Items.size());
        return made;
    }();
    return f;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// What a plain Qt picker would be: each entry's picture, read when its cell is first drawn.
class PictureModel : public QAbstractListModel
{
public:
    explicit PictureModel(const SmilePack *pack)
        : m_pack(pack)
    { }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_pack->Items.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DecorationRole)
            return {};
        const QString &path = m_pack->Items.at(index.row()).Path;
        auto it = m_pictures.find(path);
        if (it == m_pictures.end())
            it = m_pictures.insert(
                path, QPixmap(m_pack->PackDir + QString(path).replace(u'\\', u'/')));
        return *it;
    }

    int read() const { return int(m_pictures.size()); }

private:
    const SmilePack *m_pack;
    mutable QHash<QString, QPixmap> m_pictures;
};

// The window made, shown and painted; with untilConflicts, also until its conflicts are
// listed, which a large pack has read beside the window.
void preview(benchmark::State &state, SmilePack *fixturePack, bool untilConflicts)
{
    const SmilePack &pack = *fixturePack;
    int cells = 0;
    for (auto _ : state) {
        auto window = std::make_unique<PreviewWindow>(&pack, nullptr);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            state.SkipWithError("the preview did not show");
        settle();
        if (untilConflicts) {
            // Woken by the worker's result, not by polling; the timer only ends a hang.
            QElapsedTimer waited;
            waited.start();
            QTimer::singleShot(5000, window.get(), [] {});
            while (!window->codesReady() && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!window->codesReady())
                state.SkipWithError("the conflicts were not listed");
            settle();
        }
        state.PauseTiming();
        cells = int(window->findChild<PickerGrid *>()->entries().size());
        window.reset();
        settle();
        state.ResumeTiming();
    }
    if (cells != pack.Items.size())
        state.SkipWithError("the preview does not show every entry");
}

void previewBaseline(benchmark::State &state)
{
    const SmilePack &pack = fixture().pack;
    // The grid of the preview: 8 columns, 6 rows of 25 x 25 cells.
    const QSize cell(25, 25);
    int read = 0;
    for (auto _ : state) {
        PictureModel model(&pack);
        QListView view;
        view.setViewMode(QListView::IconMode);
        view.setUniformItemSizes(true);
        view.setGridSize(cell);
        view.setIconSize(cell);
        view.setMovement(QListView::Static);
        view.setResizeMode(QListView::Fixed);
        view.setModel(&model);
        view.viewport()->setFixedSize(8 * cell.width(), 6 * cell.height());
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            state.SkipWithError("the list did not show");
        settle();
        state.PauseTiming();
        read = model.read();
        state.ResumeTiming();
    }
    if (read == 0)
        state.SkipWithError("the list drew no picture");
}

void registerAll()
{
    fixture();
    const auto ms = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    ms(benchmark::RegisterBenchmark("Preview/largest", preview, &fixture().pack, false));
    ms(benchmark::RegisterBenchmark(
        "Preview_floor/largest", preview, &fixture().firstCells, false));
    ms(benchmark::RegisterBenchmark("Preview_conflicts/largest", preview, &fixture().pack, true));
    ms(benchmark::RegisterBenchmark("Preview_baseline/largest", previewBaseline));
    ms(benchmark::RegisterBenchmark("CodeIndex/largest", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(CodeIndex(fixture().pack.Items).conflictCount());
    }));
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, registerAll, BenchWindows::Offscreen);
}
