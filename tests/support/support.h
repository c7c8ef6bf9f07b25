#pragma once

// What every test can count on: the offscreen platform, an empty home folder of its own, and a failure for any
// warning of Qt's and any modal dialog that it did not announce (see dialogs.h).

#include <QString>

#include <gmock/gmock.h>

#include <functional>

#include <ostream>

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);

MATCHER_P(Holds, part, "holds " + testing::PrintToString(part))
{
    return arg.contains(part);
}

namespace test {

/// A path in a folder that goes with the test.
QString scratchPath(const QString& name);
/// A path from the root of the project.
QString sourcePath(const QString& name);

/// Fails the test when the file cannot be read.
QByteArray readFile(const QString& path);
/// Makes missing folders.
void writeFile(const QString& path, const QByteArray& content);
void copyFolder(const QString& from, const QString& to);

/// All that the host has logged during this test.
QString log();
/// Overrides a setting of host.cfg.
void setSetting(const QString& key, const QString& value);
/// Makes the host use a copy of its installation, which the test may change. Returns its folder.
QString useOwnInstallation();
/// For tests that show icons without a main window, which would register them.
void registerIcons();

/// Ends a forked child with the status of its work, or 1 where the work throws or a check of it failed: a child that
/// went on into the rest of its test would clear folders that the parent still uses, and never answer it.
[[noreturn]] void endChild(const std::function<int()>& work);

/// Runs the work in a child process as a user without privileges, and answers what it returned. The suite runs as
/// root, to whom no permission is ever refused. The test's folders are opened to that user for the time of the call.
QByteArray asUnprivileged(const std::function<QByteArray()>& work);

} // namespace test
