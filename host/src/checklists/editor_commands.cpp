// What a step's editor does with checklists.

#include "host/src/checklists/lookup.h"
#include "host/src/editor/editor_access.h"
#include "host/src/lowlevel/commands.h"
#include "host/src/lowlevel/failure.h"

namespace host {

namespace {

int badValue(const Command& command, const QString& parameter)
{
    return fail(
        QOR_ERR_COMMAND,
        QString("The command %1 does not take \"%2\" for %3.").arg(command.name, command[parameter], parameter));
}

int commandChecklist(const Command& command, Checklist** checklist)
{
    Step* step = nullptr;
    HOST_TRY(editorStep(command.edtNum, &step));
    return namedChecklist(*step, command["chklist"], checklist);
}

/// This host shows no page for a checklist, so opening and closing one only tell whether it could be used.
int openOrClose(const Command& command)
{
    Checklist* checklist = nullptr;
    return commandChecklist(command, &checklist);
}

int run(const Command& command)
{
    Checklist* checklist = nullptr;
    HOST_TRY(commandChecklist(command, &checklist));
    if (checklist->iterationCompare) {
        return fail(QOR_ERR_COMMAND,
                    QString("The checklist \"%1\" compares revisions and cannot be run again.").arg(checklist->name));
    }

    // nact counts from 1, so "3" becomes index 2. The default "a" names no single action and
    // becomes -1. Text that is no number reads as 0 and is refused along with the numbers below 1.
    const QString selector = command.parameters.value("nact", "a");
    if (selector != "a" && selector.toInt() < 1)
        return badValue(command, "nact");
    const int actionIndex = selector == "a" ? -1 : selector.toInt() - 1;

    bool isNumber = false;
    const int mode = command.parameters.value("area", "0").toInt(&isNumber);
    // Text that is no number becomes -1 so that it ends in the default case; a missing area counts
    // as 0. Nothing has run by then, so a refused command leaves the checklist alone.
    switch (isNumber ? mode : -1) {
    case EBoardView::RunOnBoard:
        return runChecklist(*checklist, actionIndex);
    case EBoardView::RunOnArea:
        return runChecklist(*checklist, actionIndex, visibleArea(command.edtNum));
    case EBoardView::RunOnProfile:
        return runChecklistOnProfile(*checklist, actionIndex);
    default:
        return badValue(command, "area");
    }
}

// Constructing these objects registers the commands while the program starts. chklist_close lists
// mode as a parameter, but openOrClose does not read it.
const CommandRegistration closeCommand("chklist_close", {"chklist", "mode"}, openOrClose);
const CommandRegistration openCommand("chklist_open", {"chklist"}, openOrClose);
const CommandRegistration runCommand("chklist_run", {"chklist", "nact", "area"}, run);

} // namespace

} // namespace host

int edt__chk_create_predefined(int edtNum)
{
    HOST_SEAM();
    host::Step* step = nullptr;
    // Only tells whether the editor has a step; no checklist is made here.
    return host::editorStep(edtNum, &step);
}
