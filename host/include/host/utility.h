#pragma once

// The host's utility library: its exception class and the execution of command lines.

#include <QByteArray>
#include <QString>

#include <exception>

/// A failure with a status number and a text for the user.
class InternalException : public std::exception {
public:
    explicit InternalException(int status);

    int getErrNumber() const { return mStatus; }
    /// What the status means and, when the host has just failed with it, the cause.
    const char* getMessage() const { return mMessage.constData(); }
    static const char* getDefaultMsg();

    const char* what() const noexcept override { return getMessage(); }

private:
    int mStatus;
    QByteArray mMessage;
};

/// The longest command line that the host takes, in bytes. It has room for four names as long as a folder's.
constexpr int QOR_MAX_COMMAND_LENGTH = 4095;

/// Executes "name,parameter=value,...". A value that holds a comma, or begins with a double quote, is written in
/// double quotes, with \" and \\ for a quote and a backslash inside. Commands that work on a step's editor need its
/// number.
int qor__line_act(const QString& line, int edtNum = -1);
