#pragma once

#include "host/src/application/module.h"
#include "host/src/lowlevel/commands.h"

#include <optional>

namespace host {

struct Job;
struct Step;

/// How a step's window is to open.
struct WindowOptions {
    QString tab = {}; ///< the first when empty
    int viewMode = 0;
    bool silent = false;
    bool modal = false;
    /// With it the window opens without results, and with the checklist editor on that checklist.
    std::optional<QString> checklist = {};
};

/// One of the rule models of an action in a step's checklist.
struct ModelAddress {
    QString checklist;
    QString action; ///< its name, or its number from 1
    QString model;
};

/// The host's side of its dealings with the module: the callbacks it hands over, and the command lines that lead back
/// into the module. There is one at a time, and it goes before the jobs whose windows it opened.
class Application {
public:
    explicit Application(const Module& module);
    ~Application();

    /// Initialises the module.
    int start() const;
    /// *number is the window's instance number. It is -1 after a success when the user has cancelled or been told why.
    int openWindow(const Step& step, const WindowOptions& options, int* number) const;
    /// Shows a rule model in a window of its own.
    int openErfViewer(const Step& step, const ModelAddress& address) const;
    /// Opens the step's window silently and has it write its report. Only when told to may it replace a report of
    /// another job or step that the folder holds.
    int generateReport(const Step& step, const QString& parametersFile, const QString& outputDir,
                       bool replace = false) const;
    /// Closes every window and editor without a question, and deletes the windows. Not from within an event.
    static void closeWindows();

private:
    /// The window on the step that a command names with job= and step=; -1 when there is none.
    int findWindow(const Command& command, int* number) const;
    int reloadChecklists(const Command& command) const;
    int generateReportOfWindow(const Command& command) const;

    const Module mModule;
    const CommandRegistration mReloadChecklists;
    const CommandRegistration mGenerateReport;
};

/// An empty name stands for the job's first step.
int findStep(const Job& job, const QString& name, Step** step);
/// Tells the user in a box which of the step's checklists could not be read, if any.
void warnOfDamagedChecklists(const Step& step);
/// Before a job goes: asks about its unsaved changes, until they are saved or the user gives them up.
int offerToSave(Job& job);

} // namespace host
