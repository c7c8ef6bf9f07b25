#pragma once

#include <QByteArray>
#include <QString>

namespace host {

/// What a file or folder held when this process last read or wrote it, to tell whether another process has written
/// it since. The identity, size and time answer at once; where they differ, the content decides, so a folder put back
/// from a copy of the same files counts as unchanged. A path that is a link is taken for itself.
class DiskState {
public:
    /// Reads the whole content. Nothing there is a state too.
    static DiskState of(const QString& path);
    bool exists() const { return mExists; }
    /// Whether the path holds now what it held then.
    bool isCurrent(const QString& path) const;

private:
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    static bool stampOf(const QString& path, Stamp* stamp);
    static QByteArray contentHash(const QString& path);

    bool mExists = false;
    Stamp mStamp;
    QByteArray mContent; ///< a hash
};

} // namespace host
