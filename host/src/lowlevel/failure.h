#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace host {

/// Logs the cause under "ERROR", keeps it for the message of that status, and returns the status.
int fail(int status, const QString& cause);
/// What a status means to the user and, when it is that of the last failure, its cause.
QString statusMessage(int status);
/// The cause given with the last failure.
QString lastFailureCause();

// The seam by which tests make a host function fail.

/// The next call of the function, after `skip` that succeed, returns the status and does nothing.
void failOnce(const QString& function, int status, int skip = 0);
/// Runs the action at the start of every host function that could fail, until resetSeam: the moments at which another
/// process may act in between.
void beforeEachCall(std::function<void()> action);
/// True while a failure asked for has not yet been delivered.
bool failurePending();
/// Forgets failures asked for, and starts a new record of the functions called.
void resetSeam();
/// The functions that could have failed since resetSeam, in the order of their first call.
QStringList calledFunctions();
int injectedFailure(const char* function);

} // namespace host

/// Opens every host function that returns a status.
#define HOST_SEAM() HOST_TRY(host::injectedFailure(__func__))

/// Returns the status of a call unless it is 0.
#define HOST_TRY(...)                                                                                                  \
    do {                                                                                                               \
        if (const int hostStatus_ = (__VA_ARGS__))                                                                     \
            return hostStatus_;                                                                                        \
    } while (false)
