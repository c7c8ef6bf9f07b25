// Requests to the host's board view, and its calls back.

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "ui_ovx_resview.h"

#include <algorithm>

namespace {

// Carries requests from the window to the host's board view and takes the host's calls back. Most
// callbacks go through unlessBusy, which ignores them while the window is busy and otherwise runs
// them inside guarded, so that they can check their arguments by throwing. The layer, measurement
// and area callbacks then pass their data to the layer list or the dashboard. getUnlockedLayers
// answers even when the window is busy, since its caller reads the result from the output
// arguments.
struct SnapLook {
    const char* icon;
    const char* toolTip;
};

// setSnapMode gets the kind as a plain int and compares it with these values, so the numbers must
// match what its callers send.
enum SnapKind { SnapToFeatures = 0, SnapToGrid = 1 };

SnapLook snapLook(int kind, int snapType)
{
    // The snap type is the index, so the order matters, and the first entry must stay the one for
    // no snapping because unknown values fall back to it.
    static constexpr SnapLook featureSnaps[] = {
        {"edt_snap_off", "Snap off"},
        {"edt_snap_center", "Snap by feature center"},
        {"edt_snap_skeleton", "Snap by feature skeleton"},
        {"edt_snap_edge", "Snap by feature edte"},
        {"edt_snap_int", "Snap by feature intersection"},
        {"edt_snap_mid", "Snap by feature mid point"},
        {"edt_snap_prf", "Snap by feature profile"},
        {"edt_snap_between", "Snap between features"},
    };
    if (kind == SnapToGrid)
        return {"edt_snap_grid", "Snap by grid"};
    // For features, type 3 gives the edge icon, while 8 or -1 is out of range and gives entry 0.
    // An unknown kind gives entry 0 too, whatever its type.
    const bool known = kind == SnapToFeatures && snapType >= 0 && snapType < std::ssize(featureSnaps);
    return featureSnaps[known ? snapType : 0];
}

void checkLayerRecords(const lyr_disp_info_struc* lyrs_info, int num_lyrs)
{
    // A null pointer is accepted along with a count of zero or less, since there is then no record
    // to read.
    OVX_CHECK(num_lyrs <= 0 || L_PTR(lyrs_info), OVX_ERR_POINTER);
}

} // namespace

void Resview::setWorkLayer(int layerId)
{
    mBoardViewer->setWorkLayer(layerId);
}

void Resview::toggleLayerDisplayed(int layerId)
{
    guarded([&] { mBoardViewer->toggleLayerDisplayed(layerId); });
}

void Resview::setDistributionMode(bool distribution, bool userSwitch)
{
    // If the board view throws, the dashboard keeps its old mode, so the two do not drift apart
    // here.
    mBoardViewer->setDistributionMode(distribution, userSwitch);
    ui->resultViewerWidget->setCategoryMode(distribution);
}

bool Resview::isDistributionMode() const
{
    // The navigator holds this state; the window asks it and keeps no copy here.
    return ui->boardNavigatorWidget->isDistributionMode();
}

void Resview::setSnapMode(int kind, int snapType)
{
    const SnapLook look = snapLook(kind, snapType);
    ui->actionSnap->setIcon(ovx::icon(look.icon));
    ui->actionSnap->setToolTip(look.toolTip);
}

void Resview::setShowSharelistSquare(bool show)
{
    // Called from eventFilter, where an exception must not escape into Qt's event delivery.
    guarded([&] { mBoardViewer->setShowSharelistSquare(show); });
}

// Callbacks

void Resview::unlessBusy(const std::function<void()>& body)
{
    // A call that arrives while the window is busy is dropped, not kept for later.
    if (!isBusy())
        guarded(body);
}

void Resview::updateLayers(const lyr_disp_info_struc* lyrs_info, int num_lyrs)
{
    unlessBusy([&] {
        checkLayerRecords(lyrs_info, num_lyrs);
        ui->layerStackupWidget->refreshLayers(lyrs_info, num_lyrs);
    });
}

