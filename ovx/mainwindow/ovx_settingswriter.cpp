#include "ovx/mainwindow/ovx_settingswriter.h"

#include "host/qor.h"
#include "host/utility.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace {

constexpr ovx::Texts translated{"ovx_resview"};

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
    QFile copy;
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else if (const int status =
                   qor__fs_make_staging_folder(writer->mPath, &writer->mFolder, &writer->mFolderHandle)) {
        problem = QString::fromUtf8(InternalException(status).getMessage()).simplified();
    } else {
        copy.setFileName(writer->copyPath());
        problem = copy.open(QIODevice::WriteOnly) ? writeWhole(copy, file.readAll()) : copy.errorString();
    }
    if (!problem.isEmpty()) {
        writer->mCommitted = false; // nothing to put in place
        logUnwritten(label, path, problem);
        return nullptr;
    }
    copy.close();
    writer->mSettings = std::make_unique<QSettings>(writer->copyPath(), QSettings::IniFormat);
    return writer;
}

SettingsWriter::SettingsWriter(const QString& path, const QString& label)
    : mPath(QFileInfo(path).isSymLink() ? QFileInfo(path).canonicalFilePath() : path)
    , mLabel(label)
{
}

SettingsWriter::~SettingsWriter()
{
    commit();
    mSettings.reset();
    if (mFolderHandle >= 0) {
        QDir(mFolder).removeRecursively();
        ::close(mFolderHandle);
    }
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
    QFile written(copyPath());
    if (!written.open(QIODevice::ReadOnly))
        return written.errorString();
    const QByteArray content = written.readAll();
    // Read back under a name of its own, which Qt has not seen, so that what counts is what reached the disk.
    QFile readBack(mFolder + "/read-back.ini");
    if (!readBack.open(QIODevice::WriteOnly))
        return readBack.errorString();
    if (const QString problem = writeWhole(readBack, content); !problem.isEmpty())
        return problem;
    readBack.close();
    // Qt ends every line, so a copy cut short after its last value lacks at least the line end.
    if (!content.endsWith('\n') || !sameSettings(*mSettings, QSettings(readBack.fileName(), QSettings::IniFormat)))
        return "the disk did not take the copy whole";
    if (const int status = qor__fs_write_file(mPath, content))
        return QString::fromUtf8(InternalException(status).getMessage()).simplified();
    return {};
}
