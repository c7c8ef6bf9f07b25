// EBoardView: its life cycle, its user, the layers, and moving over the board.

#include "host/src/editor/board_view_private.h"
#include "host/src/editor/geometry.h"
#include "host/utility.h"

#include <QVBoxLayout>

using host::Editor;

namespace {

// A layout that the frame already has is kept, and the pane is added to it. Adding it makes the
// frame its parent, so the frame may delete the pane before the view goes.
template <class Pane>
Pane* addPane(QWidget* frame, Editor& editor)
{
    if (!frame->layout())
        (new QVBoxLayout(frame))->setContentsMargins({});
    auto* pane = new Pane(editor);
    frame->layout()->addWidget(pane);
    return pane;
}

// Keeps the hue, takes a third of the saturation and sets a high brightness: a saturation of 240
// becomes 80. Greys have hue -1, which fromHsv accepts.
QColor pale(const QColor& colour)
{
    return QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation() / 3, 250).toRgb();
}

} // namespace

// Most calls start in a slot, and Qt does not support exceptions that leave one, so everything is
// caught here. Without a user the call is silently dropped.
void EBoardView::Private::tell(const std::function<void(IBoardViewUser&)>& call) const
{
    try {
        if (editor && user)
            call(*user);
    } catch (const std::exception& exception) {
        qor__log_write("ERROR", "A callback of the board view failed: %s\n", exception.what());
    } catch (...) {
        qor__log_write("ERROR", "A callback of the board view failed.\n");
    }
}

void EBoardView::Private::tellLayers() const
{
    tell([this](IBoardViewUser& user) {
        // The list is local, so the pointer handed over is good only during the call. A user that
        // wants the records later has to copy them.
        const QList<lyr_disp_info_struc> records = editor->layers.displayRecords();
        user.updateLayers(records.data(), int(records.size()));
    });
}

void EBoardView::Private::tellNetLayers() const
{
    tell([this](IBoardViewUser& user) {
        const QList<lyr_disp_info_struc> records = host::netLayerRecords(*editor);
        user.updateNetlistLayers(records.data(), int(records.size()));
    });
}

void EBoardView::Private::tellSnapMode() const
{
    enum SnapKind { ByFeature = 0, ByGrid = 1 };
    // The user is not needed here, but going through tell gives the callback the same check for an
    // active view and the same guard against exceptions. It also means that no callback is made
    // when there is no user. A grid snap is reported with 0 as its last argument, any other with
    // the editor's snap value.
    tell([this](IBoardViewUser&) {
        const bool grid = editor->snap == host::Snap::Grid;
        if (snapCallback && snapCallback(stepId, grid ? ByGrid : ByFeature, grid ? 0 : int(editor->snap)) != 0)
            qor__log_status_check(__FILE__, __LINE__);
    });
}

void EBoardView::Private::say(const QString& text) const
{
    tell([&](IBoardViewUser& user) { user.showStatusMessage(text); });
}

QList<host::BoardPane*> EBoardView::Private::panes() const
{
    QList<host::BoardPane*> panes{canvas.data(), navigator.data()};
    panes.removeAll(nullptr);
    return panes;
}

