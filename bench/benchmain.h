// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <functional>

namespace BenchMain {

inline QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns at every window shown that it cannot pass size hints on.
inline void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(u"propagateSizeHints") && !message.contains(u"raise()"))
        defaultHandler(type, context, message);
}

} // namespace BenchMain

enum class BenchWindows { None, Offscreen };

// The one start-up of the benchmark programs: Qt's application of the kind App (windows shown
// offscreen, without the platform's warning at each), Google Benchmark's flags (2 for one it
// does not know), then the benchmarks registerAll names, run.
template<typename App>
int runBenchmarks(int argc, char **argv, const std::function<void()> &registerAll,
    BenchWindows windows = BenchWindows::None)
{
    if (windows == BenchWindows::Offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        BenchMain::defaultHandler = qInstallMessageHandler(BenchMain::quietHandler);
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
