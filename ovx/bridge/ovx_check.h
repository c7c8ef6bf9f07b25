#pragma once

// How the module notices failures. Classes throw InternalException; the C-style interfaces return a status.

#include "host/qor.h"
#include "host/utility.h"

/// The module's own statuses. Those of the host pass through unchanged.
enum OvxStatus {
    OVX_ERR_REQUEST = 820001,      ///< bad request at the exported interface
    OVX_ERR_CHECK = 823001,        ///< a proxy was misused, or the messages' lock file is gone
    OVX_ERR_MISSING = 824000,      ///< an object of a window is missing
    OVX_ERR_POINTER = 824001,      ///< invalid pointer
    OVX_ERR_INTERNAL = 824002,     ///< unexpected exception or inconsistent data
    OVX_ERR_NO_AREA_FILE = 828001, ///< no aaOvx.xmlz in any location
    OVX_ERR_NO_REPORT = 829001,    ///< the report's output was not written, and the user has been told why
    OVX_ERR_BAD_REPORT = 829002,   ///< a silent window met a report that only a reset would mend
};

using ullong = unsigned long long;

/// A pointer is valid above the small numbers that a member of a null object would have.
#define L_PTR(pointer) ((ullong)(pointer) > 1000)

namespace ovx {

void logFailedCheck(const char* condition, const char* file, int line);
/// Without tone, and not echoed to standard output.
void logFailedCheckQuietly(const char* condition, const char* file, int line);
[[noreturn]] void throwFailedCheck(const char* condition, const char* file, int line, int status);
/// Records a status other than 0 with its place, and returns it.
int loggedStatus(int status, const char* file, int line);

/// Runs a function that returns a status, and turns what it throws into one.
template <class Body>
int statusOf(Body&& body) noexcept
{
    try {
        return body();
    } catch (const InternalException& e) {
        return e.getErrNumber();
    } catch (...) {
        return OVX_ERR_INTERNAL;
    }
}

} // namespace ovx

// Spells out the macros in a condition.
#define OVX_EXPANDED(...) #__VA_ARGS__

/// Logs the condition, sounds the tone and throws the status.
#define OVX_CHECK(condition, status)                                                                                   \
    do {                                                                                                               \
        if (!(condition)) [[unlikely]]                                                                                 \
            ovx::throwFailedCheck(#condition, __FILE__, __LINE__, status);                                             \
    } while (false)

/// Logs a condition that does not hold and sounds the tone. Its value is the condition's.
#define OVX_VERIFY(condition) ((condition) || (ovx::logFailedCheck(OVX_EXPANDED(condition), __FILE__, __LINE__), false))

#define OVX_VERIFY_QUIETLY(condition)                                                                                  \
    ((condition) || (ovx::logFailedCheckQuietly(OVX_EXPANDED(condition), __FILE__, __LINE__), false))

/// Logs the condition, sounds the tone and returns the status.
#define OVX_REQUIRE(condition, status)                                                                                 \
    do {                                                                                                               \
        if (!OVX_VERIFY(condition))                                                                                    \
            return status;                                                                                             \
    } while (false)

/// Records a failed call. Its value is the call's status.
#define OVX_LOG_IF_FAILED(...) ovx::loggedStatus((__VA_ARGS__), __FILE__, __LINE__)

#define OVX_RETURN_IF_FAILED(...)                                                                                      \
    do {                                                                                                               \
        if (const int failed_ = OVX_LOG_IF_FAILED(__VA_ARGS__))                                                        \
            return failed_;                                                                                            \
    } while (false)

#define OVX_THROW_IF_FAILED(...)                                                                                       \
    do {                                                                                                               \
        if (const int failed_ = OVX_LOG_IF_FAILED(__VA_ARGS__))                                                        \
            throw InternalException(failed_);                                                                          \
    } while (false)

namespace ovx {

/// Writes a text to the host's log as it stands, never as a format.
void log(const char* level, const QString& text);

} // namespace ovx
