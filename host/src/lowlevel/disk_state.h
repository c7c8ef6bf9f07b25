#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

struct stat;

namespace host {

/// What a file or folder held when this process last read or wrote it, to tell whether another process has written
/// it since. The stamps of its files (identity, size and time) answer at once; where they differ, the content
/// decides, so a folder put back from a copy of the same files counts as unchanged. Of a folder, every file below it
/// counts, however deep. A path that is a link is taken for itself.
class DiskState {
public:
    /// Reads the whole content. Nothing there is a state too.
    static DiskState of(const QString& path);
    /// Of the file at the path as `pass` reads or writes it through readFile or writeFile: the stamp comes from the
    /// open file and the fingerprint from the bytes on their way, so nothing is read a second time. Where no bytes of
    /// that path pass, the state is the path's as it is after `pass`. Answers the status of `pass`.
    static int takeWhile(const QString& path, DiskState* state, const std::function<int()>& pass);

    bool exists() const { return mExists; }
    /// Whether the path holds now what it held then.
    bool isCurrent(const QString& path) const;

    /// Whether bytes that pass to or from the path are to be noted; only then is their fingerprint worth taking.
    static bool isWatched(const QString& path);
    /// For the file functions: the file open as `opened` holds `content`.
    static void notePassing(const QString& path, const struct stat& opened, QByteArrayView content);

private:
    struct Stamp {
        QString name; ///< below the folder; empty for a file
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Fingerprint {
        quint64 low = 0;
        quint64 high = 0;
        bool operator==(const Fingerprint&) const = default;
    };

    static Stamp stampOf(const QString& name, const struct stat& info);
    /// False when nothing is at the path.
    static bool stampsOf(const QString& path, QList<Stamp>* stamps);
    static Fingerprint contentFingerprint(const QString& path, const QList<Stamp>& stamps);

    bool mExists = false;
    QList<Stamp> mStamps; ///< in the order of their names
    Fingerprint mContent;
};

} // namespace host
