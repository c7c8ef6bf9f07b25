#pragma once

#include "host/src/editor/editor.h"
#include "host/src/editor/sheet.h"

#include <QPainter>

namespace host {

/// Draws the parts of an editor's picture, each over the ones before. Only what is in view is drawn.
class BoardPainter {
public:
    BoardPainter(QPaintDevice* device, const Editor& editor, const Viewport& viewport);

    /// A picture for a BoardPainter to fill.
    static QImage newPicture(const QSize& size, double pixelRatio = 1);

    /// All that the canvas shows of the editor.
    void drawEverything();

    // The board: board_painter.cpp

    /// The ground, and the substrate inside the profile.
    void drawBoard();
    void drawLayer(int layer, double opacity);
    /// Draws a range of FeatureRef in one colour, whether their layers are displayed or not.
    template <class Refs>
    void drawFeatures(const Refs& refs, const QColor& colour, double opacity);

    // What is laid over it: board_marks.cpp

    /// Of results that fall on the same few pixels, the worst is drawn.
    void drawMarks(const std::vector<Mark>& marks, int diameter);
    void drawOutline(const Feature& feature, const QColor& colour);
    void drawCrosshair(const QPointF& point, const QColor& colour, double radius);
    void drawFilterArea();
    /// Shades the picture outside a rectangle of pixels.
    void drawFrame(const QRectF& pixels, const QColor& colour, int shade);

private:
    QPolygonF toPixels(const QPolygon& outline) const;
    void drawHoles(int layer);
    void drawComponents(int layer);
    void drawResult(const ShownResult& result);
    void drawRuler(const Ruler& ruler);
    void drawStretch(const QLineF& stretch, const QColor& colour);
    void drawLabel(const QPointF& pixel, const QString& text, const QColor& colour);

    // host/src/netlist/net_painting.cpp
    void drawNets();
    void drawNetLayer(const NetLayer& layer);
    void drawNetPoints(const NetHighlight& highlight, const QColor& colour);

    QPainter mPainter;
    const Editor& mEditor;
    const Viewport mViewport;
    const QRect mVisible;
};

/// The square of a canvas that a report picture takes.
QRect sharelistSquare(const QSize& canvas);

template <class Refs>
void BoardPainter::drawFeatures(const Refs& refs, const QColor& colour, double opacity)
{
    Sheet sheet(mPainter, mViewport, colour, opacity);
    for (const FeatureRef& ref : refs) {
        if (const Feature feature = mEditor.layers.shape(ref); mVisible.intersects(feature.bounds()))
            sheet.draw(feature);
    }
}

} // namespace host
