/*
 * Command line front end of writeSample(): it checks the arguments, silences the host's logging on
 * stdout, writes the job and turns the outcome into an exit code, with the reason on stderr.
 */
#include "host/qor.h"
#include "host/src/lowlevel/failure.h"
#include "tools/sample/sample.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

enum ExitCode { Written = 0, Failed = 1, BadUsage = 2 };

int stop(ExitCode code, const QString& message)
{
    QTextStream(stderr) << "ovx-sample: " << message << '\n';
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the sample job.");
    parser.addPositionalArgument("DIR", "A folder that is missing, empty or holds an earlier sample.");
    const QCommandLineOption resultsOption("results", "Repeats the board until the first step has N results.", "N");
    parser.addOption(resultsOption);
    parser.addHelpOption();
    // For --help and for unknown options process() prints its own text and ends the program, so
    // the checks below see only what it accepts.
    parser.process(application);

    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1 || folders.first().isEmpty())
        return stop(BadUsage, "usage: ovx-sample DIR [--results N]");
    int results = sample::oneBoard;
    if (parser.isSet(resultsOption)) {
        bool isNumber = false;
        results = parser.value(resultsOption).toInt(&isNumber);
        // toInt() refuses 12x and numbers beyond the range of int as well; 0 passes.
        if (!isNumber || results < 0)
            return stop(BadUsage, "--results takes a whole number that is not negative");
    }

    qor__log_disable_stdout();
    if (sample::writeSample(folders.first(), results) != QOR_OK)
        return stop(Failed, host::lastFailureCause());
    return Written;
}
