#include "ovx/data/ovx_aafile.h"

#include "host/qor.h"
#include "host/utility.h"
#include "ovx/data/ovx_aaman.h"

#include <QFile>
#include <QFileInfo>

namespace aafile {

namespace {

bool decodeFile(const QByteArray& sealed, QByteArray* xml)
{
    if (sealed.isEmpty())
        return AaManager::reportError("Empty assessment area file.");
    QByteArray decrypted;
    if (const int status = qor__crypt_decrypt_buffer(sealed, &decrypted))
        return AaManager::reportError(QString("Decryption error %1.").arg(status));

    bool compressed = false;
    qint64 plainLength = 0;
    int status = qor__compress_test_buffer(decrypted, &compressed, &plainLength);
    if (status == 0 && compressed)
        status = qor__compress_gunzip_buffer(decrypted, plainLength, xml);
    else if (status == 0)
        *xml = decrypted;
    return status == 0 || AaManager::reportError(QString("Illegal header of compressed buffer. Error %1.").arg(status));
}

bool encodeFile(const QString& path, const QByteArray& xml, QByteArray* sealed)
{
    QByteArray packed;
    if (const int status = qor__compress_gzip_buffer(xml, &packed)) {
        AaManager::reportError(QString("File %1 compression failed. Error %2.").arg(path, QString::number(status)));
        packed = xml; // readers take plain text too
    }
    const int status = qor__crypt_encrypt_buffer(packed, sealed);
    return status == 0
        || AaManager::reportError(QString("File %1 encryption failed. Error %2.").arg(path, QString::number(status)));
}

/// The copy replaces the former backup in one step, so that a backup is there at every moment of a save.
bool backUp(const QString& path)
{
    if (!QFile::exists(path))
        return true;
    const QString backup = path + ".bak";
    if (QFileInfo::exists(backup) && !QFileInfo(backup).isFile())
        return AaManager::reportError(
            QString("Backup file %1 is not a regular file and was left as it is.").arg(backup));
    return qor__fs_copy_file(path, backup) == 0
        || AaManager::reportError(QString("File %1 cannot be renamed to %2.").arg(path, backup));
}

/// Far more than the definitions of every area take.
constexpr qint64 largestFile = 64 << 20;

} // namespace

bool read(const QString& path, QByteArray* xml)
{
    if (path.isEmpty())
        return AaManager::reportError("No file name specified"); // QFile would print a warning of its own
    QByteArray sealed;
    if (const int status = qor__fs_read_small(path, largestFile, &sealed))
        return AaManager::reportError(QString("The assessment areas cannot be read: status %1.").arg(status));
    return decodeFile(sealed, xml);
}

bool write(const QString& path, const QByteArray& xml)
{
    QByteArray sealed;
    if (!encodeFile(path, xml, &sealed))
        return false;
    // The backup is made once the new content is on disk, just before it takes the file's place, so that a save that
    // fails before then leaves both as they were.
    bool backedUp = true;
    const int status = qor__fs_write_file_by(path, [&](QIODevice& file) {
        auto* onDisk = qobject_cast<QFileDevice*>(&file);
        if (file.write(sealed) != sealed.size() || (onDisk && !onDisk->flush()))
            return int(QOR_ERR_WRITE);
        backedUp = backUp(path);
        return backedUp ? 0 : int(QOR_ERR_WRITE);
    });
    if (status == 0)
        return true;
    return backedUp && AaManager::reportError(InternalException(status).getMessage()); // else told already
}

} // namespace aafile
