#pragma once

// Finding and selecting features and components on the displayed layers.

#include "host/src/editor/editor.h"

#include <functional>

namespace host {

/// A place on the board, and how far from it a thing may lie and still be meant.
struct Click {
    QPointF point;
    double reach = 0;
};

using FeatureTest = std::function<bool(FeatureRef)>;

/// What lies within reach on the layers, the nearest first. Of equally near things, one on an earlier layer comes
/// first, and then the smaller.
QList<FeatureRef> featuresNear(const Editor& editor, const QList<int>& layers, const Click& click);
/// The displayed layers: the work layer first and, since they cover their own pads, the components last.
QList<int> pickingOrder(const Editor& editor);
/// What the click means, among the displayed things that pass the test.
std::optional<FeatureRef> pick(const Editor& editor, const Click& click, const FeatureTest& test);

/// The padstack, or the reference designator of a component.
QString nameOf(const Editor& editor, FeatureRef ref);

/// Selects as the editor's mouse state says, within its feature filter.
void selectAt(Editor& editor, const Click& click, bool add);
void selectInside(Editor& editor, const QRect& area, bool add);
/// Selects all that passes the feature filter.
void selectAll(Editor& editor);

} // namespace host
