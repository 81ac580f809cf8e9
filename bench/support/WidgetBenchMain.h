#pragma once

#include "support/BenchRun.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The whole run of a benchmark program that opens windows: offscreen unless the caller
// names a display platform, one application object for every benchmark.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return runBenchmarks();
}
