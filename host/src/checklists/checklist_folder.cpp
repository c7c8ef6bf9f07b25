/*
 * Keeps a checklist as a folder of text files and reads it back. The definition lists the actions
 * in order, and an action's place in that list gives the number of its own folder, which holds its
 * imported models and results. Reading therefore goes in two steps: readDefinition makes the
 * actions, then readAllResults fills them by their index. Both ways of writing fill a staging
 * folder through replaceFolder, which puts it in the place of the old one only when every file has
 * been written.
 */
#include "host/src/checklists/checklist_folder.h"

#include "host/src/checklists/offered_actions.h"
#include "host/src/checklists/results_file.h"
#include "host/src/checklists/statements.h"
#include "host/src/job/step_files.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// This path starts from the checklist's folder, the three below from an action's. The one
// definition of all actions lies under number 1, even when the checklist has no actions.
constexpr auto definitionFile = "/actions/1/def/hdr_p";
constexpr auto importedFolder = "/erf/";
constexpr auto resultsFile = "/results";
constexpr auto computedValuesFile = "/values";

QString actionFolder(const QString& folder, std::size_t index)
{
    // Indexes count from 0 and folders from 1: index 0 is kept in actions/1.
    return folder + "/actions/" + QString::number(index + 1);
}

struct Definition {
    std::vector<ChecklistAction> actions;
    bool iterationCompare = false;
};

// The order of statements matters, as "set" belongs to the action stated last before it. When a
// parameter is set twice, the later value stays.
void addStatement(Definition& definition, Statement& statement)
{
    if (statement.is("action", 2) || statement.is("computed", 2)) {
        ChecklistAction& action = definition.actions.emplace_back();
        action.name = statement.words[1];
        action.title = statement.options.take("title");
        action.computed = statement.words[0] == "computed";
        if (!action.computed)
            action.model = statement.options.take("model");
    } else if (statement.is("set", 3) && !definition.actions.empty()) {
        definition.actions.back().parameters[statement.words[1]] = statement.words[2];
    } else if (statement.is("revision_compare", 1)) {
        definition.iterationCompare = true;
    } else {
        throw BadStatement{"expected \"action NAME\" or, after one, \"set PARAMETER VALUE\""};
    }
}

// An action whose title and model are both given is not looked up, so it can be read even if it is
// not among the offered ones. A computed action is not looked up either: its title falls back on
// its name, and its model stays empty.
int fillInDefaults(ChecklistAction& action)
{
    OfferedAction offered;
    if (!action.computed && (action.title.isEmpty() || action.model.isEmpty()))
        HOST_TRY(lookUpOfferedAction(action.name, &offered));
    if (action.title.isEmpty())
        action.title = offered.title.isEmpty() ? action.name : offered.title;
    if (action.model.isEmpty())
        action.model = offered.models.value(0);
    return 0;
}

QByteArray definitionText(const Checklist& checklist)
{
    QString text = checklist.iterationCompare ? "revision_compare\n" : "";
    for (const ChecklistAction& action : checklist.actions) {
        text += action.computed ? "computed " + quoted(action.name)
                                : "action " + quoted(action.name) + " model=" + quoted(action.model);
        text += " title=" + quoted(action.title) + '\n';
        // The parameters must follow their own action's line, as the reader gives them to the
        // latest action. QMap yields them sorted by name, so equal checklists give equal text.
        for (const auto& [name, value] : action.parameters.asKeyValueRange())
            text += "set " + quoted(name) + ' ' + quoted(value) + '\n';
    }
    return text.toUtf8();
}

int writeDefinitionFiles(const Checklist& checklist, const QString& folder)
{
    for (std::size_t i = 0; i < checklist.actions.size(); ++i) {
        for (const auto& [name, text] : checklist.actions[i].importedModels.asKeyValueRange())
            HOST_TRY(writeFile(actionFolder(folder, i) + importedFolder + name + ".erf", text));
    }
    return writeFile(folder + definitionFile, definitionText(checklist));
}

