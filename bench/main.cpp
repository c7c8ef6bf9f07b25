#include "host/qor.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const QTemporaryDir home;
    qputenv("OVX_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    qor__log_disable_stdout(); // the figures go there

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
