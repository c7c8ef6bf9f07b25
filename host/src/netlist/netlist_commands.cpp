// The netlist commands. The stand-in reads both netlists with the job and has no netlist page to show, so opening the
// page and recalculating come down to checking that what they name is there.

#include "host/src/dialogs/pages.h"
#include "host/src/editor/editor_access.h"
#include "host/src/lowlevel/commands.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/netlist/netlist_checklist.h"
#include "host/src/netlist/nets.h"

#include <QApplication>

namespace host {

namespace {

// An id rather than a pointer, so that a step which has since gone can be noticed by looking it
// up. It is -1 until a compare succeeds.
DID lastComparedStep = -1;

// The step is searched under the id of its job, so a step of the same name in another job is not
// taken.
int namedStep(const QString& jobName, const QString& stepName, Step** step)
{
    const Entity* job = Entity::find(DML_ENT_TYPE_JOB, jobName, -1);
    const Entity* found = job ? Entity::find(DML_ENT_TYPE_STP, stepName, job->id) : nullptr;
    if (!found)
        return fail(QOR_ERR_NOT_FOUND, QString("No step \"%1\" of a job \"%2\" is open.").arg(stepName, jobName));
    return findEntity(found->id, step);
}

// Both sides must name the same job and step, with the CAD netlist first. The order is fixed, as
// the compare treats the two netlists differently.
int stepToCompare(const Command& command, Step** step)
{
    if (command["job1"] != command["job2"] || command["step1"] != command["step2"] || command["type1"] != "cad"
        || command["type2"] != "cur_cad")
        return fail(QOR_ERR_UNAVAILABLE, "Only a step's CAD netlist can be compared, with its own current netlist.");
    return namedStep(command["job1"], command["step1"], step);
}

int compare(const Step& step, bool pinPoint, NetlistDifferences* differences)
{
    // Serves only for the two checks, since compareNetlists() uses both netlists without testing
    // for null. If both are missing, the CAD one is reported.
    const Netlist* netlist = nullptr;
    HOST_TRY(findNetlist(step, DML_NETLIST_CAD, &netlist));
    HOST_TRY(findNetlist(step, DML_NETLIST_CURRENT, &netlist));
    *differences = compareNetlists(step, pinPoint);
    return 0;
}

int openPage(const Command& command)
{
    Step* step = nullptr;
    if (command["mode"] != "hidden")
        return fail(QOR_ERR_UNAVAILABLE, "The netlist page cannot be shown.");
    // The step is found only to make sure that it is there. Its netlists are not checked until the
    // compare.
    return stepToCompare(command, &step);
}

int recalculate(const Command& command)
{
    Step* step = nullptr;
    const Netlist* netlist = nullptr;
    HOST_TRY(namedStep(command["job"], command["step"], &step));
    const QMap<QString, int> types{{"cad", DML_NETLIST_CAD}, {"cur_cad", DML_NETLIST_CURRENT}};
    // An unknown type becomes -1, which findNetlist() refuses with an error.
    return findNetlist(*step, types.value(command["type"], -1), &netlist);
}

int compareIntoChecklist(const Command& command)
{
    Step* step = nullptr;
    NetlistDifferences differences;
    HOST_TRY(stepToCompare(command, &step));
    // Values other than "yes" turn pin-pointing off.
    HOST_TRY(compare(*step, command["pin_point"] == "yes", &differences));
    // Set after the compare has succeeded, so a failed one leaves the earlier step in place for
    // the report.
    lastComparedStep = step->id;
    return storeDifferences(*step, differences);
}

/// Of the editor's step or, for a command that comes without an editor, of the step compared last.
int showReport(const Command& command)
{
    if (command["output"] != "screen")
        return fail(QOR_ERR_UNAVAILABLE, "The netlist compare report can only go to the screen.");
    Step* step = entity<Step>(lastComparedStep);
    // An editor takes precedence over the step compared last, and its step need not have been
    // compared before.
    if (command.edtNum >= 0)
        HOST_TRY(editorStep(command.edtNum, &step));
    if (!step)
        return fail(QOR_ERR_NOT_FOUND, "No netlists have been compared yet.");

    NetlistDifferences differences;
    // Compared afresh instead of read from the checklist, so the report follows the netlists as
    // they are now. It may name features even where the stored results were made without
    // pin-pointing. Nothing is stored.
    HOST_TRY(compare(*step, /*pinPoint=*/true, &differences));
    showTextWindow(QApplication::activeWindow(), "Netlist Compare Report", compareReport(*step, differences));
    return 0;
}

// Must stand before the table, which copies it while being initialised; objects of one source file
// are initialised in the order of their definitions.
const QStringList bothNetlists{"job1", "step1", "type1", "job2", "step2", "type2"};

const CommandRegistration commands[] = {
    {"netlist_page_open", bothNetlists + QStringList{"set", "mode"}, openPage},
    {"netlist_recalc", {"job", "step", "type", "display"}, recalculate},
    {"netlist_compare", bothNetlists + QStringList{"display", "pin_point"}, compareIntoChecklist},
    {"netlist_page_close", {}, [](const Command&) { return 0; }},
    {"netlist_save_compare_results", {"output"}, showReport},
};

} // namespace

} // namespace host
