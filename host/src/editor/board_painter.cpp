/*
 * Paints one picture of an editor's board onto a paint device, from the ground upwards.
 * drawEverything sets the order, and what is drawn later covers what came before. The visible
 * rectangle is turned into board units once, at construction, and the layer indexes are asked only
 * for what meets it. Plain features go through a Sheet with one colour and one opacity, while
 * substrate, component boxes and labels use the painter directly. Several thresholds in screen
 * pixels decide how much detail a shape gets at the present zoom.
 */
#include "host/src/editor/board_painter.h"

#include "host/src/editor/geometry.h"

namespace host {

namespace {

const QColor groundColour(0x11151a);
const QColor substrateColour(0x143a2e);
const QColor profileColour(0x7fb89c);
const QColor selectionColour(0xffffff);

constexpr double workLayerOpacity = 0.88;
constexpr double layerOpacity = 0.58;

// In pixels
constexpr double smallestOutlinedBoard = 60;
constexpr double smallestOpenHole = 3;
constexpr double smallestOutlinedComponent = 6;
constexpr int smallestLabel = 8;
constexpr int largestLabel = 22;

// The label's value is the index into the table, so the table must keep the order of the enum,
// with the empty text at 0. A new label needs its entry here, or the read goes past the end.
QString labelOf(const Component& component, ComponentLook::Label label)
{
    const QString texts[] = {{}, component.refdes, component.package, component.partNumber};
    return texts[label];
}

/// Writes along the longer side of the box, if the text fits at a size that can be read.
void drawFittedText(QPainter& painter, const QRectF& box, const QString& text)
{
    constexpr double letterWidth = 0.72; // in letter heights
    // A box has to be clearly taller than wide before its text is turned: 10 by 12 is still
    // written across, 10 by 14 upwards.
    const bool upright = box.height() > 1.3 * box.width();
    const QSizeF room = upright ? box.size().transposed() : box.size();
    // The smallest of three limits wins, and one letter is added to the length as a margin. "R12"
    // in a box of 60 by 20 gets min(14, 60 / (0.72 * 4) = 20.8, 22), which is 14 pixels. The added
    // letter also keeps the divisor above zero for an empty text.
    const int size = int(
        std::min({room.height() * 0.7, room.width() / (letterWidth * double(text.size() + 1)), double(largestLabel)}));
    // Returning before save() means that there is nothing to restore.
    if (text.isEmpty() || size < smallestLabel)
        return;

    painter.save();
    QFont font = painter.font();
    font.setPixelSize(size);
    font.setBold(true);
    painter.setFont(font);
    // With the origin in the middle of the box, the rotation turns the text about its own centre,
    // and both rectangles below can be given around zero.
    painter.translate(box.center());
    painter.rotate(upright ? -90 : 0);
    // The text is written twice, first in the ground's colour and one pixel off, so that it stands
    // out from what lies beneath. The caller's pen is kept for the second pass and decides the
    // colour of the text.
    const QPen pen = painter.pen();
    painter.setPen(groundColour);
    painter.drawText(rectAround({1, 1}, room), Qt::AlignCenter, text);
    painter.setPen(pen);
    painter.drawText(rectAround({0, 0}, room), Qt::AlignCenter, text);
    painter.restore();
}

} // namespace

BoardPainter::BoardPainter(QPaintDevice* device, const Editor& editor, const Viewport& viewport)
    : mPainter(device)
    , mEditor(editor)
    , mViewport(viewport)
    , mVisible(toUnits(viewport.visible()))
{
    mPainter.setRenderHint(QPainter::Antialiasing);
}

QImage BoardPainter::newPicture(const QSize& size, double pixelRatio)
{
    // A QImage without any pixels is null and can't be painted on, hence at least 1 by 1. A size
    // of 400 by 300 at ratio 2 has 800 by 600 pixels, which a painter still addresses as 400 by
    // 300. The pixels start uninitialized, so the ground must be filled first.
    QImage picture(size.expandedTo({1, 1}) * pixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}

void BoardPainter::drawEverything()
{
    drawBoard();
    // In the opaque mode all layers cover fully. Otherwise the work layer gets 0.88 and the others
    // 0.58, so that lower layers show through.
    for (int layer : mEditor.layers.drawingOrder())
        drawLayer(layer, mEditor.opaque ? 1 : layer == mEditor.layers.work ? workLayerOpacity : layerOpacity);
    drawNets();
    // The selection comes after the layers and nets, or they would cover it.
    drawFeatures(mEditor.selection, selectionColour, 0.72);
    drawFilterArea();
    if (mEditor.drawsMarks) {
        // The marks of all results come first, so that the one being shown lies on top of them.
        drawMarks(mEditor.allResults, /*diameter=*/11);
        if (mEditor.result)
            drawResult(*mEditor.result);
    }
    drawRuler(mEditor.ruler);
    // Outside the square, as the report's picture is taken while the frame is shown.
    if (mEditor.drawsSharelistSquare)
        drawFrame(sharelistSquare(mViewport.size()).adjusted(-3, -3, 3, 3), Qt::white, /*shade=*/130);
}

void BoardPainter::drawBoard()
{
    const QRect picture({}, mViewport.size());
    mPainter.fillRect(picture, groundColour);
    mPainter.setBrush(substrateColour);
    for (const QPolygon& outline : mEditor.step.profile) {
        const QRect bounds = outline.boundingRect();
        if (!mVisible.intersects(bounds))
            continue;
        // At 0.001 pixels per unit, a board 50000 units wide takes 50 pixels and is filled without
        // an outline.
        const bool outlined = bounds.width() * mViewport.scale() >= smallestOutlinedBoard;
        mPainter.setPen(outlined ? QPen(profileColour, 1) : QPen(Qt::NoPen));
        mPainter.drawPolygon(toPixels(outline));
    }
}

QPolygonF BoardPainter::toPixels(const QPolygon& outline) const
{
    QPolygonF pixels;
    for (const QPoint& corner : outline)
        pixels.append(mViewport.toPixel(corner));
    return pixels;
}

void BoardPainter::drawLayer(int layer, double opacity)
{
    const EditorLayers& layers = mEditor.layers;
    // Components ignore the opacity that was passed, and are never given holes.
    if (layers.showsComponents(layer))
        return drawComponents(layer);
    {
        // The block destroys this sheet before drawHoles opens another one on the same painter.
        Sheet sheet(mPainter, mViewport, layers.colour(layer), opacity);
        const std::vector<Feature>& features = layers[layer].features;
        layers.index(layer).forEachIn(mVisible, [&](int index) { sheet.draw(features[index]); });
    }
    if (layers[layer].kind == LAYER_TYPE_DRILL)
        drawHoles(layer);
}

/// Leaves a rim of the layer's colour.
void BoardPainter::drawHoles(int layer)
{
    Sheet sheet(mPainter, mViewport, groundColour, 1);
    // The size of one screen pixel in board units: at a scale of 0.01 it is 100.
    const double pixel = 1 / mViewport.scale();
    mEditor.layers.index(layer).forEachIn(mVisible, [&](int index) {
        // A copy, as the width is changed below and the layer's own feature must stay as it is.
        Feature hole = mEditor.layers[layer].features[index];
        if (hole.width < smallestOpenHole * pixel)
            return;
        // The rim takes 3 pixels off the width, but no more than a fifth of it. With 100 units to
        // the pixel, a hole of 1000 shrinks by 200 and one of 3000 by 300.
        hole.width -= int(std::min(3 * pixel, hole.width / 5.0));
        sheet.draw(hole);
    });
}

void BoardPainter::drawComponents(int layer)
{
    const EditorLayers& layers = mEditor.layers;
    const QColor colour = layers.colour(layer);
    QColor fill = colour.darker(400);
    // An unfilled component still has a brush, but one that is fully transparent.
    fill.setAlpha(layers.componentLook.filled ? 90 : 0);
    // Two pixels wider than the picture, so that the edge where a large box is cut falls outside
    // and isn't seen as a side of the component.
    const QRectF picture = QRectF({}, mViewport.size()).adjusted(-2, -2, 2, 2);

    Sheet specks(mPainter, mViewport, colour, 0.35);
    // Without antialiasing the box edges fall on whole pixels. It is switched on again at the end,
    // since the constructor sets it for everything else.
    mPainter.setRenderHint(QPainter::Antialiasing, false);
    mPainter.setPen(QPen(colour, 0));
    mPainter.setBrush(fill);
    layers.index(layer).forEachIn(mVisible, [&](int index) {
        // The index counts features of the layer and also entries of the step's components, so
        // both must have the same order.
        const Feature body = layers.shape({layer, index});
        if (std::max(body.width, body.height) * mViewport.scale() < smallestOutlinedComponent)
            return specks.draw(body);
        // Cut to the picture, which also keeps the label of a large component in view.
        const QRectF box = mViewport.toPixels(body.bounds()) & picture;
        if (box.isEmpty())
            return;
        mPainter.drawRect(box.toRect());
        drawFittedText(mPainter, box, labelOf(mEditor.step.components[index], layers.componentLook.label));
    });
    mPainter.setRenderHint(QPainter::Antialiasing);
}

QRect sharelistSquare(const QSize& canvas)
{
    // Four fifths of the shorter side, centred: a canvas of 800 by 600 gives a square of 480 at
    // (160, 60). Multiplying first keeps the integer division from losing more than a fraction of
    // a pixel.
    const int side = std::min(canvas.width(), canvas.height()) * 4 / 5;
    return {(canvas.width() - side) / 2, (canvas.height() - side) / 2, side, side};
}

} // namespace host
