#pragma once

#include "host/src/editor/editor.h"

#include <QWidget>

namespace host {

class BoardPainter;

/// A widget that shows an editor's board, and tells a click from the drag of a rectangle. In the area filter's mouse
/// state, the rectangle becomes the filter area. The pane is blank once the editor has gone or it was detached.
class BoardPane : public QWidget {
public:
    explicit BoardPane(Editor& editor);

    void detach();
    virtual Viewport viewport() const = 0;

protected:
    // These are only called while there is an editor.
    virtual void editorChanged() {}
    virtual void paintBoard() = 0;
    virtual void clicked(const QPointF& point, Qt::KeyboardModifiers modifiers) = 0;
    virtual void dragged(const QRectF& area, Qt::KeyboardModifiers modifiers) = 0;
    virtual bool takesRectangles() const { return true; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    /// The point of the board that stays in place when the wheel is turned over a pixel.
    virtual QPointF zoomCentre(const QPointF& pixel) const = 0;

    QPointer<Editor> mEditor;

private:
    bool isDragging() const;

    /// From where the left button went down to where the pointer is.
    std::optional<QLineF> mDrag;
};

} // namespace host