void Resview::updateNetlistLayers(const lyr_disp_info_struc* lyrs_info, int num_lyrs)
{
    unlessBusy([&] {
        checkLayerRecords(lyrs_info, num_lyrs);
        ui->resultViewerWidget->updateNetlistLayers(lyrs_info, num_lyrs);
    });
}

void Resview::showMeasurementInfo(const meas_text_info_struc* record)
{
    unlessBusy([&] {
        // The host knows a trial copy of the checklist editor's by the copy's name, the user by the checklist's.
        const auto shown = L_PTR(record) ? std::ranges::find(mShownChecklists, record->checklist, &ChecklistSpec::name)
                                         : mShownChecklists.end();
        // A null record, an unknown checklist or one whose two names agree is passed on as it
        // came.
        if (shown == mShownChecklists.end() || shown->displayName == shown->name)
            return ui->resultViewerWidget->showMeasurement(record);
        // The name is replaced in a copy, leaving the host's record alone. The copy ends with this
        // block, so the pointer holds for the length of the call.
        meas_text_info_struc named = *record;
        named.checklist = shown->displayName;
        ui->resultViewerWidget->showMeasurement(&named);
    });
}

void Resview::showStatusMessage(const QString& text)
{
    unlessBusy([&] { ui->statusBar->showMessage(text); });
}

void Resview::getUnlockedLayers(int** lyrids_p, int* num_lyrs_p)
{
    guarded([&] {
        // Both pointers are checked before either is written. The outputs are then emptied, so a
        // later failure or a stack with no unlocked layer leaves null and 0.
        OVX_CHECK(L_PTR(lyrids_p), OVX_ERR_POINTER);
        OVX_CHECK(L_PTR(num_lyrs_p), OVX_ERR_POINTER);
        *lyrids_p = nullptr;
        *num_lyrs_p = 0;
        const QList<int> unlocked = ui->layerStackupWidget->unlockedLayerIds();
        if (unlocked.isEmpty())
            return;
        // The array comes from the host's allocator and passes to the caller; nothing here frees
        // it. With layers 2 and 5 unlocked, the caller gets {2, 5} and a count of 2.
        auto* lyrids = static_cast<int*>(qor__mem_calloc(unlocked.size(), sizeof(int)));
        OVX_CHECK(L_PTR(lyrids), OVX_ERR_POINTER);
        std::ranges::copy(unlocked, lyrids);
        *lyrids_p = lyrids;
        *num_lyrs_p = int(unlocked.size());
    });
}

void Resview::areaFilterSelected(int x1, int y1, int x2, int y2)
{
    unlessBusy([&] {
        ui->resultViewerWidget->setAreaFilter(x1, y1, x2, y2);
        // Choosing the area filter left mMouseAction and mMouseState as they were, so this returns
        // the mouse to the mode it had before and unticks the filter.
        setPickMode(mMouseAction, mMouseState);
        mBoardViewer->setDistributionMode(false, /*userSwitch=*/true);
    });
}

void Resview::enableMPNPkg(bool enabled)
{
    unlessBusy([&] {
        // Without the board on screen, the board's actions are not offered.
        mMPNPkgOffered = enabled;
        ui->actionToggleMPNPkg->setEnabled(enabled && mViewMode == EBoardView::NormalView);
    });
}

void Resview::clearNetHighlights()
{
    unlessBusy([&] { ui->resultViewerWidget->clearNetHighlights(); });
}

QString Resview::title()
{
    return translated(371, "Ovexium");
}

void Resview::loadChecklistResults(int checklistId, QString name, int count)
{
    // The name also serves as display name, so showMeasurementInfo will pass this checklist's
    // records on unchanged.
    unlessBusy([&] { loadResults({{checklistId, name, name, count, /*runnable=*/true}}); });
}
