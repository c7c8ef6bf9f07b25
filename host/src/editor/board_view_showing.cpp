// EBoardView: showing results on the board, and pictures of it.

#include "host/src/editor/board_painter.h"
#include "host/src/editor/board_view_private.h"
#include "host/src/editor/geometry.h"

#include <QLayout>

using host::Editor;
using host::Result;

namespace {

// The side of the area in which a result is shown
constexpr double smallestSide = 200.0 * QOR_PIXELS_PER_MIL;
// Caps only what the shape of an element asks for, not the length of the stretch. A pad 800 mils
// wide would ask for 2000 and gets 1200, while a stretch of 800 mils does get 2000.
constexpr double largestSideForElements = 1200.0 * QOR_PIXELS_PER_MIL;
constexpr double sidePerLength = 2.5;

constexpr QSizeF largestSidePicture(900, 900);

host::Mark markOf(const Result& result)
{
    // Follows both pointers unchecked, so the result must be one that was found.
    return {{result.value->from, result.value->to}, result.state->severity};
}

std::vector<host::Mark> marksOf(const EBoardView::Keys& keys)
{
    std::vector<host::Mark> marks;
    marks.reserve(keys.size());
    for (const meas_index_struc* key : keys) {
        // A key without a result is skipped, so the list may be shorter than the keys and its
        // positions need not match theirs.
        if (const Result result = host::findResult(key))
            marks.push_back(markOf(result));
    }
    return marks;
}

host::ShownResult shownResult(const Editor& editor, const Result& result)
{
    host::ShownResult shown{markOf(result), result.value->value, {}};
    for (const host::Element& element : result.value->elements) {
        // The index of a component counts within the step's components, so its layer has to be
        // looked up through the side it sits on. That lookup gives a negative number for a side
        // without component layer, and the element is then left out below.
        const int layer = element.kind == host::Element::Component
            ? editor.layers.componentsOf(editor.step.components[element.index].side)
            : element.layer;
        if (element.kind != host::Element::None && layer >= 0)
            shown.elements.append({layer, element.index});
    }
    return shown;
}

/// The result's own layer comes first.
QList<int> layersOf(const Editor& editor, const Result& result)
{
    // The order matters because displayOnly() makes the first entry the work layer. Duplicates may
    // stay in, since they merely switch a layer on twice.
    QList<int> layers{result.layer};
    // Reads the elements from the editor, not from the result passed in, so editor.result must
    // have been set to this result before the call.
    for (const host::FeatureRef& element : editor.result->elements)
        layers.append(element.layer);
    if (editor.referenceData != -1 && result.layer >= 0)
        layers.append(editor.layers.referenceOf(result.layer));
    // Without this a result that has no layer would pass -1 on as a layer index. The list can end
    // up empty.
    layers.removeAll(-1);
    return layers;
}

/// Leaves room for the measured stretch, and for pads and components. A line may run out of view.
QRectF areaOf(const Editor& editor, const host::ShownResult& result)
{
    const QLineF stretch = result.mark.stretch;
    // A stretch of 100 mils asks for 250. One of 60 mils would ask for 150 and is raised to 200.
    double side = std::max(smallestSide, stretch.length() * sidePerLength);
    for (const host::FeatureRef& element : result.elements) {
        const host::Feature shape = editor.layers.shape(element);
        side = std::max(side, std::min(std::max(shape.width, shape.height) * sidePerLength, largestSideForElements));
    }
    // The area returned may be larger than the side asked for, because the size of earlier results
    // is kept while it suits.
    return host::adaptiveZoomArea(stretch.center(), side);
}

QImage sidePicture(const Editor& editor, layer_side_enum side)
{
    const int components = editor.layers.componentsOf(side);
    if (components < 0)
        return {};
    // Fits the board into the largest size without distorting it: a board twice as wide as high
    // gives 900 by 450.
    const QSize size = editor.wholeBoard().size().scaled(largestSidePicture, Qt::KeepAspectRatio).toSize();
    QImage picture = host::BoardPainter::newPicture(size);
    host::BoardPainter painter(&picture, editor, {editor.wholeBoard(), size});
    painter.drawBoard();
    // The copper of this side goes in first and faintly, so that the components drawn after the
    // loop lie on top of it.
    for (int layer = 0; layer < std::ssize(editor.step.layers); ++layer) {
        if (editor.layers[layer].kind == LAYER_TYPE_COPPER && editor.layers[layer].side == side)
            painter.drawLayer(layer, /*opacity=*/0.45);
    }
    painter.drawLayer(components, /*opacity=*/1);
    return picture;
}

} // namespace

