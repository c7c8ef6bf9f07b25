#include "ovx/data/ovx_aafile.h"

#include "host/qor.h"
#include "ovx/data/ovx_aaman.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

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

/// The copies of a save that was killed before they took their places: QSaveFile names each copy behind the file it
/// replaces, once the copy is whole.
void removeLeftCopies(const QString& path)
{
    const QFileInfo file(path);
    static const QRegularExpression copySuffix(R"(^(\.bak)?\.[A-Za-z0-9]{6}$)");
    for (const QString& name : file.dir().entryList({file.fileName() + ".*"}, QDir::Files | QDir::Hidden)) {
        if (copySuffix.match(QStringView(name).sliced(file.fileName().size())).hasMatch())
            QFile::remove(file.dir().filePath(name));
    }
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
    removeLeftCopies(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sealed) != sealed.size() || !file.flush())
        return AaManager::reportError(file.errorString());
    return backUp(path) && (file.commit() || AaManager::reportError(file.errorString()));
}

} // namespace aafile
