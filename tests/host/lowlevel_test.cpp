/*
 * Exercises the host library's low-level services through their public calls: compression and
 * encryption of buffers, folders, file access, job locks, failure reports, command lines and
 * entity ids. Most file tests build a small scene in a scratch folder, often with a link, pipe or
 * second name in the way, make one call, and then compare its status, the cause kept by
 * host::lastFailureCause and what is left on disk. That cause belongs to the latest failure, so it
 * is read right after the call under test. The umask replacement and its counter serve the staging
 * folder test.
 */
#include "host/edt.h"
#include "host/src/job/entity.h"
#include "host/src/job/job_lock.h"
#include "host/src/lowlevel/commands.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/utility.h"
#include "host/vwr.h"
#include "tests/support/support.h"

#include <QtEndian>

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using testing::Not;

namespace {

/// The calls of umask while a test counts them, -1 while it does not.
std::atomic<int> umaskCalls = -1;

} // namespace

/// Found by the host library before the C library's own.
extern "C" mode_t umask(mode_t mask)
{
    // RTLD_NEXT finds the next definition after this one in the search order, so the real function
    // still runs. Being static, the lookup happens once.
    static const auto next = reinterpret_cast<mode_t (*)(mode_t)>(dlsym(RTLD_NEXT, "umask"));
    // At -1 the counter stays put, so calls outside a counting test leave no trace; a test starts
    // counting by storing 0.
    if (umaskCalls >= 0)
        ++umaskCalls;
    return next(mask);
}

TEST(Buffers, SurviveCompressionAndEncryption)
{
    // 23 bytes repeated 10000 times give 230000 bytes of very regular text, which is sure to
    // shrink when compressed.
    const QByteArray text = QByteArray("<Category name=\"pad\"/>\n").repeated(10000);
    QByteArray packed, sealed, opened, unpacked;
    bool compressed = false;
    qint64 length = 0;
    ASSERT_EQ(qor__compress_gzip_buffer(text, &packed), 0);
    ASSERT_EQ(qor__crypt_encrypt_buffer(packed, &sealed), 0);
    // A gzip header takes ten bytes. Finding them in the sealed buffer would mean that the packed
    // data had been stored in the open.
    EXPECT_THAT(sealed, Not(Holds(packed.first(10))));
    ASSERT_EQ(qor__crypt_decrypt_buffer(sealed, &opened), 0);
    // The length reported here is handed to gunzip as the expected size, so the two calls belong
    // together in this order.
    ASSERT_EQ(qor__compress_test_buffer(opened, &compressed, &length), 0);
    EXPECT_TRUE(compressed);
    ASSERT_EQ(qor__compress_gunzip_buffer(opened, length, &unpacked), 0);
    EXPECT_EQ(unpacked, text);
}

TEST(Buffers, DamageAndAnotherKeyAreNoticed)
{
    QByteArray sealed, packed, output;
    ASSERT_EQ(qor__crypt_encrypt_buffer("secret", &sealed), 0);
    // Each position is tried twice: once with the lowest bit of that byte flipped, and once with
    // the buffer cut off just before it. At 0 the cut leaves an empty buffer, which has to be
    // refused as well.
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        QByteArray flipped = sealed;
        flipped[i] = char(flipped[i] ^ 1);
        EXPECT_EQ(qor__crypt_decrypt_buffer(flipped, &output), QOR_ERR_ENCRYPTION);
        EXPECT_EQ(qor__crypt_decrypt_buffer(sealed.first(i), &output), QOR_ERR_ENCRYPTION);
    }
    // The buffer was sealed under the earlier key. The new setting takes effect at the next call,
    // so decryption must fail rather than return garbage.
    test::setSetting("encryption_key", QString(64, 'a'));
    EXPECT_EQ(qor__crypt_decrypt_buffer(sealed, &output), QOR_ERR_ENCRYPTION);
    test::setSetting("encryption_key", "");
    EXPECT_EQ(qor__crypt_encrypt_buffer("secret", &output), QOR_ERR_CONFIG);

    ASSERT_EQ(qor__compress_gzip_buffer("some text", &packed), 0);
    // A gzip trailer has eight bytes, a checksum and a length. Cutting six leaves the compressed
    // data whole but its check incomplete, which must still count as damage. The 9 is the true
    // length of the text; the next call gives 8, one too few, and is refused too.
    EXPECT_EQ(qor__compress_gunzip_buffer(packed.chopped(6), 9, &output), QOR_ERR_COMPRESSION);
    EXPECT_EQ(qor__compress_gunzip_buffer(packed, 8, &output), QOR_ERR_COMPRESSION);
    // The last four bytes of gzip data hold the unpacked length, lowest byte first. Here they
    // claim almost 4 GiB for nine characters, and the test call must refuse that before anyone
    // relies on the length. This spoils the buffer in place, so it comes last.
    qToLittleEndian<quint32>(0xfffffff0, packed.end() - 4);
    bool compressed = false;
    qint64 length = 0;
    EXPECT_EQ(qor__compress_test_buffer(packed, &compressed, &length), QOR_ERR_COMPRESSION);
}

