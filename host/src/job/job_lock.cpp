#include "host/src/job/job_lock.h"

#include "host/qor.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

QString userName()
{
    const passwd* user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
}

QByteArray ownerText()
{
    return QString("%1 on %2, process %3, since %4\n")
        .arg(userName(), QSysInfo::machineHostName(), QString::number(getpid()),
             QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm t"))
        .toUtf8();
}

QString ownerOf(int handle)
{
    QByteArray text(512, '\0');
    const ssize_t length = pread(handle, text.data(), text.size(), 0);
    text.truncate(qMax<ssize_t>(length, 0));
    // The holder writes it just after taking the lock, which may be just now.
    return text.trimmed().isEmpty() ? QString("someone who is opening it right now")
                                    : QString::fromUtf8(text.trimmed());
}

/// The job is opened all the same: a share that gives no lock must not keep its jobs from being worked on.
int goWithout(const QString& jobFolder, const QString& reason, int cause, QString* unprotected)
{
    const QString warning = QString("The job %1 is not protected against a second opening: %2 (%3). Whoever opens it "
                                    "meanwhile is not told that it is open here, and what either of you saves may be "
                                    "refused when the other has saved first.")
                                .arg(jobFolder, reason, qt_error_string(cause));
    qor__log_write("WARNING", "%s", qUtf8Printable(warning));
    if (unprotected)
        *unprotected = warning;
    return 0;
}

} // namespace

JobLock::JobLock(const QString& path, int handle)
    : mPath(path)
    , mHandle(handle)
{
}

JobLock::~JobLock()
{
    // Removed while still held, so that whoever opens it next finds either this file locked or a new one. Once the name
    // is another's lock, that one stays.
    if (isAtPath(mHandle, mPath))
        unlink(QFile::encodeName(mPath));
    close(mHandle);
}

int JobLock::take(const QString& jobFolder, std::unique_ptr<JobLock>* lock, QString* unprotected)
{
    HOST_SEAM();
    lock->reset();
    if (unprotected)
        unprotected->clear();
    if (!QFileInfo(jobFolder).isDir())
        return 0;
    const QString path = jobFolder + '/' + fileName;
    const QByteArray encoded = QFile::encodeName(path);
    for (;;) {
        int handle = open(encoded, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Read before anything else can change it. When the file is missing too, this is why it could not be made.
        int cause = errno;
        // Another user's lock can be tested, and when it is left over, replaced, but not written.
        const bool othersFile = handle < 0 && cause == EACCES;
        if (othersFile) {
            handle = open(encoded, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (handle < 0 && errno != ENOENT)
                cause = errno;
        }
        if (handle < 0) {
            if (cause == ELOOP)
                return fail(QOR_ERR_LINK, QString("%1 is a symbolic link.").arg(path));
            return goWithout(jobFolder, QString("its lock file %1 cannot be made").arg(path), cause, unprotected);
        }
        if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
            cause = errno;
            if (cause == EWOULDBLOCK) {
                const QString owner = ownerOf(handle);
                close(handle);
                return fail(QOR_ERR_IN_USE, QString("The job %1 is open elsewhere: by %2.").arg(jobFolder, owner));
            }
            close(handle);
            return goWithout(jobFolder, QString("the system does not lock its lock file %1").arg(path), cause,
                             unprotected);
        }
        // A file that is also known elsewhere is replaced as well: writing who holds the lock would change it there.
        const bool linked = hasOtherNames(handle);
        if (!isAtPath(handle, path) || ((othersFile || linked) && unlink(encoded) == 0)) {
            close(handle);
            continue;
        }
        if (linked) {
            cause = errno;
            close(handle);
            return fail(
                QOR_ERR_LINK,
                QString("%1 has another name as well, and cannot be replaced: %2").arg(path, qt_error_string(cause)));
        }
        const QString previous = QFileInfo(path).size() > 0 ? ownerOf(handle) : QString();
        if (!previous.isEmpty())
            qor__log_write("WARNING",
                           "The job's lock, held by %s, was left by a process that is gone. It is taken over.",
                           qUtf8Printable(previous));
        const QByteArray owner = ownerText();
        if (ftruncate(handle, 0) != 0 || pwrite(handle, owner.constData(), owner.size(), 0) != owner.size())
            qor__log_write("WARNING", "The job's lock does not say who holds it: %s",
                           qUtf8Printable(qt_error_string()));
        lock->reset(new JobLock(path, handle));
        return 0;
    }
}

} // namespace host
