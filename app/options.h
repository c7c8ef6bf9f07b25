#pragma once

#include "host/src/application/application.h"

#include <optional>

/// What the command line asks for.
struct Options {
    QString job;
    QString step; ///< the job's first when empty
    host::WindowOptions window;
    std::optional<host::ModelAddress> erf; ///< when set, the step's window opens only to edit a checklist
    QString reportFolder;                  ///< when set, the report is written there and no window is shown
    QString reportParameters;
    bool replaceReport = false; ///< even one of another job or step that the folder holds
};

/// Needs no display. Prints the help and ends the program when asked to; a bad command line gives nothing, and why.
std::optional<Options> parseOptions(int argc, char** argv, QString* problem);
