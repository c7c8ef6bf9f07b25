#include "ovx/mainwindow/ovx_settingswriter.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_text.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr ovx::Texts translated{"ovx_resview"};

/// Beside the file, so that it can take the file's place by a rename.
QString copyTemplate(const QString& path)
{
    const QFileInfo file(path);
    return file.path() + "/." + file.fileName() + ".XXXXXX";
}

/// Empty when the whole content is on disk.
QString writeWhole(QFileDevice& file, const QByteArray& content)
{
    // The flush is needed: a close does not tell of buffered bytes that were refused.
    if (file.write(content) != content.size() || !file.flush())
        return file.errorString();
    return {};
}

/// The same for a value that was set and one that was read back, whose types may differ.
QString comparable(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return "bytes:" + value.toByteArray().toBase64();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join('\n');
    return value.toString();
}

void logUnwritten(const QString& label, const QString& path, const QString& problem)
{
    ovx::log("WARNING",
             translated(3338, "%1 file '%2' cannot be written: %3\nIt is left as it was.").arg(label, path, problem));
}

bool sameSettings(const QSettings& set, const QSettings& read)
{
    const QStringList keys = set.allKeys();
    return read.status() == QSettings::NoError && read.allKeys().size() == keys.size()
        && std::ranges::all_of(
               keys, [&](const QString& key) { return comparable(set.value(key)) == comparable(read.value(key)); });
}

} // namespace

std::unique_ptr<SettingsWriter> SettingsWriter::open(const QString& path, const QString& label)
{
    std::unique_ptr<SettingsWriter> writer(new SettingsWriter(path, label));
    QFile file(path);
    QString problem;
    if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    else if (!writer->mCopy.open())
        problem = writer->mCopy.errorString();
    else
        problem = writeWhole(writer->mCopy, file.readAll());
    if (!problem.isEmpty()) {
        writer->mCommitted = false; // nothing to put in place
        logUnwritten(label, path, problem);
        return nullptr;
    }
    writer->mCopy.close();
    writer->mSettings = std::make_unique<QSettings>(writer->mCopy.fileName(), QSettings::IniFormat);
    return writer;
}

SettingsWriter::SettingsWriter(const QString& path, const QString& label)
    : mPath(QFileInfo(path).isSymLink() ? QFileInfo(path).canonicalFilePath() : path)
    , mLabel(label)
    , mCopy(copyTemplate(mPath))
{
}

SettingsWriter::~SettingsWriter()
{
    commit();
}

bool SettingsWriter::commit()
{
    if (!mCommitted) {
        const QString problem = replaceFile();
        if (!problem.isEmpty())
            logUnwritten(mLabel, mPath, problem);
        mCommitted = problem.isEmpty();
    }
    return *mCommitted;
}

QString SettingsWriter::replaceFile()
{
    mSettings->sync();
    if (mSettings->status() != QSettings::NoError)
        return "the copy cannot be written";
    QFile written(mCopy.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return written.errorString();

    // Read back under a name of its own, which Qt has not seen, so that what counts is what reached the disk.
    QTemporaryFile whole(copyTemplate(mPath));
    if (!whole.open())
        return whole.errorString();
    const QByteArray content = written.readAll();
    if (const QString problem = writeWhole(whole, content); !problem.isEmpty())
        return problem;
    // On disk before it takes the file's place, or a crash of the machine may leave the file empty.
    if (fsync(whole.handle()) != 0)
        return qt_error_string(errno);
    whole.close();
    // Qt ends every line, so a file cut short after its last value lacks at least the line end.
    if (!content.endsWith('\n') || !sameSettings(*mSettings, QSettings(whole.fileName(), QSettings::IniFormat)))
        return "the disk did not take the copy whole";

    whole.setPermissions(QFile::permissions(mPath));
    if (std::rename(QFile::encodeName(whole.fileName()), QFile::encodeName(mPath)) != 0)
        return qt_error_string(errno);
    whole.setAutoRemove(false);
    return {};
}
