#include "host/src/lowlevel/disk_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace host {
namespace {

/// A path whose passing bytes are noted, while its DiskState::takeWhile runs.
struct Watch {
    QString path; ///< absolute and clean
    std::optional<DiskState> noted;
};

QMutex watchesMutex;
QList<Watch*> watches;
/// So that the file functions need not take the mutex while nothing is watched, which is nearly always.
std::atomic<int> watchCount = 0;

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

class Hasher {
public:
    Hasher() { XXH3_128bits_reset(mState); }
    ~Hasher() { XXH3_freeState(mState); }
    Q_DISABLE_COPY_MOVE(Hasher)

    void add(QByteArrayView bytes) { XXH3_128bits_update(mState, bytes.data(), size_t(bytes.size())); }

    /// A file that is no plain file, such as a named pipe, is never opened for reading: its reader would wait for a
    /// writer. One that cannot be read adds nothing, which a file that can be read again will not match.
    void addFile(const QString& path)
    {
        const int handle = open(QFile::encodeName(path), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0)
            return;
        struct stat info {};
        if (fstat(handle, &info) == 0 && S_ISREG(info.st_mode)) {
            QByteArray buffer(1 << 20, Qt::Uninitialized);
            for (ssize_t got; (got = read(handle, buffer.data(), size_t(buffer.size()))) != 0;) {
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    break;
                add(QByteArrayView(buffer.constData(), got));
            }
        }
        close(handle);
    }

    XXH128_hash_t result() const { return XXH3_128bits_digest(mState); }

private:
    XXH3_state_t* mState = XXH3_createState();
};

} // namespace

DiskState DiskState::of(const QString& path)
{
    DiskState state;
    state.mExists = stampsOf(path, &state.mStamps);
    if (state.mExists)
        state.mContent = contentFingerprint(path, state.mStamps);
    return state;
}

int DiskState::takeWhile(const QString& path, DiskState* state, const std::function<int()>& pass)
{
    Watch watch{.path = absoluteClean(path), .noted = {}};
    {
        const QMutexLocker lock(&watchesMutex);
        watches.append(&watch);
        ++watchCount;
    }
    const int status = pass();
    {
        const QMutexLocker lock(&watchesMutex);
        watches.removeOne(&watch);
        --watchCount;
    }
    *state = watch.noted ? *watch.noted : of(path);
    return status;
}

bool DiskState::isCurrent(const QString& path) const
{
    QList<Stamp> now;
    const bool exists = stampsOf(path, &now);
    if (exists != mExists || !exists)
        return exists == mExists;
    return now == mStamps || contentFingerprint(path, now) == mContent;
}

bool DiskState::isWatched(const QString& path)
{
    if (watchCount.load() == 0)
        return false;
    const QString absolute = absoluteClean(path);
    const QMutexLocker lock(&watchesMutex);
    return std::ranges::any_of(watches, [&](const Watch* watch) { return watch->path == absolute; });
}

void DiskState::notePassing(const QString& path, const struct stat& opened, QByteArrayView content)
{
    if (!S_ISREG(opened.st_mode))
        return;
    DiskState state;
    state.mExists = true;
    state.mStamps = {stampOf({}, opened)};
    const XXH128_hash_t hash = XXH3_128bits(content.data(), size_t(content.size()));
    state.mContent = {.low = hash.low64, .high = hash.high64};
    const QString absolute = absoluteClean(path);
    const QMutexLocker lock(&watchesMutex);
    for (Watch* watch : std::as_const(watches)) {
        if (watch->path == absolute)
            watch->noted = state;
    }
}

DiskState::Stamp DiskState::stampOf(const QString& name, const struct stat& info)
{
    return {.name = name,
            .device = info.st_dev,
            .inode = info.st_ino,
            .size = info.st_size,
            .modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool DiskState::stampsOf(const QString& path, QList<Stamp>* stamps)
{
    stamps->clear();
    struct stat info {};
    if (lstat(QFile::encodeName(path), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        stamps->append(stampOf({}, info));
        return true;
    }
    // A save puts a whole new folder in the place of this one, so a change to any file below is a change of it.
    for (QDirIterator found(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); found.hasNext();) {
        const QString file = found.next();
        if (lstat(QFile::encodeName(file), &info) == 0)
            stamps->append(stampOf(QDir(path).relativeFilePath(file), info));
    }
    std::ranges::sort(*stamps, {}, &Stamp::name);
    return true;
}

/// Of a file, its bytes; of a folder, the names, sizes and contents of the files below it, in the order of their names.
DiskState::Fingerprint DiskState::contentFingerprint(const QString& path, const QList<Stamp>& stamps)
{
    Hasher hasher;
    for (const Stamp& stamp : stamps) {
        if (stamp.name.isEmpty()) {
            hasher.addFile(path);
            continue;
        }
        hasher.add(stamp.name.toUtf8() + '\0' + QByteArray::number(stamp.size) + '\0');
        hasher.addFile(path + '/' + stamp.name);
    }
    const XXH128_hash_t hash = hasher.result();
    return {.low = hash.low64, .high = hash.high64};
}

} // namespace host
