#pragma once

// What the other concerns of the host need to know of an editor.

#include <QRect>

namespace host {

struct Step;

/// The step of an editor; a status for a number without editor.
int editorStep(int edtNum, Step** step);
/// The part of the board that the editor shows.
QRect visibleArea(int edtNum);
/// Closes every editor, and with it the module's window on its step. To be called before a job goes.
void closeAllEditors();

} // namespace host
