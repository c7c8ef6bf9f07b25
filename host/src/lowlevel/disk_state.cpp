#include "host/src/lowlevel/disk_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace host {

DiskState DiskState::of(const QString& path)
{
    DiskState state;
    state.mExists = stampOf(path, &state.mStamp);
    if (state.mExists)
        state.mContent = contentHash(path);
    return state;
}

bool DiskState::isCurrent(const QString& path) const
{
    Stamp now;
    const bool exists = stampOf(path, &now);
    if (exists != mExists || !exists)
        return exists == mExists;
    return now == mStamp || contentHash(path) == mContent;
}

bool DiskState::stampOf(const QString& path, Stamp* stamp)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path), &info) != 0)
        return false;
    *stamp = {.device = info.st_dev,
              .inode = info.st_ino,
              .size = info.st_size,
              .modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    return true;
}

/// Of a folder, the names and contents of the files below it, in the order of their names.
QByteArray DiskState::contentHash(const QString& path)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&](const QString& file, const QString& name) {
        QFile content(file);
        hash.addData(name.toUtf8() + '\0' + QByteArray::number(QFileInfo(file).size()) + '\0');
        if (content.open(QIODevice::ReadOnly))
            hash.addData(&content);
    };
    if (!QFileInfo(path).isDir()) {
        add(path, {});
        return hash.result();
    }
    QStringList files;
    for (QDirIterator found(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); found.hasNext();)
        files << QDir(path).relativeFilePath(found.next());
    files.sort();
    for (const QString& file : std::as_const(files))
        add(path + '/' + file, file);
    return hash.result();
}

} // namespace host
