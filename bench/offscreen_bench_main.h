#pragma once
// The main of a benchmark that drives widgets: Google Benchmark under a QApplication on Qt's
// offscreen platform (unless QT_QPA_PLATFORM chooses another), so that it runs without a
// screen. releaseWidgets runs before the application ends: widgets kept between benchmarks
// must not outlive it.

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

template <class ReleaseWidgets>
int RunOffscreenBenchmarks(int argc, char** argv, ReleaseWidgets releaseWidgets)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    releaseWidgets();
    return 0;
}
