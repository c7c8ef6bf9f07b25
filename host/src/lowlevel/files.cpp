#include "host/src/lowlevel/files.h"

#include "host/qor.h"
#include "host/src/lowlevel/disk_state.h"
#include "host/src/lowlevel/failure.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int failWithErrno(int status, const QString& what)
{
    return host::fail(status, what + ": " + qt_error_string(errno));
}

int renameWith(const QString& from, const QString& to, unsigned int flags)
{
    return renameat2(AT_FDCWD, QFile::encodeName(from), AT_FDCWD, QFile::encodeName(to), flags);
}

/// For file systems that cannot swap two names. Whatever fails, both contents stay on disk.
bool exchangeInSteps(const QString& first, const QString& second)
{
    const QString parked = first + ".swap";
    if (renameWith(second, parked, 0) != 0)
        return false;
    if (renameWith(first, second, 0) == 0)
        return renameWith(parked, first, 0) == 0;
    const int cause = errno;
    renameWith(parked, second, 0);
    errno = cause;
    return false;
}

/// Absolute and clean, once for each job that has it.
QStringList& linkFreeFolders()
{
    // Never destroyed: jobs that other files keep go at the very end, after the statics of this one.
    static auto* folders = new QStringList;
    return *folders;
}

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

/// Makes the folder and those above it, naming what stands in the way.
int makeFolders(const QString& folder)
{
    if (QDir().mkpath(folder))
        return 0;
    const QString cause = "Cannot make the folder " + folder + ": " + qt_error_string(errno);
    for (QString part = absoluteClean(folder); part.size() > 1; part = QFileInfo(part).path()) {
        struct stat info {};
        if (lstat(QFile::encodeName(part), &info) == 0 && !S_ISDIR(info.st_mode))
            return host::fail(QOR_ERR_WRITE, QString("%1. %2 is in the way, and is not a folder.").arg(cause, part));
    }
    return host::fail(QOR_ERR_WRITE, cause);
}

/// Between a file's name and the random part of the name of what takes its place.
constexpr auto savingMark = ".ovx-saving-";
constexpr std::string_view randomLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int randomLength = 6;

bool isRandomPart(QStringView part)
{
    return part.size() == randomLength && std::ranges::all_of(part, [](QChar letter) {
               return letter.unicode() < 128 && randomLetters.find(char(letter.unicode())) != std::string_view::npos;
           });
}

QString savingName(const QString& path)
{
    const QFileInfo target(path);
    QString name = target.path() + "/." + target.fileName() + savingMark;
    for (int i = 0; i < randomLength; ++i)
        name += QChar(randomLetters[QRandomGenerator::global()->bounded(int(randomLetters.size()))]);
    return name;
}

/// Opens and locks what was just made under that name. *handle is -1 when another process's save took it for a
/// leftover in the moment before the lock, and a new name is needed. Where the system gives no lock, the save goes on
/// all the same.
int holdSaving(const QString& name, int flags, int* handle)
{
    *handle = open(QFile::encodeName(name), flags | O_NOFOLLOW | O_CLOEXEC);
    if (*handle < 0)
        return errno == ENOENT ? 0 : failWithErrno(QOR_ERR_WRITE, "Cannot open " + name);
    const bool refused = flock(*handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (refused || !host::isAtPath(*handle, name))
        close(std::exchange(*handle, -1));
    return 0;
}

} // namespace

