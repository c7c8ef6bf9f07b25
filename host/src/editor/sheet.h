#pragma once

#include "host/src/editor/viewport.h"
#include "host/src/job/board.h"

#include <QImage>
#include <QPainter>

namespace host {

/// A transparent sheet on which features are drawn in one colour. It is laid over the picture as a whole, so that
/// features that overlap look like one piece of copper.
///
/// Features of a few pixels are not drawn as shapes: they tint the pixels that they cover, which is some fifty times
/// faster and keeps a view of a million features smooth.
class Sheet {
public:
    /// The sheet is laid over the target's picture when it ends.
    Sheet(QPainter& target, const Viewport& viewport, const QColor& colour, double opacity);
    ~Sheet();
    Q_DISABLE_COPY_MOVE(Sheet)

    void draw(const Feature& feature);

private:
    void drawLine(const QLineF& line, double width);
    void tint(const QPointF& centre, double width, double height, double strength);

    QPainter& mTarget;
    Viewport mViewport; ///< in device pixels
    QColor mColour;
    double mOpacity;
    std::array<QRgb, 256> mShades; ///< the colour by alpha, premultiplied
    QImage mImage;
    QRgb* mPixels = nullptr;
    QPainter mPainter;
};

} // namespace host
