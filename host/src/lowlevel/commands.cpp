/*
 * Turns a command line or a named editor command into a host::Command and runs the handler
 * registered for it. qor__line_act splits a line with takeField; the parameters of a named command
 * wait from edt__comm_name_set_params until edt__comm_name_exec takes them. Both ways end in
 * execute, which checks the names against the registrations.
 */
#include "host/src/lowlevel/commands.h"

#include "host/edt.h"
#include "host/src/lowlevel/failure.h"
#include "host/utility.h"

namespace host {

namespace {

struct KnownCommand {
    QStringList parameters;
    CommandRegistration::Handler handler;
};

// Made on first use, so a registration that is itself a static object finds the map whatever the
// order in which files are initialised, and the map outlives it.
QMap<QString, KnownCommand>& knownCommands()
{
    static QMap<QString, KnownCommand> commands;
    return commands;
}

/// The parameters that wait for their command, by editor and command name.
QMap<QPair<int, QString>, QMap<QString, QString>> waitingParameters;

/// Takes one "parameter=value" from the line, from position at to the comma after it. A value in double quotes may
/// hold commas and quotes, written \" and \\ inside. Answers false for a field that does not fit.
bool takeField(const QString& line, qsizetype& at, QString* name, QString* value)
{
    const qsizetype equals = line.indexOf(u'=', at);
    const qsizetype comma = line.indexOf(u',', at);
    // In "a,b=1" the "=" lies beyond the comma and belongs to the next field, so "a" has no value
    // and is refused.
    if (equals < 0 || (comma >= 0 && comma < equals))
        return false;
    *name = line.sliced(at, equals - at);
    at = equals + 1;
    value->clear();
    if (at >= line.size() || line[at] != u'"') {
        const qsizetype end = line.indexOf(u',', at);
        *value = line.sliced(at, (end < 0 ? line.size() : end) - at);
        at = end < 0 ? line.size() : end;
        return true;
    }
    for (++at; at < line.size(); ++at) {
        if (line[at] == u'"') {
            ++at;
            // Only a comma or the end of the line may follow the closing quote, so at ends up
            // where an unquoted value leaves it too.
            return at == line.size() || line[at] == u',';
        }
        if (line[at] == u'\\' && at + 1 < line.size())
            ++at;
        value->append(line[at]);
    }
    return false; // the closing quote is missing
}

} // namespace

CommandRegistration::CommandRegistration(const QString& name, const QStringList& parameters, Handler handler)
    : mName(name)
{
    // A second registration of a name replaces the first, and the end of either one removes the
    // name.
    knownCommands().insert(name, {parameters, std::move(handler)});
}

CommandRegistration::~CommandRegistration()
{
    knownCommands().remove(mName);
}

int execute(const Command& command)
{
    // This is a copy, so a handler may end its own registration while it runs. An unknown name
    // gives an empty handler.
    const KnownCommand known = knownCommands().value(command.name);
    if (!known.handler)
        return fail(QOR_ERR_COMMAND, QString("There is no command \"%1\".").arg(command.name));
    // Only the parameters given are checked; one left out reads as a null string in the handler.
    for (const QString& parameter : command.parameters.keys()) {
        if (!known.parameters.contains(parameter))
            return fail(QOR_ERR_COMMAND,
                        QString("The command %1 has no parameter \"%2\".").arg(command.name, parameter));
    }
    return known.handler(command);
}

} // namespace host

int qor__line_act(const QString& line, int edtNum)
{
    HOST_SEAM();
    if (line.toUtf8().size() > QOR_MAX_COMMAND_LENGTH)
        return host::fail(QOR_ERR_COMMAND, QString("The command line \"%1...\" is too long.").arg(line.first(40)));

    qsizetype at = line.indexOf(u',');
    host::Command command{at < 0 ? line : line.first(at), {}, edtNum};
    // Here at stands on the comma before a field. A comma at the end of the line leaves an empty
    // field, which takeField refuses.
    while (at >= 0 && at < line.size()) {
        const qsizetype start = ++at;
        QString name;
        QString value;
        if (!host::takeField(line, at, &name, &value) || command.parameters.contains(name)) {
            const QString field = line.sliced(start).section(u',', 0, 0);
            return host::fail(QOR_ERR_COMMAND,
                              QString("\"%1\" does not fit the command line \"%2\".").arg(field, line));
        }
        command.parameters.insert(name, value);
    }
    return host::execute(command);
}

int edt__comm_name_set_params(int edtNum, const char* command, std::initializer_list<edt_param_struc> parameters)
{
    HOST_SEAM();
    QMap<QString, QString> values;
    for (const edt_param_struc& parameter : parameters) {
        bool isNumber = false;
        parameter.value.toInt(&isNumber);
        if (parameter.type != EDT_PARAM_TEXT && !isNumber)
            return host::fail(QOR_ERR_COMMAND, QString("%1 of %2 must be a number.").arg(parameter.name, command));
        values.insert(parameter.name, parameter.value.toString());
    }
    // Replaces whatever still waited for this command in this editor; a value refused above leaves
    // that as it was.
    host::waitingParameters[{edtNum, command}] = values;
    return 0;
}

int edt__comm_name_exec(int edtNum, const char* command)
{
    // Taken before the seam, so the parameters are used up even when this call is made to fail,
    // and cannot reach a later one.
    const host::Command call{command, host::waitingParameters.take({edtNum, command}), edtNum};
    HOST_SEAM();
    return host::execute(call);
}