// Needs an editor and at least one wanted layer. Of the layers now displayed, those that the user
// reports as unlocked are hidden and the others stay. Then the wanted ones are switched on,
// whether unlocked or not.
void EBoardView::Private::displayOnly(const QList<int>& wanted) const
{
    int* unlockedIds = nullptr;
    int count = 0;
    tell([&](IBoardViewUser& user) { user.getUnlockedLayers(&unlockedIds, &count); });
    // Copied first, because the array that the user handed over is freed here. If no array is
    // given, the count stays 0 and no layer is hidden.
    const QList<DID> unlocked(unlockedIds, unlockedIds + count);
    qor__mem_free(unlockedIds);

    host::EditorLayers& layers = editor->layers;
    // A copy of the state, needed twice: the loop below changes the displayed layers while it
    // walks the old list, and the comparison at the end tells whether a redraw is due.
    const std::pair before(layers.displayed(), layers.work);
    for (int layer : before.first)
        layers.setDisplayed(layer, !unlocked.contains(layers.idOf(layer)));
    for (int layer : wanted)
        layers.setDisplayed(layer, true);
    layers.work = wanted.first();
    if (before != std::pair(layers.displayed(), layers.work))
        editor->redrawLayers();
}

void EBoardView::displayOneMeasurment(const meas_index_struc* key, ZoomMode zoomMode, bool keepShowAll)
{
    // An unknown key, or a result that belongs to another step than this view's, leaves the board
    // as it is.
    const Result result = host::findResult(key);
    if (!d->editor || !result || result.checklist->parent != d->stepId)
        return;
    Editor& editor = *d->editor;
    const meas_text_info_struc record = result.inWords(editor.units);
    if (record.netlist.cad_nets.isEmpty())
        editor.dropNets();
    // Has to come before layersOf() and areaOf(), which work from the result stored here.
    editor.result = shownResult(editor, result);
    if (!keepShowAll)
        editor.allResults.clear();
    editor.redraw();

    // A result shown again leaves the view and the layers as the user has set them since.
    if (zoomMode != Redisplay) {
        editor.moveTo(areaOf(editor, *editor.result), zoomMode);
        if (d->navigator)
            d->navigator->setLayer(result.layer);
        // A result without any layer leaves the display alone. The test also keeps displayOnly()
        // from taking the first entry of an empty list.
        if (const QList<int> layers = layersOf(editor, result); !layers.isEmpty())
            d->displayOnly(layers);
    }
    // The record lives only until this method returns, so a user that needs it for longer has to
    // copy it.
    d->tell([&](IBoardViewUser& user) { user.showMeasurementInfo(&record); });
}

void EBoardView::showAllMeas(const Keys& results)
{
    d->change([&](Editor& editor) { editor.allResults = marksOf(results); });
}

void EBoardView::clearShowAll()
{
    showAllMeas({});
}

void EBoardView::clearBoard(bool showAllToo)
{
    // Takes away only the result in hand. The marks of Show All are kept separately and stay
    // unless asked for.
    d->change([](Editor& editor) { editor.result.reset(); });
    if (showAllToo)
        clearShowAll();
}

void EBoardView::setDistributionInfo(const Keys& results)
{
    // An empty distribution brings up no other results, so the nets that are highlighted stay.
    if (!results.isEmpty())
        d->withEditor(std::mem_fn(&Editor::dropNets));
    if (d->navigator)
        d->navigator->setDistribution(marksOf(results));
}

void EBoardView::setDistributionMode(bool distribution, bool)
{
    if (d->navigator)
        d->navigator->setDistributionMode(distribution);
}

void EBoardView::clearFilterArea()
{
    d->change([](Editor& editor) { editor.filterArea = {}; });
}

void EBoardView::setShowSharelistSquare(bool show)
{
    d->change([&](Editor& editor) { editor.drawsSharelistSquare = show; });
}

void EBoardView::getSharelistSquare(int* x, int* y, int* width, int* height) const
{
    // Stays null without a canvas, and the caller then gets 0 for all four values.
    QRect square;
    if (d->canvas) {
        // A board widget that is hidden has not laid the canvas out yet.
        d->canvas->parentWidget()->layout()->activate();
        // The square is worked out within the canvas and then moved by the position of the canvas,
        // which makes it relative to the parent widget.
        square = host::sharelistSquare(d->canvas->size()).translated(d->canvas->pos());
    }
    square.getRect(x, y, width, height);
}

void EBoardView::addCompLayerImages(QWidget*, QImage& top, QImage& bottom) const
{
    // The picture is null without an editor, and also when the side has no component layer.
    top = d->editor ? sidePicture(*d->editor, LAYER_SIDE_TOP) : QImage();
    bottom = d->editor ? sidePicture(*d->editor, LAYER_SIDE_BOTTOM) : QImage();
}
