/*
 * Remembers the last failure, turns statuses into messages for the user, and holds the seam by
 * which host functions can be made to fail. host::fail logs a cause and keeps it; statusMessage,
 * and through it InternalException, adds that cause to the text of the status. HOST_SEAM enters
 * injectedFailure, which records the call, runs the action that was set and then delivers a
 * failure if one is due. An injected failure goes through host::fail too, so it leaves the same
 * traces as a real one.
 */
#include "host/src/lowlevel/failure.h"

#include "host/qor.h"
#include "host/utility.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace host {

namespace {

struct StatusText {
    int status;
    const char* text;
};

// statusMessage takes the first entry that matches; a status without one gets a general text with
// its number.
const StatusText statusTexts[] = {
    {QOR_ERR_ARGUMENT, "The request names something that cannot be used here."},
    {QOR_ERR_NO_ENTITY, "The job, step or checklist is no longer open. Close the window and open it again."},
    {QOR_ERR_NOT_FOUND, "Something that is needed could not be found. Check its name and place."},
    {QOR_ERR_EXISTS, "That name is already taken. Choose another."},
    {QOR_ERR_READ, "A file could not be read. Check that it exists and that you may read it."},
    {QOR_ERR_WRITE, "A file could not be written. Check the disk space and your permissions, then try again."},
    {QOR_ERR_FORMAT, "A file is damaged. Correct it, or restore it from a backup."},
    {QOR_ERR_COMMAND, "The host could not execute a command."},
    {QOR_ERR_CONFIG, "A setting is missing or wrong. Check host.cfg."},
    {QOR_ERR_NO_DESIGN_CENTER, "There is no current design center. Name one in host.cfg."},
    {QOR_ERR_COMPRESSION, "Compressed data is damaged. Restore the file from a backup."},
    {QOR_ERR_ENCRYPTION, "A file is damaged or was saved under another key. Restore it from a backup."},
    {QOR_ERR_UNAVAILABLE, "This is not available in this installation."},
    {QOR_ERR_LINK,
     "A folder that the host writes in holds a link where the host keeps a file or folder of its own. Nothing was "
     "written through it: put a file or folder of its own in the link's place, or remove the link."},
    {QOR_ERR_IN_USE, "The job is open elsewhere. Close it there, then try again."},
    {QOR_ERR_SAVED_ELSEWHERE, "Another process has saved the job since it was read here, and what it saved stays."},
    // The module's statuses
    {820001, "Ovexium could not carry out the request. The log has the details."},
    {823001, "Ovexium found its results or canned messages in an unexpected state. Try again, or see the log."},
    {824000, "A part of the window could not be created. Save your work and open the window again."},
    {824001, "Ovexium is missing data that it needs. Save your work and see the log."},
    {824002, "Ovexium met data that it cannot use. The log has the details."},
    {828001,
     "The assessment-area file aaOvx.xmlz was found in none of the user, design-center, system and built-in folders. "
     "Put one there, or repair the installation."},
    {829001, "The report was not written."},
    {829002,
     "The step's report is damaged or does not agree with its results. Restore the job from a backup, or open the step "
     "in a window to have the report reset."},
};

// Only one failure is kept, so a new one overwrites the cause before it.
struct Failure {
    int status = 0;
    QString cause;
    bool logged = false; ///< by qor__log_status_check
} lastFailure;

struct InjectedFailure {
    int status;
    int skip;
};

QHash<QByteArray, InjectedFailure> injected;
std::function<void()> beforeCall;
/// The addresses of __func__, which make the record cheap enough to be always on.
std::vector<const char*> called;

} // namespace

int fail(int status, const QString& cause)
{
    // Passing the cause through "%s" keeps a percent sign in it from being read as a format.
    qor__log_write("ERROR", "%s", qUtf8Printable(cause));
    // This also sets logged back to false, so qor__log_status_check will write the status of the
    // new failure.
    lastFailure = {status, cause};
    return status;
}

QString lastFailureCause()
{
    return lastFailure.cause;
}

QString statusMessage(int status)
{
    const auto known = std::ranges::find(statusTexts, status, &StatusText::status);
    QString message = known != std::end(statusTexts)
        ? QString(qor__nls_nlst_lumeq(known->text))
        : QString(qor__nls_nlst_lumeq("The operation failed with status %1. The log has the details.")).arg(status);
    // The cause belongs to the last failure, so a message for any other status goes without it.
    if (status == lastFailure.status && !lastFailure.cause.isEmpty())
        message += "\n\n" + lastFailure.cause;
    return message;
}

void failOnce(const QString& function, int status, int skip)
{
    // A second request for the same function replaces the first, with its count.
    injected[function.toUtf8()] = {status, skip};
}

bool failurePending()
{
    return !injected.isEmpty();
}

void beforeEachCall(std::function<void()> action)
{
    beforeCall = std::move(action);
}

// The last failure and its cause stay as they are.
void resetSeam()
{
    beforeCall = {};
    injected.clear();
    called.clear();
}

QStringList calledFunctions()
{
    QStringList names(called.begin(), called.end());
    // The record tells functions apart by address, so two overloads make two entries with the same
    // name.
    names.removeDuplicates();
    return names;
}

// The record keeps the pointer itself, so it must be one that lasts, as __func__ does. An action
// that calls host functions comes back here and is run again, so it has to stop that itself.
int injectedFailure(const char* function)
{
    if (std::ranges::find(called, function) == called.end())
        called.push_back(function);
    if (beforeCall) {
        const std::function<void()> action = beforeCall; // which may reset the seam
        action();
    }
    // Checked after the action, so a failure that the action asks for or forgets already counts
    // for this call.
    if (injected.isEmpty())
        return 0;
    const auto wanted = injected.find(function);
    // With a skip of 1, the first call finds 1 > 0, passes and leaves 0; the second finds 0 and
    // fails.
    if (wanted == injected.end() || wanted->skip-- > 0)
        return 0;
    // The status is read first because erase ends the iterator.
    const int status = wanted->status;
    injected.erase(wanted);
    return fail(status, QString("%1 was made to fail.").arg(function));
}

} // namespace host

void qor__log_status_check(const char* file, int line)
{
    auto& failure = host::lastFailure;
    // The first check of a failure writes its status, and later ones only that it was passed on. A
    // null file writes nothing but still marks the failure as logged.
    if (!failure.logged && failure.status != 0 && file)
        qor__log_write("ERROR", "Status %d at %s %d", failure.status, file, line);
    else if (file)
        qor__log_write("ERROR", "Failure passed on at %s %d", file, line);
    failure.logged = true;
}

// The message is put together at once, so a later failure cannot change the cause it shows.
InternalException::InternalException(int status)
    : mStatus(status)
    , mMessage(host::statusMessage(status).toUtf8())
{
}

const char* InternalException::getDefaultMsg()
{
    return qor__nls_nlst_lumeq("An unexpected error occurred. Save your work and see the log.");
}
