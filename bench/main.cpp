/*
 * Runs the registered benchmarks inside one offscreen Qt application, with the figures on standard
 * output and Qt's messages on standard error.
 */
#include "host/qor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

/// The offscreen platform's complaints about every window would bury the figures.
void printUnlessOffscreen(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (!message.startsWith("This plugin does not support"))
        QTextStream(stderr) << message << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    // Takes its own flags out of argv, so that whatever is left is unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const QTemporaryDir home;
    qputenv("OVX_HOME", home.path().toUtf8());
    // Qt reads this when the application is made, so it must be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(printUnlessOffscreen);
    const QApplication application(argc, argv);
    qor__log_disable_stdout(); // the figures go there

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
