/*
 * Turns the command line into an Options value, or into a reason for refusing it. The syntax is
 * checked first, help comes next, and then the values are checked one by one and against each
 * other, so the first check that fails decides the message. Whether the job, step or checklist
 * exists is not looked at here.
 */
#include "app/options.h"

#include <QCommandLineParser>

namespace {

/// The checklist's name may hold colons itself.
std::optional<host::ModelAddress> parseModelAddress(const QString& text)
{
    if (text.count(u':') < 2)
        return {};
    // Counted from the end, so the last two parts are the action and the model, and the rest is
    // the checklist: "a:b:2:m" gives "a:b", "2" and "m".
    return host::ModelAddress{text.section(u':', 0, -3), text.section(u':', -2, -2), text.section(u':', -1)};
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, QString* problem)
{
    // The parser's arguments come from an application object. This one needs no display and is
    // gone on return, before main makes the real one, as only one may exist at a time.
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Shows the manufacturability results of one step of a circuit-board job.");
    parser.addPositionalArgument("JOB", "The job's folder. ovx-sample writes one to try.");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption step("step", "The step to open; the job's first by default.", "NAME");
    const QCommandLineOption tab("tab", "The tab of the results to start on, such as Etch.", "NAME");
    const QCommandLineOption viewMode("view-mode", "0 normal, 1 reduced, 2 results only.", "0|1|2", "0");
    const QCommandLineOption checklist("checklist", "Edit this checklist of the library or design center, or start it.",
                                       "NAME");
    const QCommandLineOption erf(
        "erf", "Show a rule model of one of the step's checklists. The action is given by its name or its number.",
        "CHECKLIST:ACTION:MODEL");
    const QCommandLineOption report("report", "Write the step's report into this folder, without a window.", "DIR");
    const QCommandLineOption parameters("parameters", "The report's title, columns and format.", "FILE");
    const QCommandLineOption replace("replace",
                                     "Replace the report that the folder holds, also one of another job or step.");
    parser.addOptions({help, step, tab, viewMode, checklist, erf, report, parameters, replace});

    const auto refuse = [&](const QString& reason) {
        *problem = reason + " See --help.";
        return std::nullopt;
    };
    // parse, unlike process, returns on an error, so that the message reaches the caller.
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser.errorText());
    // showHelp ends the program, so help is given without a job too.
    if (parser.isSet(help))
        parser.showHelp();
    if (parser.positionalArguments().size() != 1)
        return refuse("Name one job folder.");
    // The position in the list is the mode itself. Only the exact texts match: "01" gives -1 and
    // is refused.
    const int mode = int(QStringList{"0", "1", "2"}.indexOf(parser.value(viewMode)));
    if (mode < 0)
        return refuse(QString("The view mode is 0, 1 or 2, not '%1'.").arg(parser.value(viewMode)));
    // An empty folder name counts as none, since main takes an empty folder to mean that a window
    // is wanted.
    if ((parser.isSet(report) || parser.isSet(parameters) || parser.isSet(replace)) && parser.value(report).isEmpty())
        return refuse("Name the report's folder with --report.");
    if (parser.isSet(report) && (parser.isSet(checklist) || parser.isSet(erf)))
        return refuse("--report shows no window, so it does not go with --checklist or --erf.");
    // Without --erf the value is empty and holds no colons, so the model stays unset, and that is
    // no error.
    const auto model = parseModelAddress(parser.value(erf));
    if (parser.isSet(erf) && !model)
        return refuse("Name the rule model as CHECKLIST:ACTION:MODEL.");

    return Options{
        .job = parser.positionalArguments().first(),
        .step = parser.value(step),
        .window = {.tab = parser.value(tab),
                   .viewMode = mode,
                   .checklist = parser.isSet(checklist) ? std::optional(parser.value(checklist)) : std::nullopt},
        .erf = model,
        .reportFolder = parser.value(report),
        .reportParameters = parser.value(parameters),
        .replaceReport = parser.isSet(replace)};
}