EBoardView::EBoardView(QWidget* boardWidget, QWidget* navigatorFrame, DID stepId, MouseState state,
                       IBoardViewUser* user)
    : d(std::make_unique<Private>())
{
    Editor* editor = host::editorOfStep(stepId);
    // Thrown before any pane is made or the editor is touched, so a failed construction leaves
    // nothing to undo.
    if (!editor)
        throw InternalException(host::fail(QOR_ERR_NOT_FOUND, "The step has no editor."));
    // The ids are copied, as their getters must still answer once the editor has gone.
    d->stepId = stepId;
    d->jobId = editor->step.parent;
    d->edtNum = editor->number;
    d->user = user;
    d->editor = editor;
    d->canvas = addPane<host::Canvas>(boardWidget, *editor);
    d->navigator = addPane<host::Navigator>(navigatorFrame, *editor);
    d->popups = std::make_unique<host::Popups>(*editor, boardWidget);
    editor->attachBoardView(d->canvas);
    editor->setMouseState(state);

    // Connected last, so that nothing the editor emits while it is being attached reaches a user
    // whose view is still under construction. All these connections have the private object as
    // their context, which lets deactivate cut them with a single disconnect.
    QObject::connect(editor, &Editor::layersChanged, d.get(), &Private::tellLayers);
    QObject::connect(editor, &Editor::netLayersChanged, d.get(), &Private::tellNetLayers);
    QObject::connect(editor, &Editor::snapChanged, d.get(), &Private::tellSnapMode);
    QObject::connect(editor, &Editor::message, d.get(), &Private::say);
    QObject::connect(editor, &Editor::highlightsCleared, d.get(),
                     [this] { d->tell(std::mem_fn(&IBoardViewUser::clearNetHighlights)); });
    QObject::connect(editor, &Editor::filterAreaPicked, d.get(), [this](const QRect& area) {
        d->tell([&](IBoardViewUser& user) {
            // QRect counts its right and bottom edge as inside: an area that starts at 100 and is
            // 50 wide is reported as 100 to 149.
            user.areaFilterSelected(area.left(), area.top(), area.right(), area.bottom());
        });
    });
}

EBoardView::~EBoardView()
{
    // The panes must let go of the editor before they are deleted. If a parent has already deleted
    // one, its pointer is null and the delete does nothing.
    deactivate();
    delete d->canvas;
    delete d->navigator;
}

DID EBoardView::getStepID() const
{
    return d->stepId;
}

DID EBoardView::getJobID() const
{
    return d->jobId;
}

int EBoardView::getEdtNum() const
{
    return d->edtNum;
}

void EBoardView::begin()
{
    d->withEditor(std::mem_fn(&Editor::hold));
}

void EBoardView::end()
{
    d->withEditor(std::mem_fn(&Editor::release));
}

void EBoardView::show()
{
    d->withEditor(std::mem_fn(&Editor::redrawLayers));
    d->tell([this](IBoardViewUser& user) {
        // One component with an mpnBody is enough. A step without components gives false.
        user.enableMPNPkg(std::ranges::any_of(d->editor->step.components,
                                              [](const host::Component& each) { return !each.mpnBody.isNull(); }));
    });
}

void EBoardView::setUpdatesEnabled(bool enabled)
{
    for (host::BoardPane* pane : d->panes())
        pane->setUpdatesEnabled(enabled);
}

// Only deactivate reads this flag, so it has to be set before that call or the destructor.
void EBoardView::setDeadEdt(bool dead)
{
    d->editorIsDead = dead;
}

void EBoardView::deactivate()
{
    for (host::BoardPane* pane : d->panes())
        pane->detach();
    d->popups->close();
    // The pointer is emptied first, so tell and withEditor do nothing while the editor is being
    // let go. A second call, as from the destructor after an explicit one, finds null and skips
    // this part.
    if (Editor* editor = std::exchange(d->editor, nullptr)) {
        editor->disconnect(d.get());
        editor->detachBoardView();
        // An editor marked as dead is still disconnected and detached, but not asked to draw
        // again.
        if (!d->editorIsDead)
            editor->redraw();
    }
}

int EBoardView::getLayers(DID stepId, QList<layerInfo>& layers) const
{
    HOST_SEAM();
    // Cleared before the step is looked up, so a failure can't leave the entries of an earlier
    // call.
    layers.clear();
    host::Step* step = nullptr;
    HOST_TRY(host::findEntity(stepId, &step));
    // Built from the step that was asked for and not taken from the view's editor. So the call
    // works for other steps and after deactivation, and the colours are those of a fresh
    // EditorLayers.
    const host::EditorLayers all(*step);
    for (int layer = 0; layer < std::ssize(step->layers); ++layer) {
        layers.append({.id = all[layer].id,
                       .referenceId = all.idOf(all.referenceOf(layer)),
                       .name = all[layer].name,
                       .type = all[layer].kind,
                       .side = all[layer].side,
                       .colour = pale(all.colour(layer))});
    }
    return 0;
}

