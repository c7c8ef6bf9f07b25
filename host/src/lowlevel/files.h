#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QFile;
class QIODevice;

namespace host {

/// Nothing inside the folder is written, replaced, staged or deleted through a symbolic link while one of these lives.
/// A job arrives as an archive, and a link in it could point anywhere.
class LinkFreeFolder {
public:
    explicit LinkFreeFolder(const QString& folder);
    ~LinkFreeFolder();
    Q_DISABLE_COPY_MOVE(LinkFreeFolder)

private:
    QString mFolder;
};

/// Fails with QOR_ERR_LINK, naming the link, when a path inside a link-free folder is a link or lies beyond one.
int refuseLinks(const QString& path);
/// What takes the place of a file or folder is made beside it, hidden, under the other's name, a mark of our own and a
/// random part: ".NAME.ovx-saving-XXXXXX", a name that none but this program gives. The one who makes it holds it
/// until it is done. What a save that was cut short left under such a name goes at the next save of the same file or
/// folder, once no process holds it; nothing else is ever taken for a leftover.
void removeLeftovers(const QString& path);
/// Makes a folder beside the given one, under a name of that kind, and holds it while the handle is open.
int makeStagingFolder(const QString& besides, QString* staging, int* handle);
/// Whether the handle is still the file or folder of that name.
bool isAtPath(int handle, const QString& path);
/// Whether the file open on the handle is also known by another name, perhaps in a folder that is not ours. Writing
/// it where it lies would change that file too, so it has to give way to a new one.
bool hasOtherNames(int handle);
/// Creates an empty file where there is none, or where there is one that has another name too.
int touchFile(const QString& path);

/// A folder's lock for one save, so that the saves of other processes in the folder wait for it to end, and a check
/// of what lies there still holds when the new files take their places. Where the system gives no lock, the save
/// goes without one.
class SaveLock {
public:
    SaveLock() = default;
    ~SaveLock();
    Q_DISABLE_COPY_MOVE(SaveLock)

    /// Fails with QOR_ERR_IN_USE when another process holds the lock for longer than any save takes.
    int take(const QString& folder);
    bool held() const { return mHandle >= 0; }

private:
    int mHandle = -1;
};

/// Why the device took no more bytes, asked right after the write that failed. Qt's files give no cause for a write
/// that a full disk cut short.
QString writeFailure(const QIODevice& device);

/// More than any file of a job, a report or the home folder holds.
constexpr qint64 largestFile = qint64(256) << 20;

/// Opens a file to read: a regular file, of no more than `limit` bytes. A symbolic link, a folder, a named pipe or a
/// device in its place is refused by name, and so is a larger file: reading it would never end, or take the memory.
/// Where asked, a missing file is QOR_ERR_NOT_FOUND, not logged.
int openToRead(const QString& path, QFile* file, qint64 limit = largestFile, bool missingIsNotFound = false);
/// Reads such a file whole.
int readFile(const QString& path, QByteArray* content, qint64 limit = largestFile, bool missingIsNotFound = false);
/// Reads a small file that anyone may have put there: never through a link, never anything but a regular file, and no
/// more than the limit. QOR_ERR_NOT_FOUND, not logged, when there is no such file.
int readSmallFile(const QString& path, qint64 limit, QByteArray* content);
/// Replaces the file in one step, so that it holds the old content or the new, whole. Makes missing folders.
int writeFile(const QString& path, const QByteArray& content);
/// The same for a content that `write` writes piece by piece, which fails by its status.
int writeFileBy(const QString& path, const std::function<int(QIODevice&)>& write);

} // namespace host