TEST(Folders, WritableLocationsLieInTheHomeFolder)
{
    QString path;
    bool exists = true;
    // The flag starts as true, so finding it false shows that the call sets it even when it fails.
    EXPECT_EQ(qor__pendry_get_dir(QOR_LOCATION_DESIGN_CENTER, "", &path, &exists), QOR_ERR_NO_DESIGN_CENTER);
    EXPECT_FALSE(exists);

    test::setSetting("design_center", "north");
    // The same file name is used in each location, and a pass leaves its file behind. If two
    // locations led to one folder, the later pass would find the file before writing it.
    for (const int location : {QOR_LOCATION_USER, QOR_LOCATION_DESIGN_CENTER, QOR_LOCATION_SYSTEM}) {
        ASSERT_EQ(qor__pendry_get_dir(location, "a.txt", &path, &exists), 0);
        EXPECT_TRUE(path.startsWith(host::homeFolder()));
        EXPECT_FALSE(exists) << "locations share a folder";
        test::writeFile(path, "x");
        ASSERT_EQ(qor__pendry_get_dir(location, "a.txt", &path, &exists), 0);
        EXPECT_TRUE(exists);
    }
    // A design center name becomes part of a path, so one that climbs out of its parent folder is
    // refused as a wrong setting.
    EXPECT_EQ(qor__pendry_get_dc_path("../north", &path), QOR_ERR_CONFIG);
}

TEST(Files, RenamingAndCreatingNeverReplaceWhatIsThere)
{
    const QString a = test::scratchPath("a"), b = test::scratchPath("b");
    test::writeFile(a + "/file", "A");
    test::writeFile(b + "/file", "B");
    int handle = -1;
    // Both folders hold a file with the same name but different content, so a replacement or a
    // merge would show in what b/file contains afterwards.
    EXPECT_EQ(qor__fs_rename(a, b), QOR_ERR_EXISTS);
    EXPECT_EQ(qor__fs_create_dir(b + "/file", 0644, &handle), QOR_ERR_EXISTS);
    EXPECT_EQ(test::readFile(b + "/file"), "B");

    // The exchange swaps two existing folders: a now holds B and b holds A, hence "BA" when read
    // in that order.
    ASSERT_EQ(qor__fs_exchange(a, b), 0);
    EXPECT_EQ(test::readFile(a + "/file") + test::readFile(b + "/file"), "BA");
}

TEST(Files, ALinkOnTheWayIntoALinkFreeFolderIsRefusedByName)
{
    const QString folder = test::scratchPath("job");
    QDir().mkpath(test::scratchPath("outside/deeper"));
    QDir().mkpath(folder + "/step/own");
    ASSERT_TRUE(QFile::link(test::scratchPath("outside"), folder + "/step/link"));
    // The object is not used by name again, but it has to live through the checks: refuseLinks is
    // given a path alone and learns from it which folder is to be free of links.
    const host::LinkFreeFolder linkFree(folder);
    const struct {
        const char* path;
        const char* link; ///< empty when none is on the way
    } cases[] = {
        {"step/link", "step/link"}, {"step/link/file", "step/link"}, {"step/link/deeper/file", "step/link"},
        {"step/own/file", ""},      {"step/missing/file", ""},
    };
    // The link is named even when the path goes on behind it: for step/link/deeper/file the cause
    // is step/link, as deeper is a real folder on the other side. A part that does not exist is no
    // reason to refuse.
    for (const auto& [path, link] : cases) {
        SCOPED_TRACE(path);
        const int status = host::refuseLinks(folder + '/' + path);
        if (*link == 0) {
            EXPECT_EQ(status, 0);
            continue;
        }
        EXPECT_EQ(status, QOR_ERR_LINK);
        EXPECT_EQ(host::lastFailureCause(), QString("%1/%2 is a symbolic link.").arg(folder, link));
    }
    EXPECT_EQ(host::refuseLinks(test::scratchPath("outside/deeper/file")), 0) << "not in the folder";
}