int readActionResults(const QString& folder, const Step& step, ChecklistAction& action)
{
    // An action without this file has not been run, which is no failure; it keeps the state that
    // it got from the definition.
    if (!QFileInfo::exists(folder + resultsFile))
        return 0;
    try {
        // A computed action brings its values in its own folder, while the others share those of
        // the step, which must have been read before.
        const MeasuredActions values =
            action.computed ? readMeasuredFile(step, folder + computedValuesFile) : step.measured;
        return readResults(folder + resultsFile, values.value(action.name), &action);
    } catch (const ReadFailure& failure) {
        // The readers report by exception, the callers expect a status: the two meet here.
        return fail(failure.status, failure.cause);
    }
}

int writeActionResults(const QString& folder, const Step& step, const ChecklistAction& action)
{
    const auto& measured = action.results.measured;
    // An action that failed without values is still written, so that its status is not lost. Only
    // one that was never run and has no values is left out.
    if (!measured && action.status == DML_ACT_NOT_RUN)
        return 0;
    if (measured && action.computed)
        HOST_TRY(writeMeasuredFile(step, {{action.name, measured}}, folder + computedValuesFile));
    return writeResults(folder + resultsFile, action);
}

/// A definition that has lost actions would otherwise lose their tags at the next save.
int checkNoResultsBeyond(const QString& folder, std::size_t actionCount)
{
    QStringList numbers;
    HOST_TRY(qor__fs_dir(folder + "/actions", &numbers));
    for (const QString& number : numbers) {
        const QString path = folder + "/actions/" + number + resultsFile;
        // With two actions, a file actions/3/results is a failure, but a folder actions/3 without
        // results is not. A folder name that is no number converts to 0 and passes.
        if (number.toULong() > actionCount && QFileInfo::exists(path))
            return fail(QOR_ERR_FORMAT, path + ": results of an action that the definition lacks");
    }
    return 0;
}

} // namespace

QString checklistsFolder(const Step& step)
{
    return step.folder + "/checklists";
}

QString checklistFolder(const Step& step, const QString& name)
{
    return checklistsFolder(step) + '/' + name;
}

int storedChecklistNames(const Step& step, QStringList* names)
{
    names->clear();
    const QString folder = checklistsFolder(step);
    // A step without checklists has no such folder. Anything else in its place would hide the step's results
    // without a word, and a link could show those of another job.
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it and the test for links below
    // could not succeed.
    if (lstat(QFile::encodeName(folder), &info) != 0)
        return 0;
    if (S_ISLNK(info.st_mode))
        return fail(QOR_ERR_LINK, QString("%1 is a symbolic link.").arg(QDir::toNativeSeparators(folder)));
    if (!S_ISDIR(info.st_mode))
        return fail(QOR_ERR_READ, QString("%1 is not a folder.").arg(QDir::toNativeSeparators(folder)));
    HOST_TRY(qor__fs_dir(folder, names));
    // What stands there under a checklist's name but is no folder is a checklist that cannot be read: the reader
    // says so, rather than leave it out without a word. Hidden names are the saves' own.
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // Folders come up in both listings, so only names that are not there yet are added.
        // QDir::System brings in broken links and special files too, and hidden names stay out
        // because QDir::Hidden is not given.
        if (!names->contains(name))
            names->append(name);
    }
    names->sort();
    return 0;
}

QString checklistFolderProblem(const QString& folder)
{
    // A path where nothing stands counts as no problem, so an empty answer does not mean that the
    // folder exists. A link to a folder is reported as a link.
    struct stat info {};
    if (lstat(QFile::encodeName(folder), &info) != 0 || S_ISDIR(info.st_mode))
        return {};
    return QDir::toNativeSeparators(folder) + (S_ISLNK(info.st_mode) ? " is a symbolic link." : " is not a folder.");
}

