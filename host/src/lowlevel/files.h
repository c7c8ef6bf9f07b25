#pragma once

#include <QByteArray>
#include <QString>

namespace host {

int readFile(const QString& path, QByteArray* content);
/// Replaces the file in one step, so that it holds the old content or the new, whole. Makes missing folders.
int writeFile(const QString& path, const QByteArray& content);

} // namespace host
