#include "host/src/lowlevel/disk_state.h"
#include "host/src/lowlevel/files.h"
#include "tests/support/folder_files.h"
#include "tests/support/support.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using host::DiskState;

namespace {

/// Another process replaces the file by a new one, the way a save does.
void replaceFile(const QString& path, const QByteArray& content)
{
    test::writeFile(path + ".new", content);
    ASSERT_EQ(rename(QFile::encodeName(path + ".new"), QFile::encodeName(path)), 0);
}

} // namespace

TEST(DiskState, AFolderChangesWithAnyFileBelowItButNotWithACopyOfItsFiles)
{
    const Files files = {{"definition", "name fabrication\n"},
                         {"actions/1/results", "0 1 2 3\n"},
                         {"actions/2/results", "4 5 6 7\n"},
                         {"actions/2/erf/.hidden", "kept\n"}};
    const QString folder = test::scratchPath("checklist");
    const struct {
        const char* change;
        std::function<void()> make;
        bool current;
    } cases[] = {
        {"none", [] {}, true},
        {"put back from a copy of the same files", [&] { restoreFolder(folder, files); }, true},
        {"a byte changed in place two levels down", [&] { changeByteInPlace(folder + "/actions/2/results"); }, false},
        {"a hidden file changed in place", [&] { changeByteInPlace(folder + "/actions/2/erf/.hidden"); }, false},
        {"a file replaced two levels down", [&] { replaceFile(folder + "/actions/1/results", "0 1 2 9\n"); }, false},
        {"a file added two levels down", [&] { test::writeFile(folder + "/actions/2/erf/new.erf", "x"); }, false},
        {"a file removed", [&] { QFile::remove(folder + "/actions/1/results"); }, false},
        {"a file renamed", [&] { QFile::rename(folder + "/actions/1/results", folder + "/actions/1/results.old"); },
         false},
        {"a file replaced by a named pipe",
         [&] {
             QFile::remove(folder + "/actions/2/results");
             ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/actions/2/results"), 0644), 0);
         },
         false},
        {"the folder replaced by a named pipe",
         [&] {
             QDir(folder).removeRecursively();
             ASSERT_EQ(mkfifo(QFile::encodeName(folder), 0644), 0);
         },
         false},
        {"the folder removed", [&] { QDir(folder).removeRecursively(); }, false},
    };
    for (const auto& [change, make, current] : cases) {
        SCOPED_TRACE(change);
        QFile::remove(folder);
        restoreFolder(folder, files);
        ageFiles(folder);
        const DiskState state = DiskState::of(folder);
        make();
        EXPECT_EQ(state.isCurrent(folder), current);
    }
}

// The state is that of the bytes that this process read or wrote, not of what a later look finds.
TEST(DiskState, TakenWhileTheBytesPassItIsOfThoseBytes)
{
    const QString path = test::scratchPath("report.xml");
    const QByteArray old = "<report old/>\n", mine = "<report mine/>\n", theirs = "<report theirs/>\n";
    const struct {
        const char* pass;
        std::function<int()> run;
        QByteArray held; ///< what the state stands for
    } passes[] = {
        {"a read",
         [&] {
             QByteArray content;
             return host::readFile(path, &content);
         },
         old},
        {"a write", [&] { return host::writeFile(path, mine); }, mine},
        {"none, but of another file", [&] { return host::writeFile(test::scratchPath("other.xml"), mine); }, theirs},
    };
    for (const auto& [pass, run, held] : passes) {
        SCOPED_TRACE(pass);
        test::writeFile(path, old);
        ageFiles(test::scratchPath({}));
        DiskState state;
        const int status = DiskState::takeWhile(path, &state, [&] {
            const int passed = run();
            // Another process saves right after.
            replaceFile(path, theirs);
            return passed;
        });
        ASSERT_EQ(status, 0);
        EXPECT_EQ(state.isCurrent(path), held == theirs);
        // The same bytes, put back by another process, are no change.
        replaceFile(path, held);
        EXPECT_TRUE(state.isCurrent(path));
    }
}

// The stamp noted as the bytes pass is the file's own, so that the next save compares the stamp alone and reads
// nothing: a change that keeps the identity, size and time of the file is, as ever, not looked for.
TEST(DiskState, TheStampTakenAsTheBytesPassIsTheFileOnDisk)
{
    const QString path = test::scratchPath("report.xml");
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "a write" : "a read");
        test::writeFile(path, "<report old/>\n");
        DiskState state;
        QByteArray content;
        const auto pass = [&] {
            return write ? host::writeFile(path, "<report new/>\n") : host::readFile(path, &content);
        };
        ASSERT_EQ(DiskState::takeWhile(path, &state, pass), 0);
        struct stat before {};
        ASSERT_EQ(stat(QFile::encodeName(path), &before), 0);
        changeByteInPlace(path);
        const timespec times[] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path), times, 0), 0);
        EXPECT_TRUE(state.isCurrent(path));
    }
}
