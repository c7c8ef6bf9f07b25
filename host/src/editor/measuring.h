#pragma once

#include "host/src/editor/selecting.h"

namespace host {

/// The pitch of Snap::Grid.
constexpr int snapGridPitch = 5 * QOR_PIXELS_PER_MIL;

/// Where a click lands under the editor's snap mode; where it was when there is nothing to snap to.
QPointF snapped(const Editor& editor, const Click& click);

/// Takes a click in one of the editor's measuring states, and says in a message what it found or wants next.
void measureAt(Editor& editor, const Click& click);

} // namespace host