namespace host {

LinkFreeFolder::LinkFreeFolder(const QString& folder)
    : mFolder(absoluteClean(folder))
{
    linkFreeFolders().append(mFolder);
}

LinkFreeFolder::~LinkFreeFolder()
{
    linkFreeFolders().removeOne(mFolder);
}

int refuseLinks(const QString& path)
{
    const QString absolute = absoluteClean(path);
    for (const QString& folder : linkFreeFolders()) {
        if (!absolute.startsWith(folder + '/'))
            continue;
        // Each step down from the folder, to the path itself.
        for (qsizetype end = folder.size(); end < absolute.size();) {
            end = absolute.indexOf('/', end + 1);
            if (end < 0)
                end = absolute.size();
            const QString part = absolute.left(end);
            struct stat info {};
            if (lstat(QFile::encodeName(part), &info) != 0)
                break; // what is missing is made by the host itself
            if (S_ISLNK(info.st_mode))
                return fail(QOR_ERR_LINK, QString("%1 is a symbolic link.").arg(QDir::toNativeSeparators(part)));
        }
    }
    return 0;
}

bool isAtPath(int handle, const QString& path)
{
    struct stat opened {
    }, named{};
    return fstat(handle, &opened) == 0 && lstat(QFile::encodeName(path), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

void removeLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QString prefix = '.' + target.fileName() + savingMark;
    const QDir folder = target.dir();
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !isRandomPart(QStringView(name).sliced(prefix.size())))
            continue;
        const QString leftover = folder.filePath(name);
        const QByteArray encoded = QFile::encodeName(leftover);
        struct stat info {};
        if (lstat(encoded, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
            continue;
        const bool isFolder = S_ISDIR(info.st_mode);
        // Opened for writing where it can be, since a share locks only such files.
        const int handle =
            open(encoded, (isFolder ? O_RDONLY | O_DIRECTORY : O_RDWR | O_NONBLOCK) | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0)
            continue;
        // Held, it is a save in progress; where the system gives no lock at all, it may be one as well.
        if (flock(handle, LOCK_EX | LOCK_NB) == 0 && isAtPath(handle, leftover)) {
            qor__log_write("NONE", "Removing %s, left by a save that was cut short.", qUtf8Printable(leftover));
            if (isFolder)
                QDir(leftover).removeRecursively();
            else
                unlink(encoded);
        }
        close(handle);
    }
}

int makeStagingFolder(const QString& besides, QString* staging, int* handle)
{
    const QString folder = QFileInfo(besides).path();
    HOST_TRY(refuseLinks(folder));
    HOST_TRY(makeFolders(folder));
    removeLeftovers(besides);
    // The new folder takes the place of one that others may share, so it is made as any folder is, with the usual
    // permissions: mkdtemp would give it its own, and the umask cannot be read without setting it for every thread.
    for (;;) {
        const QString name = savingName(besides);
        if (mkdir(QFile::encodeName(name), 0777) != 0) {
            if (errno == EEXIST)
                continue;
            return failWithErrno(QOR_ERR_WRITE, "Cannot make a folder in " + folder);
        }
        HOST_TRY(holdSaving(name, O_RDONLY | O_DIRECTORY, handle));
        if (*handle >= 0) {
            *staging = name;
            return 0;
        }
    }
}

bool hasOtherNames(int handle)
{
    struct stat info {};
    return fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

int touchFile(const QString& path)
{
    HOST_TRY(refuseLinks(path));
    const QByteArray name = QFile::encodeName(path);
    // Without waiting for a reader, should it be a named pipe.
    int handle = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (handle < 0 && errno == ENXIO)
        return fail(QOR_ERR_WRITE, QString("Cannot create %1: it is a named pipe, not a regular file.").arg(path));
    if (handle >= 0 && hasOtherNames(handle)) {
        close(handle);
        handle = unlink(name) == 0 ? open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666) : -1;
    }
    if (handle < 0)
        return failWithErrno(QOR_ERR_WRITE, "Cannot create " + path);
    close(handle);
    return 0;
}

namespace {

/// The new content of a file, written under a name of its own beside it, that tells why the system refused bytes.
/// Where a full disk cuts a write short, Qt's file gives no cause, or just "Unknown error".
class ReplacingFile : public QFile {
public:
    /// The system's cause of the first failure, or 0.
    int cause() const { return mCause; }
    bool noted(bool done)
    {
        if (!done && mCause == 0)
            mCause = errno;
        return done;
    }
    bool flushed() { return noted(flush()); }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        errno = 0;
        const qint64 written = QFile::writeData(data, size);
        if (written != size) {
            noted(false);
            if (mCause != 0)
                setErrorString(qt_error_string(mCause));
        }
        return written;
    }

private:
    int mCause = 0;
};

/// Made afresh, with the permissions of the file that it replaces.
int makeReplacement(const QString& path, QString* copy, int* handle)
{
    struct stat replaced {};
    const bool replacing = stat(QFile::encodeName(path), &replaced) == 0;
    for (;;) {
        const QString name = savingName(path);
        const int made = open(QFile::encodeName(name), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (made < 0) {
            if (errno == EEXIST)
                continue;
            return failWithErrno(QOR_ERR_WRITE, "Cannot write " + path);
        }
        close(made);
        HOST_TRY(holdSaving(name, O_RDWR, handle));
        if (*handle < 0)
            continue;
        if (replacing)
            fchmod(*handle, replaced.st_mode & 07777);
        *copy = name;
        return 0;
    }
}

/// A failing write leaves the file as it was. A status of the writer's own has been told already. Where asked, tells
/// what the new file is as it takes the old one's place.
int replaceFile(const QString& path, const std::function<int(QIODevice&)>& write, struct stat* placed = nullptr)
{
    HOST_TRY(refuseLinks(path));
    // Anywhere, a link in the file's place would have the content written where it points.
    if (QFileInfo(path).isSymLink())
        return fail(QOR_ERR_LINK, QString("%1 is a symbolic link.").arg(QDir::toNativeSeparators(path)));
    HOST_TRY(makeFolders(QFileInfo(path).path()));
    removeLeftovers(path);
    QString copy;
    int handle = -1;
    HOST_TRY(makeReplacement(path, &copy, &handle));
    ReplacingFile file;
    const int status =
        file.open(handle, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ? write(file) : QOR_ERR_WRITE;
    // The flush is needed: a close does not notice that the last buffered bytes were refused. On disk before it takes
    // the file's place, or a crash of the machine may leave the file empty.
    errno = 0;
    const bool replaced = status == 0 && file.flushed() && (!placed || fstat(handle, placed) == 0)
        && file.noted(fsync(handle) == 0) && file.noted(rename(QFile::encodeName(copy), QFile::encodeName(path)) == 0);
    // A close that flushes nothing forgets the error.
    const bool failedByQt = file.error() != QFileDevice::NoError;
    const QString told = file.errorString();
    file.close();
    if (!replaced)
        unlink(QFile::encodeName(copy));
    close(handle);
    if (replaced)
        return 0;
    if (status != 0 && !failedByQt && file.cause() == 0)
        return status;
    const QString cause = file.cause() != 0 ? qt_error_string(file.cause()) : told;
    return fail(QOR_ERR_WRITE, QString("Cannot write %1: %2").arg(path, cause));
}

} // namespace

QString writeFailure(const QIODevice& device)
{
    const int cause = errno;
    const QString told = device.errorString();
    return cause != 0 && told == QIODevice::tr("Unknown error") ? qt_error_string(cause) : told;
}

int openToRead(const QString& path, QFile* file, qint64 limit, bool missingIsNotFound)
{
    // Without blocking, so that a named pipe does not wait for a writer.
    const int handle = open(QFile::encodeName(path), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Told by the open itself: the file may go at any moment before it.
    if (handle < 0 && errno == ENOENT && missingIsNotFound)
        return QOR_ERR_NOT_FOUND;
    if (handle < 0 && errno == ELOOP)
        return fail(QOR_ERR_LINK, QString("%1 is a symbolic link.").arg(QDir::toNativeSeparators(path)));
    if (handle < 0)
        return failWithErrno(QOR_ERR_READ, "Cannot read " + path);
    struct stat info {};
    const char* refusal = nullptr;
    if (fstat(handle, &info) != 0)
        refusal = "its kind cannot be told";
    else if (S_ISDIR(info.st_mode))
        refusal = "it is a folder";
    else if (S_ISFIFO(info.st_mode))
        refusal = "it is a named pipe, not a regular file";
    else if (!S_ISREG(info.st_mode))
        refusal = "it is a device or a socket, not a regular file";
    else if (info.st_size > limit)
        refusal = "it is too large";
    if (refusal || fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(handle);
        return fail(QOR_ERR_READ, QString("Cannot read %1: %2.").arg(path, refusal ? refusal : "it cannot be read"));
    }
    file->setFileName(path);
    if (!file->open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(handle);
        return fail(QOR_ERR_READ, QString("Cannot read %1: %2").arg(path, file->errorString()));
    }
    return 0;
}

int readFile(const QString& path, QByteArray* content, qint64 limit, bool missingIsNotFound)
{
    HOST_SEAM();
    QFile file;
    HOST_TRY(openToRead(path, &file, limit, missingIsNotFound));
    // Taken before the bytes, so that a write while they are read shows as a change.
    struct stat opened {};
    const bool noted = DiskState::isWatched(path) && fstat(file.handle(), &opened) == 0;
    *content = file.readAll();
    if (file.error() != QFile::NoError)
        return fail(QOR_ERR_READ, QString("Cannot read %1: %2").arg(path, file.errorString()));
    if (content->size() > limit) // it grew since it was measured
        return fail(QOR_ERR_READ, QString("Cannot read %1: it is too large.").arg(path));
    if (noted)
        DiskState::notePassing(path, opened, *content);
    return 0;
}

int readSmallFile(const QString& path, qint64 limit, QByteArray* content)
{
    HOST_SEAM();
    HOST_TRY(refuseLinks(path));
    return readFile(path, content, limit, /*missingIsNotFound=*/true);
}

SaveLock::~SaveLock()
{
    if (mHandle >= 0)
        close(mHandle);
}

int SaveLock::take(const QString& folder)
{
    HOST_TRY(refuseLinks(folder));
    const int handle = open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) {
        qor__log_write("WARNING", "Saving in %s without its lock: %s", qUtf8Printable(folder),
                       qUtf8Printable(qt_error_string(errno)));
        return 0;
    }
    // Another save holds it for as long as its files take to write.
    constexpr int waitMs = 30'000, stepMs = 20;
    for (int waited = 0;; waited += stepMs) {
        if (flock(handle, LOCK_EX | LOCK_NB) == 0) {
            mHandle = handle;
            return 0;
        }
        const int cause = errno;
        if (cause != EWOULDBLOCK) {
            close(handle);
            qor__log_write("WARNING", "Saving in %s without its lock: %s", qUtf8Printable(folder),
                           qUtf8Printable(qt_error_string(cause)));
            return 0;
        }
        if (waited >= waitMs) {
            close(handle);
            return fail(QOR_ERR_IN_USE,
                        QString("Another process has been saving in %1 for %2 seconds, and this save waits for it.")
                            .arg(folder)
                            .arg(waitMs / 1000));
        }
        usleep(stepMs * 1000);
    }
}

int writeFile(const QString& path, const QByteArray& content)
{
    HOST_SEAM();
    const auto write = [&](QIODevice& file) { return file.write(content) == content.size() ? 0 : QOR_ERR_WRITE; };
    if (!DiskState::isWatched(path))
        return replaceFile(path, write);
    struct stat placed {};
    HOST_TRY(replaceFile(path, write, &placed));
    DiskState::notePassing(path, placed, content);
    return 0;
}

int writeFileBy(const QString& path, const std::function<int(QIODevice&)>& write)
{
    HOST_SEAM();
    return replaceFile(path, write);
}

} // namespace host

qor_file_type_enum qor__fs_file_type(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() ? QOR_FILE_FOLDER : info.exists() ? QOR_FILE_REGULAR : QOR_FILE_NONE;
}

int qor__fs_dir(const QString& folder, QStringList* names)
{
    HOST_SEAM();
    const QDir dir(folder);
    if (!dir.isReadable())
        return host::fail(QOR_ERR_READ, QString("Cannot read the folder %1.").arg(folder));
    *names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return 0;
}

int qor__fs_deldir(const QString& folder)
{
    HOST_SEAM();
    HOST_TRY(host::refuseLinks(folder));
    // To QDir an empty path is the working folder.
    if (folder.isEmpty() || !QDir(folder).removeRecursively())
        return host::fail(QOR_ERR_WRITE, QString("Cannot delete the folder \"%1\".").arg(folder));
    return 0;
}

int qor__fs_rename(const QString& from, const QString& to)
{
    HOST_SEAM();
    HOST_TRY(host::refuseLinks(from));
    HOST_TRY(host::refuseLinks(to));
    if (QFileInfo::exists(to))
        return host::fail(QOR_ERR_EXISTS, QString("Cannot rename %1: %2 exists.").arg(from, to));
    if (renameWith(from, to, RENAME_NOREPLACE) != 0 && (errno != EINVAL || renameWith(from, to, 0) != 0))
        return failWithErrno(QOR_ERR_WRITE, QString("Cannot rename %1 to %2").arg(from, to));
    return 0;
}

int qor__fs_exchange(const QString& first, const QString& second)
{
    HOST_SEAM();
    HOST_TRY(host::refuseLinks(first));
    HOST_TRY(host::refuseLinks(second));
    if (renameWith(first, second, RENAME_EXCHANGE) != 0 && (errno != EINVAL || !exchangeInSteps(first, second)))
        return failWithErrno(QOR_ERR_WRITE, QString("Cannot put %1 in the place of %2").arg(first, second));
    return 0;
}

int qor__fs_read_small(const QString& path, qint64 limit, QByteArray* content)
{
    return host::readSmallFile(path, limit, content);
}

int qor__fs_copy_file(const QString& from, const QString& to)
{
    HOST_SEAM();
    QByteArray content;
    HOST_TRY(host::readFile(from, &content));
    return host::writeFile(to, content);
}

int qor__fs_write_file(const QString& path, const QByteArray& content)
{
    HOST_SEAM();
    return host::writeFile(path, content);
}

int qor__fs_write_file_by(const QString& path, const std::function<int(QIODevice&)>& write)
{
    HOST_SEAM();
    return host::writeFileBy(path, write);
}

int qor__fs_make_staging_folder(const QString& besides, QString* folder, int* handle)
{
    HOST_SEAM();
    return host::makeStagingFolder(besides, folder, handle);
}

int qor__fs_create_dir(const QString& path, int mode, int* handle)
{
    HOST_SEAM();
    HOST_TRY(host::refuseLinks(path));
    *handle = open(QFile::encodeName(path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (*handle >= 0)
        return 0;
    return errno == EEXIST ? QOR_ERR_EXISTS : failWithErrno(QOR_ERR_WRITE, "Cannot create " + path);
}

int qor__fs_lock_file(const QString& path, int* handle)
{
    HOST_SEAM();
    HOST_TRY(host::refuseLinks(path));
    *handle = open(QFile::encodeName(path), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (*handle < 0)
        return errno == ENOENT ? QOR_ERR_NOT_FOUND : failWithErrno(QOR_ERR_WRITE, "Cannot open " + path);
    if (flock(*handle, LOCK_EX | LOCK_NB) == 0) {
        if (host::isAtPath(*handle, path))
            return 0;
        close(std::exchange(*handle, -1));
        return QOR_ERR_NOT_FOUND;
    }
    const int cause = errno;
    close(std::exchange(*handle, -1));
    if (cause == EWOULDBLOCK)
        return QOR_ERR_IN_USE;
    errno = cause;
    return failWithErrno(QOR_ERR_WRITE, "Cannot lock " + path);
}

int qor__unix_close(int handle)
{
    HOST_SEAM();
    return close(handle) == 0 ? 0 : failWithErrno(QOR_ERR_WRITE, "Cannot close a file");
}

int qor__unix_check_existance(const QString& path, bool* exists)
{
    HOST_SEAM();
    *exists = access(QFile::encodeName(path), F_OK) == 0;
    if (!*exists && errno != ENOENT && errno != ENOTDIR)
        return failWithErrno(QOR_ERR_READ, "Cannot look for " + path);
    return 0;
}

int qor__unix_file_info(const QString& path, qint64* modified)
{
    HOST_SEAM();
    struct stat info {};
    if (stat(QFile::encodeName(path), &info) != 0)
        return failWithErrno(QOR_ERR_READ, "Cannot read the time of " + path);
    *modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return 0;
}

void* qor__mem_calloc(std::size_t count, std::size_t size)
{
    return std::calloc(count, size);
}

void qor__mem_free(void* memory)
{
    std::free(memory);
}