int readDefinition(const QString& folder, Checklist& checklist)
{
    QByteArray text;
    HOST_TRY(readFile(folder + definitionFile, &text));
    // Everything is gathered in this local definition and moved into the checklist at the very
    // end, so a failure on the way leaves the checklist as it was.
    Definition definition;
    HOST_TRY(forEachStatement(text, folder + definitionFile,
                              [&](Statement& statement) { addStatement(definition, statement); }));

    for (std::size_t i = 0; i < definition.actions.size(); ++i) {
        ChecklistAction& action = definition.actions[i];
        HOST_TRY(fillInDefaults(action));
        const QDir imported(actionFolder(folder, i) + importedFolder);
        // completeBaseName() cuts off only the last suffix, so "a.b.erf" gives back the model
        // "a.b", as the writer named it. Hidden files are included because a model's name may
        // begin with a dot.
        for (const QFileInfo& file : imported.entryInfoList({"*.erf"}, QDir::Files | QDir::Hidden))
            HOST_TRY(readFile(file.filePath(), &action.importedModels[file.completeBaseName()]));
    }
    checklist.actions = std::move(definition.actions);
    checklist.iterationCompare = definition.iterationCompare;
    return 0;
}

// Needs the actions from readDefinition, as results are matched to them by position.
int readAllResults(const QString& folder, const Step& step, Checklist& checklist)
{
    for (std::size_t i = 0; i < checklist.actions.size(); ++i)
        HOST_TRY(readActionResults(actionFolder(folder, i), step, checklist.actions[i]));
    return checkNoResultsBeyond(folder, checklist.actions.size());
}

DID readStoredId(const QString& path)
{
    constexpr qint64 longestId = 64;
    QByteArray text;
    const DID id = QFileInfo::exists(path) && readFile(path, &text, longestId) == 0 ? text.trimmed().toInt() : -1;
    // Text that is no number converts to 0 and gives -1, like a missing or unreadable file. Ids
    // from firstProcessId on are refused as well, so a file with "12" gives 12 only if 12 lies
    // below that limit.
    return id >= 1 && id < Entity::firstProcessId ? id : -1;
}

int writeDefinition(const Checklist& checklist, const QString& folder)
{
    // Neither results nor a stored id are written here, and a folder already in this place loses
    // its own, as it is replaced as a whole.
    return replaceFolder(folder, [&](const QString& staging) { return writeDefinitionFiles(checklist, staging); });
}

int writeWithResults(const Step& step, const Checklist& checklist, const QString& folder)
{
    return replaceFolder(folder, [&](const QString& staging) {
        for (std::size_t i = 0; i < checklist.actions.size(); ++i)
            HOST_TRY(writeActionResults(actionFolder(staging, i), step, checklist.actions[i]));
        if (checklist.storedId > 0)
            HOST_TRY(writeFile(staging + idFile, QByteArray::number(checklist.storedId) + '\n'));
        return writeDefinitionFiles(checklist, staging);
    });
}

int replaceFolder(const QString& folder, const std::function<int(const QString&)>& fill)
{
    // A fresh name, so that nothing found under it, such as a link that a job arrived with, is ever written or deleted.
    QString staging;
    int held = -1;
    HOST_TRY(makeStagingFolder(folder, &staging, &held));
    // Until this has succeeded the target is not touched, so a failure while writing leaves the
    // earlier folder as it was.
    int status = fill(staging);
    if (status == QOR_OK) {
        // A plain rename serves for a first save, when no folder stands there yet. An existing one
        // is exchanged, which leaves the old state under the staging name for the removal below.
        const bool replacing = qor__fs_file_type(folder) == QOR_FILE_FOLDER;
        status = replacing ? qor__fs_exchange(staging, folder) : qor__fs_rename(staging, folder);
    }
    // It holds the old state, or a new one that did not get through. Left behind, the next save removes it.
    QDir(staging).removeRecursively();
    // The descriptor from makeStagingFolder is held until the staging folder has been removed,
    // after a success and a failure alike.
    close(held);
    return status;
}

} // namespace host
