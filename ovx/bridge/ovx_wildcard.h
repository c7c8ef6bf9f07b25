#pragma once

#include <QStringView>

namespace ovx {

/// Whether the whole text matches the pattern, letter case aside. "*" stands for any run of characters, "?" for one,
/// and "[a-c]" or "[^a-c]" for one of a set. A bracket that is not closed stands for itself, and every text matches
/// itself, so a name like "D[0]" can be used as its own pattern.
bool wildcardMatches(QStringView pattern, QStringView text);

} // namespace ovx