TEST(Files, OnlyARegularFileWithinTheLimitIsReadAndAnythingElseIsRefusedByNameAtOnce)
{
    constexpr qint64 limit = 1024;
    const QString own = test::scratchPath("own");
    test::writeFile(own, "a user's file");
    // The limit is inclusive: a file of exactly 1024 bytes is read, one of 1025 is too large. The
    // other entries are things that an ordinary open or read could wait on, follow or read without
    // end.
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        const char* cause; ///< empty for a file that is read
    } cases[] = {
        {"file", [&](const QString& path) { test::writeFile(path, QByteArray(limit, 'x')); }, ""},
        {"pipe", [](const QString& path) { mkfifo(QFile::encodeName(path), 0600); }, "it is a named pipe"},
        {"zero", [](const QString& path) { QFile::link("/dev/zero", path); }, "is a symbolic link"},
        {"link", [&](const QString& path) { QFile::link(own, path); }, "is a symbolic link"},
        {"folder", [](const QString& path) { QDir().mkpath(path + "/inside"); }, "it is a folder"},
        {"large", [](const QString& path) { test::writeFile(path, QByteArray(limit + 1, 'x')); }, "it is too large"},
        {"missing", [](const QString&) {}, "No such file"},
    };
    for (const auto& [name, make, cause] : cases) {
        SCOPED_TRACE(name);
        const QString path = test::scratchPath(name);
        make(path);
        QByteArray content;
        // Opening a pipe that has no writer normally blocks, and /dev/zero has no end, so a reader
        // that checked too late would hang here instead of failing.
        const int status = host::readFile(path, &content, limit);
        if (*cause == 0) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(content.size(), limit);
            continue;
        }
        EXPECT_NE(status, 0);
        EXPECT_THAT(host::lastFailureCause(), testing::AllOf(Holds(path), Holds(cause)));
        EXPECT_TRUE(content.isEmpty());
    }
}

TEST(Files, AMarkFileIsNotMadeWhereANamedPipeStandsAndTheCauseIsSaidAtOnce)
{
    const QString path = test::scratchPath("unfinished_save");
    // A pipe without a reader would hold up an ordinary open for writing, so the call has to find
    // out what stands there without waiting.
    ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0);
    EXPECT_EQ(host::touchFile(path), QOR_ERR_WRITE);
    EXPECT_EQ(host::lastFailureCause(), "Cannot create " + path + ": it is a named pipe, not a regular file.");
}

TEST(Files, ALinkInTheFilesOwnPlaceIsRefusedAnywhereAndItsTargetLeftAlone)
{
    const QString outside = test::scratchPath("outside"), path = test::scratchPath("home/file.bak");
    test::writeFile(outside, "precious\n");
    QDir().mkpath(test::scratchPath("home"));
    ASSERT_TRUE(QFile::link(outside, path));
    // No LinkFreeFolder exists in this test. A link in the place of the file itself is refused
    // even so, while links further up the path are a matter for refuseLinks.
    EXPECT_EQ(host::writeFile(path, "new"), QOR_ERR_LINK);
    EXPECT_EQ(host::lastFailureCause(), path + " is a symbolic link.");
    EXPECT_EQ(test::readFile(outside), "precious\n");
}

