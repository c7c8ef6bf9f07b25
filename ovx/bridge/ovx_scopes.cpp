/*
 * Guards that act in their constructor and undo it in their destructor. Cursor guards rely on Qt's
 * stack of override cursors and so must end in reverse order, while flushing guards share one
 * counter and may overlap freely.
 */
#include "ovx/bridge/ovx_scopes.h"

#include "host/gui.h"

#include <QApplication>

namespace {

// Flushing is one switch for the whole process.
int flushingGuards = 0;

void enableFlushing(bool enable)
{
    gui__x_enable_flush_planes(enable);
    gui__x_enable_flushing(enable);
}

} // namespace

CursorScope::CursorScope(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(shape);
}

CursorScope::~CursorScope()
{
    QApplication::restoreOverrideCursor();
}

// The attribute is read before updates go off; read afterwards, it would make every guard look
// like an inner one.
PaintingOff::PaintingOff(QWidget& widget)
    : mWidget(widget.testAttribute(Qt::WA_ForceUpdatesDisabled) ? nullptr : &widget)
{
    widget.setUpdatesEnabled(false);
}

PaintingOff::~PaintingOff()
{
    if (mWidget)
        mWidget->setUpdatesEnabled(true);
}

FlushingOff::FlushingOff()
{
    if (flushingGuards++ == 0)
        enableFlushing(false);
}

FlushingOff::~FlushingOff()
{
    if (--flushingGuards > 0)
        return;
    enableFlushing(true);
    gui__x_flush_planes();
    gui__x_flush();
}
