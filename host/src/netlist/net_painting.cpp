// How a BoardPainter draws highlighted nets and net layers.

#include "host/gui.h"
#include "host/src/editor/board_painter.h"
#include "host/src/editor/geometry.h"

namespace host {

namespace {

const QColor pointRimColour(Qt::black);
const QColor pointCentreColour(Qt::white);
constexpr double smallestPoint = 9; // pixels

QColor colourOfSet(int set)
{
    int colour = 0;
    gui__x_plane2rrggbb(EDT_HIGHLIGHT_PLANES[set], &colour);
    return QColor::fromRgb(getRgb(colour));
}

// Works on its own copy. The margin is added on either side, so a margin of 2.5 makes the feature
// 5 wider and 5 higher.
Feature grown(Feature feature, double margin)
{
    feature.width += int(2 * margin);
    feature.height += int(2 * margin);
    return feature;
}

} // namespace

void BoardPainter::drawNets()
{
    // A shorted or broken net is a part of the other net, and would be hidden under it.
    const auto& highlights = mEditor.nets.highlights;
    // The set with more features is drawn first and the smaller one over it: with 3 features in
    // set 0 and 40 in set 1, the order is 1, 0. Sets of equal size keep the order 0, 1.
    std::array sets{0, 1};
    std::ranges::stable_sort(sets, std::greater(),
                             [&](int set) { return highlights[set].shapes.size() + highlights[set].points.size(); });

    for (const int set : sets) {
        if (highlights[set].shapes.empty())
            continue;
        Sheet sheet(mPainter, mViewport, colourOfSet(set), 0.9);
        // The scale is in pixels per board unit, so 3 pixels at a scale of 0.5 become 6 units.
        const double margin = highlights[set].margins[EDT_HIGHLIGHT_SHAPES] / mViewport.scale();
        for (const Feature& shape : highlights[set].shapes) {
            if (mVisible.intersects(shape.bounds()))
                sheet.draw(grown(shape, margin));
        }
    }
    for (const auto& [boardIndex, layer] : mEditor.nets.layers) {
        if (layer.displayed)
            drawNetLayer(layer);
    }
    // Points get a pass of their own at the end, so that neither the shapes of the other set nor a
    // net layer covers them.
    for (const int set : sets) {
        if (!highlights[set].points.empty())
            drawNetPoints(highlights[set], colourOfSet(set));
    }
}

void BoardPainter::drawNetLayer(const NetLayer& layer)
{
    const QColor colour = mEditor.layers.colour(layer.boardIndex);
    QColor pale = colour;
    pale.setAlpha(45);
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(pale);
    // The pale surface goes first, so that the features drawn afterwards stay visible on it.
    for (const QPolygon& outline : layer.surface)
        mPainter.drawPolygon(toPixels(outline));

    Sheet sheet(mPainter, mViewport, colour, layer.surface.isEmpty() ? 1 : 0.6);
    for (const Feature& feature : layer.features) {
        if (mVisible.intersects(feature.bounds()))
            sheet.draw(feature);
    }
}

/// Each point is a target in the middle of its pad, which can be told from the net's shapes at any zoom.
void BoardPainter::drawNetPoints(const NetHighlight& highlight, const QColor& colour)
{
    const double pixel = 1 / mViewport.scale();
    const auto drawDiscs = [&](const QColor& discColour, double share, double extraPixels) {
        Sheet sheet(mPainter, mViewport, discColour, 1);
        for (const Feature& point : highlight.points) {
            const QRect pad = point.bounds();
            if (!mVisible.intersects(pad))
                continue;
            // Three fifths of the pad's shorter side, but at least 9 pixels. A pad of 100 by 50
            // gets 30 units at scale 1; at scale 0.1 a pixel is 10 units, and the disc grows to
            // 90.
            const double diameter = std::max(0.6 * std::min(pad.width(), pad.height()), smallestPoint * pixel);
            const double margin = highlight.margins[EDT_HIGHLIGHT_POINTS] + extraPixels;
            sheet.draw(grown(pointAt(centreOf(point)), diameter * share / 2 + margin * pixel));
        }
    };
    // Each pass covers all the points before the next begins, so where targets overlap, no rim
    // hides a neighbour's centre.
    drawDiscs(pointRimColour, 1, 1.5);
    drawDiscs(colour, 1, 0);
    drawDiscs(pointCentreColour, 0.35, 0);
}

} // namespace host
