#pragma once

#include "tests/support/support.h"

#include <QDateTime>
#include <QDirIterator>
#include <QMap>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

/// The content of every file below a folder, by its path from there.
using Files = QMap<QString, QByteArray>;

inline Files filesBelow(const QString& folder)
{
    Files files;
    for (QDirIterator found(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); found.hasNext();) {
        const QString path = found.next();
        files.insert(QDir(folder).relativeFilePath(path), test::readFile(path));
    }
    return files;
}

/// The paths of the files that differ, or that only one of the two has.
inline QStringList differences(const Files& first, const Files& second)
{
    QStringList paths = first.keys() + second.keys();
    paths.removeDuplicates();
    paths.removeIf([&](const QString& path) {
        return first.contains(path) && second.contains(path) && first[path] == second[path];
    });
    return paths;
}

/// Leaves the folder with these files and no others.
inline void restoreFolder(const QString& folder, const Files& files)
{
    QDir(folder).removeRecursively();
    for (const auto& [path, content] : files.asKeyValueRange())
        test::writeFile(folder + '/' + path, content);
}

/// Acts as another process that saves in the folder would: only while no save holds the folder's lock. Answers
/// whether it acted.
inline bool actUnlessLocked(const QString& folder, const std::function<void()>& act)
{
    const int handle = open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool free = handle >= 0 && flock(handle, LOCK_EX | LOCK_NB) == 0;
    if (free)
        act();
    if (handle >= 0)
        close(handle);
    return free;
}

/// Written long ago, as the files of a job usually are, so that any write now gives them another time.
inline void ageFiles(const QString& folder)
{
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-30);
    for (QDirIterator found(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); found.hasNext();) {
        QFile file(found.next());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
}

/// Where it lies, as an editor may write it: the file keeps its identity and size.
inline void changeByteInPlace(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray first = file.read(1);
    ASSERT_EQ(first.size(), 1);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(QByteArray(1, char(first.at(0) ^ 1))), 1);
}