TEST(Files, OneWrittenWhereItLiesIsMadeAfreshWhenItHasASecondName)
{
    const QString folder = test::scratchPath("job");
    const QString outside = test::scratchPath("outside/precious");
    QDir().mkpath(folder);
    std::unique_ptr<host::JobLock> lock;
    // Three files that the library writes in place rather than by way of a temporary file: the
    // lock, the mark of an unfinished save and the log. Each entry brings the call that makes it
    // write.
    const struct {
        QString path;
        std::function<int(const QString&)> write;
    } cases[] = {
        {folder + '/' + host::JobLock::fileName, [&](const QString&) { return host::JobLock::take(folder, &lock); }},
        {folder + "/unfinished_save", host::touchFile},
        {host::logPath(),
         [](const QString&) {
             qor__log_write("NONE", "A line");
             return 0;
         }},
    };
    for (const auto& [path, write] : cases) {
        SCOPED_TRACE(path.toStdString());
        test::writeFile(outside, "precious\n");
        QFile::remove(path);
        // A hard link gives one inode two names. Writing into it through the path would change the
        // precious file too, so the writer has to drop the name and make a new file. The path is
        // removed beforehand because link fails where something exists.
        ASSERT_TRUE(link(QFile::encodeName(outside), QFile::encodeName(path)) == 0);

        EXPECT_EQ(write(path), 0);
        struct stat own {
        }, other{};
        // lstat looks at the path itself, so a symbolic link put there would not pass for the
        // outside file. Different inodes and a link count of 1 show that the second name was cut
        // off.
        ASSERT_EQ(lstat(QFile::encodeName(path), &own), 0);
        ASSERT_EQ(stat(QFile::encodeName(outside), &other), 0);
        EXPECT_NE(own.st_ino, other.st_ino);
        EXPECT_EQ(other.st_nlink, 1U);
        EXPECT_EQ(test::readFile(outside), "precious\n");
        // The lock goes before its file does, so the next round starts without a holder. In the
        // rounds that take no lock this does nothing.
        lock.reset();
        QFile::remove(path);
        QFile::remove(outside);
    }
}

TEST(JobLock, WhereNoLockCanBeMadeTheCauseIsTheSystemsFirstAnswer)
{
    // Neither the lock file nor the right to make one: the cause is the permission, not the missing file.
    const QString job = test::scratchPath("job");
    QDir().mkpath(job);
    // Root may write regardless of permissions, so the refusal has to be provoked under an
    // ordinary user. The outcome comes back as text, which is compared out here.
    const QByteArray told = test::asUnprivileged([&] {
        std::unique_ptr<host::JobLock> lock;
        QString unprotected;
        const int status = host::JobLock::take(job, &lock, &unprotected);
        return QString("%1 %2 %3").arg(status).arg(lock != nullptr).arg(unprotected).toUtf8();
    });
    // Read as status 0, no lock, then the explanation: the job may be opened all the same, and the
    // caller is told that it is unprotected and why.
    EXPECT_THAT(told, Holds("0 0 The job"));
    EXPECT_THAT(told, Holds("/job.lock cannot be made (Permission denied)"));
}

TEST(JobLock, ItsEndRemovesItsOwnFileOnly)
{
    const QString job = test::scratchPath("job");
    const QString path = job + '/' + host::JobLock::fileName;
    QDir().mkpath(job);
    std::unique_ptr<host::JobLock> first, second;
    ASSERT_EQ(host::JobLock::take(job, &first), 0);
    // Someone removes the file under the holder, and the job is opened again meanwhile.
    ASSERT_TRUE(QFile::remove(path));
    // With the file gone the second take succeeds and makes a new one at the same path, although
    // the first holder still exists.
    ASSERT_EQ(host::JobLock::take(job, &second), 0);
    ASSERT_NE(second, nullptr);
    const QByteArray secondsOwner = test::readFile(path);

    // The first lock must notice that the file at its path is no longer its own. Removing it by
    // name would let a third user in while the second is still working.
    first.reset();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(test::readFile(path), secondsOwner);
    std::unique_ptr<host::JobLock> third;
    EXPECT_EQ(host::JobLock::take(job, &third), QOR_ERR_IN_USE) << "the second holds it still";
    second.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Files, TheLogStartsAnewWhereALinkStands)
{
    const QString outside = test::scratchPath("outside");
    test::writeFile(outside, "precious\n");
    QDir().mkpath(QFileInfo(host::logPath()).path());
    // The first target would be damaged by following the link, the second would swallow the line
    // without a trace. In both cases the link gives way to a regular file that holds the line.
    for (const QString& target : {outside, QString("/dev/zero")}) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(host::logPath());
        ASSERT_TRUE(QFile::link(target, host::logPath()));
        qor__log_write("NONE", "A line");
        EXPECT_FALSE(QFileInfo(host::logPath()).isSymLink());
        EXPECT_THAT(test::readFile(host::logPath()), Holds("A line"));
        EXPECT_EQ(test::readFile(outside), "precious\n");
    }
}

