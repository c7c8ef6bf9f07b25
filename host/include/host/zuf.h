#pragma once

// The host's report server.

#include <QString>

/// The folder in which all users keep the files that their reports share.
QString zuf__rep_get_share_dir();
