/*
 * Writes failed checks and failed statuses to the host's log on behalf of the header's macros,
 * which supply the condition's text and its place.
 */
#include "ovx/bridge/ovx_check.h"

namespace ovx {

namespace {

void writeCondition(const char* condition, const char* file, int line)
{
    qor__log_write("INTERNAL", "(%s) at %s %d\n", condition, file, line);
}

} // namespace

void logFailedCheck(const char* condition, const char* file, int line)
{
    writeCondition(condition, file, line);
    qor__err_sound();
}

void logFailedCheckQuietly(const char* condition, const char* file, int line)
{
    qor__log_disable_stdout();
    writeCondition(condition, file, line);
    qor__log_enable_stdout();
}

void throwFailedCheck(const char* condition, const char* file, int line, int status)
{
    // Logged before the throw, because the exception carries the status alone and not the
    // condition or its place.
    logFailedCheck(condition, file, line);
    qor__log_status_check(nullptr, 0);
    throw InternalException(status);
}

int loggedStatus(int status, const char* file, int line)
{
    if (status != 0)
        qor__log_status_check(file, line);
    // Handed back unchanged, 0 included, so a macro can wrap a call and still test or return its
    // value.
    return status;
}

void log(const char* level, const QString& text)
{
    qor__log_write(level, "%s", qUtf8Printable(text));
}

} // namespace ovx
