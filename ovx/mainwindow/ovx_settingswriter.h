#pragma once

#include <QSettings>

#include <memory>
#include <optional>

/// A settings file opened for writing.
///
/// Whatever is set goes to a copy in a folder of the writer's own beside the file, which the host clears away should
/// the process die meanwhile. When the writer ends, what the copy holds replaces the file in one step, but only once it
/// has been read back whole: Qt's own write does not notice that a full disk refused its
/// last bytes, and would leave the file short or empty. After a failure the file is as it was, and the log says why.
class SettingsWriter {
public:
    /// Null, logged, when no copy can be made.
    static std::unique_ptr<SettingsWriter> open(const QString& path, const QString& label);
    ~SettingsWriter();
    Q_DISABLE_COPY_MOVE(SettingsWriter)

    QSettings* get() const { return mSettings.get(); }
    /// Puts the copy in the file's place; true when it is there. Once only: later calls answer the first result.
    bool commit();

private:
    SettingsWriter(const QString& path, const QString& label);
    /// Empty when the copy is in place.
    QString replaceFile();

    QString copyPath() const { return mFolder + "/copy.ini"; }

    QString mPath;
    QString mLabel;
    /// Held while the handle is open.
    QString mFolder;
    int mFolderHandle = -1;
    std::unique_ptr<QSettings> mSettings;
    std::optional<bool> mCommitted;
};
