/*
 * Gives tests their scratch files, settings and child processes. Scratch paths start from the
 * parent of the home folder, so they lie beside it. readFile() and writeFile() report trouble as a
 * test failure and return, so their caller goes on with empty or incomplete data, while
 * copyFolder() throws.
 */
#include "tests/support/support.h"

#include "host/qor.h"
#include "host/src/lowlevel/environment.h"

#include <QDir>
#include <QResource>

#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Overloads for Qt's string types have to be global, where those types live, as googletest finds
// them by argument-dependent lookup.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << testing::PrintToString(text.toStdString());
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.left(400).toStdString());
}

namespace test {

QString scratchPath(const QString& name)
{
    // With a home folder /t/home the name small becomes /t/small, and an empty name gives /t
    // itself, which asUnprivileged() relies on.
    return QDir::cleanPath(host::homeFolder() + "/../" + name);
}

QString sourcePath(const QString& name)
{
    return OVX_SOURCE_DIR "/" + name;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    ADD_FAILURE() << "Cannot read " << path.toStdString();
    return {};
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) << path.toStdString();
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    std::filesystem::copy(from.toStdString(), to.toStdString(), std::filesystem::copy_options::recursive);
}

QString log()
{
    return QFile::exists(host::logPath()) ? QString::fromUtf8(readFile(host::logPath())) : QString();
}

void setSetting(const QString& key, const QString& value)
{
    const QString path = host::homeFolder() + "/host.cfg";
    writeFile(path, (QFile::exists(path) ? readFile(path) : "") + (key + " = " + value + '\n').toUtf8());
    host::reloadCatalogue();
}

QString useOwnInstallation()
{
    const QString copy = scratchPath("installation");
    copyFolder(qor__pendry_get_epath(), copy);
    qputenv("OVX_INSTALLATION", copy.toUtf8());
    return copy;
}

void registerIcons()
{
    for (const char* name : {"ovx_resview_qrc.rcc", "vwr_baseview_qrc.rcc"})
        ASSERT_TRUE(QResource::registerResource(qor__pendry_get_epath() + "/all/" + name)) << name;
}

void endChild(const std::function<int()>& work)
{
    int status = 1;
    try {
        status = work();
    } catch (const std::exception& failure) {
        fprintf(stderr, "A child process failed: %s\n", failure.what());
    }
    // _exit() skips the static destructors and exit handlers that the child inherited. A failed
    // check turns even a status of 0 into 1.
    _exit(testing::Test::HasFailure() ? 1 : status);
}

QByteArray asUnprivileged(const std::function<QByteArray()>& work)
{
    constexpr uid_t nobody = 65534;
    const QByteArray scratch = QFile::encodeName(scratchPath(""));
    struct stat before {};
    stat(scratch, &before);
    chmod(scratch, 0755);
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "No pipe to a child";
        return {};
    }
    const pid_t child = fork();
    // The child gives up its groups before its user, as setuid() takes away the right to change
    // them. It ends with 2 when that fails and with 3 when the answer was not written whole.
    if (child == 0) {
        close(channel[0]);
        // A user who started the tests without privileges is such a user already.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(2);
        endChild([&] {
            const QByteArray answer = work();
            return write(channel[1], answer.constData(), answer.size()) == answer.size() ? 0 : 3;
        });
    }
    // The reading below ends only when no process holds the writing end, so the parent has to
    // close its own. It also comes before waitpid(): a child whose answer overfills the pipe would
    // otherwise block for good.
    close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, got);
    close(channel[0]);
    int status = -1;
    waitpid(child, &status, 0);
    chmod(scratch, before.st_mode & 07777);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "The unprivileged child ended with " << status;
    return answer;
}

} // namespace test
