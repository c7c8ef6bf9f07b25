// The functions and commands that ask or set what an editor displays.

#include "host/src/editor/editor.h"
#include "host/src/editor/editor_page.h"
#include "host/src/editor/geometry.h"
#include "host/src/lowlevel/commands.h"

using host::Editor;
using host::withEditor;

namespace {

/// The side of the area in which the last results were shown.
double settledSide = 0;
/// A result that needs less than this part of it gets a zoom of its own.
constexpr double smallestShare = 0.5;

// The type is deduced from the member and from the value, so both must have exactly the same type.
// A number without editor changes nothing and its status is returned.
template <class T>
int setAndRedraw(int edtNum, T Editor::*member, T value)
{
    return withEditor(edtNum, [&](Editor& editor) {
        editor.*member = value;
        editor.redraw();
    });
}

int setLayerMode(const host::Command& command)
{
    const QString mode = command["mode"];
    // Compared as text and before the editor is looked up, so an empty mode is refused as well.
    if (mode != "0" && mode != "1")
        return host::fail(QOR_ERR_COMMAND, QString("\"%1\" is no display mode: 0 is translucent, 1 opaque.").arg(mode));
    return setAndRedraw(command.edtNum, &Editor::opaque, mode == "1");
}

int selectLayerFeature(const host::Command& command)
{
    Editor* editor = nullptr;
    HOST_TRY(host::findEditor(command.edtNum, &editor));
    const auto& layers = editor->step.layers;
    const auto layer = std::ranges::find(layers, command["layer"], &host::Entity::name);
    const int number = command["index"].toInt();
    // The command counts features from 1. Text that is no number converts to 0 and is refused with
    // the same message. The test for a missing layer has to stay first, because the last one looks
    // into the layer.
    if (layer == layers.end() || number < 1 || number > std::ssize((*layer)->features)) {
        return host::fail(QOR_ERR_NOT_FOUND,
                          QString("There is no feature %1 on layer \"%2\".").arg(command["index"], command["layer"]));
    }
    if (command["operation"].toInt() != 0)
        return host::fail(QOR_ERR_COMMAND, "The only operation on a feature is 0, select.");
    // The selection counts from 0, so feature 1 of the command is stored as 0. Selecting a feature
    // twice leaves one entry.
    editor->selection.insert({int(layer - layers.begin()), number - 1});
    editor->redrawSelection();
    return 0;
}

int clearHighlight(const host::Command& command)
{
    return withEditor(command.edtNum, std::mem_fn(&Editor::clearHighlights));
}

const host::CommandRegistration commands[] = {
    {"multi_layer_disp", {"mode", "show_board"}, setLayerMode},
    {"sel_layer_feat", {"layer", "index", "operation"}, selectLayerFeature},
    {"clear_highlight", {}, clearHighlight},
};

} // namespace

QRectF host::adaptiveZoomArea(const QPointF& centre, double neededSide)
{
    // With a settled side of 400, a result that needs 250 is shown at 400, one that needs 150
    // shrinks the side to 150, and one that needs 500 raises it to 500. The side is shared by all
    // editors, so a result in one influences the next in another.
    if (neededSide > settledSide || neededSide < settledSide * smallestShare)
        settledSide = neededSide;
    return rectAround(centre, {settledSide, settledSide});
}

void edt__cres_reset_adaptive_zoom_session()
{
    // At 0 the next result that needs any room settles the side afresh, whatever was shown before.
    settledSide = 0;
}

int edt__data_get_units(int edtNum, qor_units_enum* units)
{
    HOST_SEAM();
    // The output is written only if the editor exists, so callers must check the status before
    // they read it.
    return withEditor(edtNum, [&](Editor& editor) { *units = editor.units; });
}

int edt__data_is_opaque_mode(int edtNum, bool* opaque)
{
    HOST_SEAM();
    return withEditor(edtNum, [&](Editor& editor) { *opaque = editor.opaque; });
}

