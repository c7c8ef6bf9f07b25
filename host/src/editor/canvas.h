#pragma once

#include "host/src/editor/board_pane.h"

#include <QImage>

namespace host {

/// The large picture of the board. The left button does what the mouse state says; the others move the board.
class Canvas : public BoardPane {
public:
    explicit Canvas(Editor& editor);

    Viewport viewport() const override;

protected:
    void editorChanged() override;
    void paintBoard() override;
    void clicked(const QPointF& point, Qt::KeyboardModifiers modifiers) override;
    void dragged(const QRectF& area, Qt::KeyboardModifiers modifiers) override;
    bool takesRectangles() const override;
    QPointF zoomCentre(const QPointF& pixel) const override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage mPicture;  ///< null when out of date
    QPointF mGrabbed; ///< the point of the board that follows the pointer while the board is moved
};

} // namespace host
