#include "app/options.h"

#include <QCommandLineParser>

std::optional<Options> parseOptions(int argc, char** argv, QString* problem)
{
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Shows the manufacturability results of one step of a circuit-board job.");
    parser.addPositionalArgument("JOB", "The job's folder. ovx-sample writes one to try.");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption step("step", "The step to open; the job's first by default.", "NAME");
    const QCommandLineOption tab("tab", "The tab of the results to start on, such as Etch.", "NAME");
    const QCommandLineOption viewMode("view-mode", "0 normal, 1 reduced, 2 results only.", "0|1|2", "0");
    const QCommandLineOption report("report", "Write the step's report into this folder, without a window.", "DIR");
    const QCommandLineOption parameters("parameters", "The report's title, columns and format.", "FILE");
    parser.addOptions({help, step, tab, viewMode, report, parameters});

    const auto refuse = [&](const QString& reason) {
        *problem = reason + " See --help.";
        return std::nullopt;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser.errorText());
    if (parser.isSet(help))
        parser.showHelp();
    if (parser.positionalArguments().size() != 1)
        return refuse("Name one job folder.");
    const int mode = int(QStringList{"0", "1", "2"}.indexOf(parser.value(viewMode)));
    if (mode < 0)
        return refuse(QString("The view mode is 0, 1 or 2, not '%1'.").arg(parser.value(viewMode)));
    if ((parser.isSet(report) || parser.isSet(parameters)) && parser.value(report).isEmpty())
        return refuse("Name the report's folder with --report.");

    return Options{.job = parser.positionalArguments().first(),
                   .step = parser.value(step),
                   .window = {.tab = parser.value(tab), .viewMode = mode},
                   .reportFolder = parser.value(report),
                   .reportParameters = parser.value(parameters)};
}
