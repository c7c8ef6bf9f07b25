#pragma once

#include <QString>

namespace host {

/// Holds all that the host writes outside a job: OVX_HOME, or "ovexium" in the user's data folder.
QString homeFolder();
/// A folder below the home folder, made on first use.
QString homeSubFolder(const QString& name);
QString logPath();
/// A setting of the home folder's host.cfg or else the installation's; null when neither has it.
QString setting(const QString& key);
/// Reads the translation catalogue again, after it or its setting has changed.
void reloadCatalogue();

} // namespace host