TEST(Files, ALinkNamedAsALeftoverIsNeitherFollowedNorRemoved)
{
    const QString outside = test::scratchPath("outside/precious");
    // The name has the form of a temporary file left over from saving "file", which is what the
    // write below saves. Tidying up must go by what the entry is, not by its name alone.
    const QString link = test::scratchPath("job/.file.ovx-saving-Ab12Cd");
    test::writeFile(outside, "precious\n");
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(outside, link));
    EXPECT_EQ(host::writeFile(test::scratchPath("job/file"), "new"), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test::readFile(outside), "precious\n");
}

/// Files of this process end at a size, the way a disk that fills up ends them: the write that crosses the limit is cut
/// short, and the next one fails.
class FileSizeLimit {
public:
    // Crossing the limit raises SIGXFSZ, which ends the process by default. Ignoring it first
    // makes the write fail with EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes)
        : mSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &mBefore);
        // Just the soft limit is lowered. A process without privileges could not raise the hard
        // one again, and the destructor would then fail to restore it.
        const rlimit limit{bytes, mBefore.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal gets its old handler back, so no write in between
        // can end the process.
        setrlimit(RLIMIT_FSIZE, &mBefore);
        std::signal(SIGXFSZ, mSignal);
    }
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

private:
    rlimit mBefore{};
    void (*mSignal)(int);
};

TEST(Files, AFailedWriteNamesTheCauseThatTheSystemGave)
{
    const QString path = test::scratchPath("large");
    // Three MiB against a limit of one. The callback below meets the limit inside its 1049th piece
    // of 1000 bytes, so the failure comes midway through many writes and not in a single large
    // one.
    const QByteArray content(3 << 20, 'x');
    const auto inSmallWrites = [&](QIODevice& file) {
        for (qsizetype at = 0; at < content.size(); at += 1000) {
            if (file.write(content.sliced(at, 1000)) != 1000)
                return host::fail(QOR_ERR_WRITE, file.errorString());
        }
        return 0;
    };
    {
        const FileSizeLimit limit(1 << 20);
        EXPECT_EQ(host::writeFile(path, content), QOR_ERR_WRITE);
        EXPECT_THAT(host::lastFailureCause(), Holds(qt_error_string(EFBIG)));
        EXPECT_EQ(host::writeFileBy(path, inSmallWrites), QOR_ERR_WRITE);
        EXPECT_THAT(host::lastFailureCause(), Holds(qt_error_string(EFBIG)));

        // The rows of a report, written to a file of the module's.
        RepModel model("Report");
        // 2000 rows with a cell of 1000 characters make about two million bytes, which is again
        // more than the limit.
        for (int i = 0; i < 2000; ++i) {
            RepItemData row("Measurement", "name", QString::number(i));
            row.addAttribute("Range", QString(1000, 'r'));
            model.findOrAddRepItem(model.findRepItem("Report"), row, "name");
        }
        QFile rows(test::scratchPath("rows"));
        ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
        EXPECT_EQ(model.saveReportInFlatText(test::scratchPath("pictures"), rows, {"Range"}), QOR_ERR_WRITE);
        EXPECT_THAT(host::lastFailureCause(), Holds(qt_error_string(EFBIG)));
        // This is Qt's text for a device without a recorded error. It would appear if the cause
        // were asked for after it had been lost.
        EXPECT_THAT(test::log(), Not(Holds("Unknown error")));
    }
    // Neither failed write leaves a partial file under the final name.
    EXPECT_FALSE(QFile::exists(path));

    const QString inTheWay = test::scratchPath("file");
    test::writeFile(inTheWay, "");
    EXPECT_EQ(host::writeFile(inTheWay + "/folder/name", "x"), QOR_ERR_WRITE);
    // The cause names the folder that could not be made, not the file that was asked for.
    EXPECT_THAT(host::lastFailureCause(), Holds(inTheWay + "/folder: " + qt_error_string(ENOTDIR)));
}

TEST(Files, AStagingFolderHasTheUsualPermissionsAndLeavesTheUmaskAlone)
{
    const mode_t usual = umask(027);
    // Counting starts after the test's own call of umask and ends before the one that restores the
    // mask, so a count above zero comes from in between. The mask belongs to the whole process,
    // which is why the library must not change it even briefly.
    umaskCalls = 0;
    QString staging;
    int held = -1;
    const int status = host::makeStagingFolder(test::scratchPath("checklists/stored"), &staging, &held);
    close(held);
    const int calls = umaskCalls.exchange(-1);
    umask(usual);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(calls, 0) << "meanwhile, files of other threads get the umask 0";
    EXPECT_EQ(QFileInfo(staging).path(), test::scratchPath("checklists"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(staging), &info), 0);
    // The usual 0777 without the bits of the mask 027 gives 0750.
    EXPECT_EQ(info.st_mode & 07777, 0750);
}

