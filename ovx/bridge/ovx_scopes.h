#pragma once

// Guards for what must be undone on every way out of a block.

#include <QCursor>
#include <QPointer>
#include <QWidget>

/// Overrides the application's cursor.
class CursorScope {
public:
    explicit CursorScope(Qt::CursorShape shape);
    ~CursorScope();
    Q_DISABLE_COPY_MOVE(CursorScope)
};

struct WaitCursor : CursorScope {
    WaitCursor()
        : CursorScope(Qt::WaitCursor)
    {
    }
};

/// For a box that may open under a wait cursor.
struct ArrowCursor : CursorScope {
    ArrowCursor()
        : CursorScope(Qt::ArrowCursor)
    {
    }
};

/// Keeps a widget from painting; it repaints once when the outermost guard ends.
class PaintingOff {
public:
    explicit PaintingOff(QWidget& widget);
    ~PaintingOff();
    Q_DISABLE_COPY_MOVE(PaintingOff)

private:
    QPointer<QWidget> mWidget; ///< null in an inner guard
};

/// Suspends the host's display flushing; the board is redrawn once when the outermost guard ends.
class FlushingOff {
public:
    FlushingOff();
    ~FlushingOff();
    Q_DISABLE_COPY_MOVE(FlushingOff)
};