void EBoardView::getDisplayedLayerList(QList<DID>& layerIds) const
{
    // Cleared outside the action, so an inactive view yields an empty list and not an old one.
    layerIds.clear();
    d->withEditor([&](const Editor& editor) {
        for (int layer : editor.layers.displayed())
            layerIds.append(editor.layers.idOf(layer));
    });
}

void EBoardView::toggleLayerDisplayed(DID layerId)
{
    d->withEditor([&](Editor& editor) {
        // An id that is not among the layers gives a negative index and changes nothing, not even
        // a redraw.
        if (const int layer = editor.layers.withId(layerId); layer >= 0) {
            editor.layers.setDisplayed(layer, !editor.layers.isDisplayed(layer));
            editor.redrawLayers();
        }
    });
}

void EBoardView::getWorkLayer(DID* layerId) const
{
    *layerId = d->editor ? d->editor->layers.idOf(d->editor->layers.work) : -1;
}

void EBoardView::setWorkLayer(DID layerId)
{
    d->withEditor([&](Editor& editor) {
        if (const int layer = editor.layers.withId(layerId); layer >= 0) {
            // The layer is displayed as well, so that choosing a hidden layer doesn't leave the
            // user working on something unseen.
            editor.layers.setDisplayed(layer, true);
            editor.layers.work = layer;
            editor.redrawLayers();
        }
    });
}

void EBoardView::getSnapLayer(DID* layerId) const
{
    *layerId = d->editor ? d->editor->layers.idOf(d->editor->layers.snap) : -1;
}

void EBoardView::zoom(double factor)
{
    d->withEditor([&](Editor& editor) { editor.zoom(factor, editor.area().center()); });
}

void EBoardView::zoomHome()
{
    d->withEditor(std::mem_fn(&Editor::zoomHome));
}

void EBoardView::zoomByProfile()
{
    d->withEditor(std::mem_fn(&Editor::zoomToProfile));
}

void EBoardView::pan(PanDirection direction, double percent)
{
    d->withEditor([&](Editor& editor) {
        // A share of what is visible: with 2000 by 1000 units in view, 50 percent moves by 1000
        // sideways or by 500 up or down.
        const QSizeF step = editor.visibleArea().size() * (percent / 100);
        // The direction is the index, so the entries must follow the order of PanDirection: +y,
        // -y, +x, -x.
        const QPointF moves[] = {{0, step.height()}, {0, -step.height()}, {step.width(), 0}, {-step.width(), 0}};
        editor.centreOn(editor.area().center() + moves[direction]);
    });
}

bool EBoardView::displayedArea(limits_struc* area) const
{
    // The caller's limits stay untouched when false is returned.
    if (!d->editor)
        return false;
    host::toUnits(d->editor->visibleArea()).getCoords(&area->xmin, &area->ymin, &area->xmax, &area->ymax);
    return true;
}

void EBoardView::setMouseState(MouseState state)
{
    d->withEditor([&](Editor& editor) { editor.setMouseState(state); });
}

void EBoardView::clearSelection(DID layerId)
{
    d->withEditor([&](Editor& editor) {
        // A layer id of -1 stands for all layers and empties the selection.
        std::erase_if(editor.selection,
                      [&](host::FeatureRef ref) { return layerId == -1 || editor.layers.idOf(ref.layer) == layerId; });
        editor.redrawSelection();
    });
}

void EBoardView::toggleUnits(qor_units_enum* units)
{
    d->withEditor([](Editor& editor) {
        // Anything that isn't mil becomes mil, so the two units alternate from the first call on.
        // An inactive view changes nothing and reports mil.
        editor.units = editor.units == QOR_UNITS_MIL ? QOR_UNITS_MICRON : QOR_UNITS_MIL;
        editor.redraw();
        emit editor.unitsChanged();
    });
    *units = d->units();
}
