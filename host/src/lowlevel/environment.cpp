/*
 * Finds the folders and settings that the host works with. A setting is looked up in the home
 * folder's host.cfg and then in the installation's, and the files are read at each call, so an
 * edit counts from the next one. OVX_HOME and OVX_INSTALLATION replace the usual folders unless
 * they are empty. qor__pendry_get_dir builds on the other functions to turn a location and a file
 * name into a path.
 */
#include "host/src/lowlevel/environment.h"

#include "host/qor.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/zuf.h"

#include <QDir>
#include <QStandardPaths>

#include <dlfcn.h>

namespace host {

namespace {

/// A host.cfg is a few lines long.
constexpr qint64 settingsLimit = 1 << 20;

/// The value of the file's last line for the key.
QString settingIn(const QString& folder, const QString& key)
{
    QString value;
    QFile file;
    // A file that is absent or cannot be opened answers null, like a missing key, so the search
    // goes on to the installation.
    if (!QFileInfo::exists(folder + "/host.cfg") || openToRead(folder + "/host.cfg", &file, settingsLimit) != 0)
        return value;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // The first "=" divides the line; later ones belong to the value. Starting from "" keeps
        // an empty value from being null, so "design_center=" in the home folder hides the
        // installation's setting.
        if (equals > 0 && line.first(equals).trimmed() == key)
            value = QString("").append(line.sliced(equals + 1).trimmed());
    }
    return value;
}

QString installationBesideLibrary()
{
    // dladdr tells which library holds the given function. With links resolved, /opt/a/lib/libx.so
    // leads to /opt/a/share/ovexium.
    Dl_info library{};
    dladdr(reinterpret_cast<void*>(&qor__pendry_get_epath), &library);
    const QString folder = QFileInfo(QFileInfo(library.dli_fname).canonicalFilePath()).path();
    return QDir::cleanPath(folder + "/../share/ovexium");
}

// Found while the library is loaded, because its name may be relative to the working folder of that moment.
const QString ownInstallation = installationBesideLibrary();

} // namespace

QString homeFolder()
{
    const QString chosen = qEnvironmentVariable("OVX_HOME");
    // A relative path counts from the working folder at the time of the call.
    if (!chosen.isEmpty())
        return QDir(chosen).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ovexium";
}

QString homeSubFolder(const QString& name)
{
    const QString folder = homeFolder() + '/' + name;
    QDir().mkpath(folder); // whoever writes there reports a failure
    return folder;
}

QString logPath()
{
    return homeSubFolder("log") + "/ovexium.log";
}

QString setting(const QString& key)
{
    const QString own = settingIn(homeFolder(), key);
    return own.isNull() ? settingIn(qor__pendry_get_epath(), key) : own;
}

} // namespace host

int qor__cfg_get(const char* key, int* value)
{
    HOST_SEAM();
    bool isNumber = false;
    // A missing setting is null, which is no number either, so it fails the same way and leaves
    // value untouched.
    const int number = host::setting(key).toInt(&isNumber);
    if (!isNumber)
        return host::fail(QOR_ERR_CONFIG, QString("The setting %1 must be a whole number.").arg(key));
    *value = number;
    return 0;
}

// A file that is not there is no failure: the status is 0, path is set and exists is false.
// Clearing exists ahead of the seam leaves it false on every early return as well.
int qor__pendry_get_dir(int location, const QString& fileName, QString* path, bool* exists)
{
    *exists = false;
    HOST_SEAM();
    switch (location) {
    case QOR_LOCATION_BUILT_IN:
        *path = qor__pendry_get_epath() + "/builtin";
        break;
    case QOR_LOCATION_SYSTEM:
        *path = qor__pendry_get_sys();
        break;
    case QOR_LOCATION_USER:
        *path = host::homeSubFolder("user");
        break;
    case QOR_LOCATION_DESIGN_CENTER: {
        QString name;
        HOST_TRY(qor__pendry_get_current_dc(&name));
        if (name.isEmpty())
            return QOR_ERR_NO_DESIGN_CENTER; // an everyday answer, not worth a log line
        HOST_TRY(qor__pendry_get_dc_path(name, path));
        break;
    }
    default:
        return host::fail(QOR_ERR_ARGUMENT, QString("There is no location %1.").arg(location));
    }
    if (!fileName.isEmpty())
        *path += '/' + fileName;
    *exists = QFileInfo::exists(*path);
    return 0;
}

QString qor__pendry_get_epath()
{
    const QString chosen = qEnvironmentVariable("OVX_INSTALLATION");
    return chosen.isEmpty() ? host::ownInstallation : chosen;
}

QString qor__pendry_get_sys()
{
    return host::homeSubFolder("system");
}

int qor__pendry_get_current_dc(QString* name)
{
    HOST_SEAM();
    *name = host::setting("design_center");
    return 0;
}

int qor__pendry_get_dc_path(const QString& name, QString* path)
{
    HOST_SEAM();
    // Keeps the folder directly below design_centers: "..", "a/b" and names with a leading dot are
    // refused.
    if (name.isEmpty() || name.startsWith('.') || name.contains('/'))
        return host::fail(QOR_ERR_CONFIG, QString("\"%1\" cannot be the name of a design center.").arg(name));
    *path = host::homeSubFolder("design_centers/" + name);
    return 0;
}

QString zuf__rep_get_share_dir()
{
    return host::homeSubFolder("share");
}
