#pragma once

// The host's netlist compare names the features at fault only in the text of a result.

#include <QStringList>

namespace ovx {

/// The layers, then the feature numbers, of the second line of a short's text. Nothing for any other form than:
///
///     Shorted Features in Layer top: 12(f).
///     Shorted Features in Layer top: 12, 34.
///     Shorted Drills in Layer drill: 12, 34.
///     Shorted Features in Layers top(f)and drill(d): 12(f), 34(d).
QStringList parseShortedFeatures(const QString& text);

/// The layer and, if there is one, the feature number in "Broken Net GND in Layer top Feature [divided] 12."
QStringList parseBrokenFeature(const QString& text);

/// Features count from 1. Without a second layer, both lie on the first.
struct NamedFeatures {
    QString layer1;
    int index1 = -1;
    QString layer2;
    int index2 = -1;

    bool operator==(const NamedFeatures&) const = default;
};

/// None for a text that fits neither grammar.
NamedFeatures featuresNamedIn(const QString& text);

} // namespace ovx
