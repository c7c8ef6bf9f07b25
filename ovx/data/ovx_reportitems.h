#pragma once

// What the items of a step's report are called.

#include "host/edt.h"
#include "host/vwr.h"

#include <optional>

namespace report {

inline const QString levelTag = QStringLiteral("Level");
inline const QString measurementTag = QStringLiteral("Measurement");
/// The key attribute of both.
inline const QString name = QStringLiteral("name");
/// What a level stands for. It is also the column in which the level's name is shown.
inline const QString type = QStringLiteral("type");

RepItemData levelData(const QString& levelName, const QString& levelType);

/// A result's item is named after the six numbers of its key.
QString measurementName(const meas_index_struc& key);
RepItemData measurementData(const meas_index_struc& key);
/// Nothing for an item with a name of another form.
std::optional<meas_index_struc> measurementKey(const RepItem& item);

} // namespace report
