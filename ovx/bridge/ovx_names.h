#pragma once

// Names go into paths and command lines, where some characters would change what is done.

#include <QString>

namespace ovx {

/// Why a text cannot be a checklist's name, in words for the user; empty when it can.
QString checklistNameProblem(const QString& name);
/// Whether a job's or step's name can stand as a value in a command line.
bool isCommandValue(const QString& text);
/// Has the host execute a line. One that is too long for it is logged and refused with the given status, never cut.
int sendCommand(const QString& line, int tooLongStatus, int edtNum = -1);

} // namespace ovx