int edt__gdisp_try_get_main_da_access(int edtNum, bool* granted, QString* message)
{
    HOST_SEAM();
    // Access is granted as long as no board view is attached. Asking reserves nothing: the answer
    // changes only once a view attaches.
    return withEditor(edtNum, [&](Editor& editor) {
        *granted = !editor.hasBoardView();
        *message = *granted ? QString() : QString("Step %1 is already shown in another window.").arg(editor.step.name);
    });
}

int edt__gdisp_set_hidden_mode(int edtNum, bool hidden)
{
    HOST_SEAM();
    // Only painting is suspended, and only on the page's own central widget; a board view's canvas
    // goes on drawing. Qt repaints the widget when updates are enabled again.
    return withEditor(edtNum, [&](Editor& editor) { editor.page->centralWidget()->setUpdatesEnabled(!hidden); });
}

int edt__gdisp_set_ov_display_mode(int edtNum, bool on)
{
    HOST_SEAM();
    return setAndRedraw(edtNum, &Editor::drawsMarks, on);
}

int edt__gdisp_set_ov_draw_area_filter(int edtNum, bool on)
{
    HOST_SEAM();
    return setAndRedraw(edtNum, &Editor::drawsFilterArea, on);
}

int edt__gdisp_refresh_all(int edtNum)
{
    HOST_SEAM();
    return withEditor(edtNum, std::mem_fn(&Editor::redraw));
}

int edt__gdisp_zoom_area(int edtNum, const limits_struc* area)
{
    HOST_SEAM();
    return withEditor(edtNum, [&](Editor& editor) {
        // The corners may come in any order, since showArea() normalises the rectangle. It also
        // applies its size limits, so the area shown can differ from the one given.
        editor.showArea({QPointF(area->xmin, area->ymin), QPointF(area->xmax, area->ymax)});
    });
}

int edt__gdisp_zoom_home(int edtNum)
{
    HOST_SEAM();
    return withEditor(edtNum, std::mem_fn(&Editor::zoomHome));
}

int edt__gdi_mouse_state(int edtNum, int state)
{
    HOST_SEAM();
    // Checked before the cast to the enumeration. The test relies on these two being its lowest
    // and highest values, so a state added beyond them would be refused here.
    if (state < EBoardView::ZoomArea || state > EBoardView::MeasureAnnularRing)
        return host::fail(QOR_ERR_ARGUMENT, QString("There is no mouse state %1.").arg(state));
    return withEditor(edtNum, [&](Editor& editor) { editor.setMouseState(EBoardView::MouseState(state)); });
}

int edt__bviewi_init_zoom(int edtNum)
{
    HOST_SEAM();
    // Uses the board as measured when the editor was made, whereas zooming home also takes in the
    // artwork displayed now.
    return withEditor(edtNum, std::mem_fn(&Editor::zoomToProfile));
}

int edt__bviewi_set_curr_rlmid(int edtNum, DID rlmId)
{
    HOST_SEAM();
    host::ReferenceData* reference = nullptr;
    // The lookup serves only to check the id: if it fails, its status is returned and the editor
    // keeps the reference data it had. The entity itself is not used.
    HOST_TRY(host::findEntity(rlmId, &reference));
    return setAndRedraw(edtNum, &Editor::referenceData, rlmId);
}

int edt__bviewi_reset_curr_rlmid(int edtNum)
{
    HOST_SEAM();
    // -1 stands for no reference data; results shown from then on bring up no reference layer
    // beside their own.
    return setAndRedraw(edtNum, &Editor::referenceData, -1);
}

int edt__bviewi_undisplay_ref_lyrs(int edtNum)
{
    HOST_SEAM();
    return withEditor(edtNum, [](Editor& editor) {
        // Visits displayed layers only, so none that is hidden comes up: reference layers go off
        // and the others are set to what they already are.
        for (int layer : editor.layers.displayed())
            editor.layers.setDisplayed(layer, !editor.layers.isReference(layer));
        editor.redrawLayers();
    });
}
