#pragma once

// The area file on disk: XML text, compressed and then encrypted by the host. Failures are logged.

#include <QByteArray>
#include <QString>

namespace aafile {

bool read(const QString& path, QByteArray* xml);
/// Replaces the file in one step, after copying what it held to "<path>.bak".
bool write(const QString& path, const QByteArray& xml);

} // namespace aafile
