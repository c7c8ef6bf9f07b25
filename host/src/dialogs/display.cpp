// Display colours and flushing.

#include "host/gui.h"
#include "host/qor.h"
#include "host/src/dialogs/pages.h"
#include "host/src/lowlevel/failure.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <utility>

namespace {

// A host colour number is the colour's RGB value.
constexpr std::array planeColours{0xe8833a, 0x4c8dff, 0x58c470, 0xe3cf4a, 0xb784f0,
                                  0x2fe0e8, 0xf0607a, 0xf2f2ec, 0xff5ce1};

bool flushingPlanes = true;
bool flushing = true;
// A pointer here turns null when its widget is destroyed, so a later flush can skip it.
QList<QPointer<QWidget>> awaitingFlush;

} // namespace

bool host::isFlushing()
{
    return flushingPlanes && flushing;
}

void host::updateWhenFlushing(QWidget* widget)
{
    // A widget waits at most once, however many repaints are asked for while flushing is off.
    if (isFlushing())
        widget->update();
    else if (!awaitingFlush.contains(widget))
        awaitingFlush.append(widget);
}

unsigned int getRgb(int colour)
{
    return colour & RGB_MASK;
}

int gui__x_plane2rrggbb(int plane, int* colour)
{
    HOST_SEAM();
    if (plane < 0 || plane >= std::ssize(planeColours))
        return host::fail(QOR_ERR_ARGUMENT, QString("There is no display plane %1.").arg(plane));
    *colour = planeColours[plane];
    return 0;
}

void gui__x_enable_flush_planes(bool enable)
{
    // Switching this on repaints nothing by itself; widgets already waiting stay in the list until
    // the next flush.
    flushingPlanes = enable;
}

void gui__x_enable_flushing(bool enable)
{
    flushing = enable;
}

void gui__x_flush_planes()
{
    // All planes of a board are drawn into one widget.
    gui__x_flush();
}

void gui__x_flush()
{
    // The list is emptied before the loop, so requests made from then on start a new one. A flush
    // works even while flushing is switched off.
    for (QWidget* widget : std::exchange(awaitingFlush, {})) {
        if (widget)
            widget->update();
    }
}