TEST(Failures, TheMessageNamesTheCause)
{
    // The percent sign would be mangled if the cause were ever used as a format string. The second
    // exception below has another status than this failure, so it must not borrow its cause.
    const int status = host::readFile(test::scratchPath("missing 100%s"), nullptr);
    EXPECT_THAT(QString(InternalException(status).getMessage()), Holds("missing 100%s"));
    EXPECT_THAT(test::log(), Holds("missing 100%s"));
    EXPECT_THAT(QString(InternalException(QOR_ERR_WRITE).getMessage()), Not(Holds("missing")));
    EXPECT_THAT(QString(InternalException(4711).getMessage()), Holds("4711"));
}

TEST(Failures, TheSeamFailsOneCallOnly)
{
    QString name;
    // One call is let through before the failure: the three calls give success, the error, and
    // success again.
    host::failOnce("qor__pendry_get_current_dc", QOR_ERR_READ, /*skip=*/1);
    for (const int expected : {0, int(QOR_ERR_READ), 0})
        EXPECT_EQ(qor__pendry_get_current_dc(&name), expected);
    EXPECT_THAT(host::calledFunctions(), testing::Contains("qor__pendry_get_current_dc"));
}

TEST(Commands, OnlyWellFormedKnownCommandsReachTheirHandler)
{
    QStringList received;
    const host::CommandRegistration echo("echo", {"text"}, [&](const host::Command& command) {
        received << command["text"];
        return 0;
    });
    // Refused in turn are an empty line, an unknown command, an unknown parameter, one without a
    // value, one given twice, an overlong line, an open quote, text after a closing quote and a
    // trailing comma. None may reach the handler, or the list compared at the end would be longer.
    const QStringList refused{"",
                              "other",
                              "echo,volume=3",
                              "echo,text",
                              "echo,text=a,text=b",
                              "echo,text=" + QString(QOR_MAX_COMMAND_LENGTH, 'x'),
                              R"(echo,text="open)",
                              R"(echo,text="a"b)",
                              "echo,"};
    for (const QString& line : refused)
        EXPECT_EQ(qor__line_act(line), QOR_ERR_COMMAND) << line.toStdString();
    EXPECT_THAT(test::log(), Holds("no parameter \"volume\""));

    // Without quotes a value runs on past further equals signs and semicolons. A comma needs
    // quotes, and within them a backslash protects quotes and backslashes.
    EXPECT_EQ(qor__line_act("echo,text=a=b;c"), 0);
    EXPECT_EQ(qor__line_act(R"(echo,text="Board, rev \"A\" \\ 2")"), 0);
    EXPECT_EQ(qor__line_act(R"(echo,text="")"), 0);
    // Stored parameters serve one execution: the first call receives "x,y", the second an empty
    // text.
    EXPECT_EQ(edt__comm_name_set_params(3, "echo", {{"text", EDT_PARAM_TEXT, "x,y"}}), 0);
    EXPECT_EQ(edt__comm_name_exec(3, "echo"), 0);
    EXPECT_EQ(edt__comm_name_exec(3, "echo"), 0);
    EXPECT_EQ(received, QStringList({"a=b;c", R"(Board, rev "A" \ 2)", "", "x,y", ""}));
}

TEST(Entities, AnIdDiesWithItsEntity)
{
    // The entity is a temporary that ends with this statement, so the id outlives it. The second
    // entity is made with the same arguments and must not get that id again, or old ids would
    // point to new data.
    const DID first = host::Entity(DML_ENT_TYPE_STP, -1, "pcb").id;
    const host::Entity second(DML_ENT_TYPE_STP, -1, "pcb");
    EXPECT_NE(second.id, first);
    EXPECT_FALSE(DML_IS_ENTITY(first));
    EXPECT_TRUE(DML_IS_TYPE(second.id, DML_ENT_TYPE_STP));
    EXPECT_EQ(dml__data_change_update(first), QOR_ERR_NO_ENTITY);
}
