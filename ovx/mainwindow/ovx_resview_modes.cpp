// The actions that choose a mode: for picking, measuring, zooming, running and synchronizing.

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "ui_ovx_resview.h"

#include <QActionGroup>

namespace {

/// Gives each action the mode it stands for as its data.
template <class Mode>
void setModes(std::initializer_list<std::pair<QAction*, Mode>> modes, QActionGroup* group = nullptr)
{
    for (const auto& [action, mode] : modes) {
        // The variant keeps the enum's type, so the mode must be read back with the same type;
        // another one may yield a default value instead.
        action->setData(QVariant::fromValue(mode));
        // Without a group, this takes the action out of any group it was in.
        action->setActionGroup(group);
    }
}

/// Puts a menu on the tool bar, as a button with an arrow.
QAction* insertMenuButton(QToolBar* toolBar, QAction* before, QMenu* menu, const char* name)
{
    // A menu has one action of its own, so the tool bar button and the menu's entry are the same
    // object, and a change to its icon or enabling shows in both.
    QAction* button = menu->menuAction();
    button->setObjectName(name);
    toolBar->insertAction(before, button);
    return button;
}

void showOnButton(QMenu* menu, const QAction* choice)
{
    menu->setIcon(choice->icon());
    // QMenu::setIcon reaches the menu's action, but the tool tip has to be set on that action
    // directly.
    menu->menuAction()->setToolTip(choice->toolTip());
}

/// Makes a menu's entry and button look like the chosen action, and answers that action's mode.
template <class Mode>
Mode choose(QMenu* menu, const QAction* choice)
{
    menu->setTitle(choice->text());
    showOnButton(menu, choice);
    // Relies on setModes having stored a value of this very type in the action.
    return choice->data().value<Mode>();
}

} // namespace

void Resview::setUpModes()
{
    using B = EBoardView;
    // The board's and the netlist's zoom menus have separate actions for the same three modes, so
    // that each can be set without the other.
    setModes<B::ZoomMode>({{ui->actionAuto_zoom, B::AutoZoom},
                           {ui->actionPan_only, B::PanOnly},
                           {ui->actionNo_zoom, B::NoZoom},
                           {ui->actionNetlist_Auto_Zoom, B::AutoZoom},
                           {ui->actionNetlist_Pan_Only, B::PanOnly},
                           {ui->actionNetlist_No_Zoom, B::NoZoom}});
    insertMenuButton(ui->mainToolBar, ui->actionEDA_Synchronize_Now, ui->menuZoom_mode, "actionZoomMode");
    // Sets the look alone. mZoomMode changes when an entry is chosen, so it has to start as
    // AutoZoom for the button to tell the truth.
    showOnButton(ui->menuZoom_mode, ui->actionAuto_zoom);
    insertMenuButton(ui->mainToolBar, ui->actionToggle_Units, ui->menuNetlist_Zoom_Mode, "actionNetlistZoomMode");
    showOnButton(ui->menuNetlist_Zoom_Mode, ui->actionNetlist_Auto_Zoom);

    setModes<B::ViewMode>({{ui->actionNormal_view, B::NormalView},
                           {ui->actionReduced_view, B::ReducedView},
                           {ui->actionResults_Only_view, B::ResultsOnlyView}},
                          mViewModeActionGroup);

    setModes<B::RunChecklistMode>({{ui->runGloballyAction, B::RunOnBoard},
                                   {ui->runLocallyAction, B::RunOnArea},
                                   {ui->runOnProfileAction, B::RunOnProfile}});
    // Each entry of this menu gets the handler, so an entry added to it also needs a mode from
    // setModes above.
    for (QAction* action : ui->runModeMenu->actions())
        onTriggered(action, [this, action] { setRunMode(action); });

    setModes<B::EDASyncMode>({{ui->actionEDASyncOff, B::SyncOff},
                              {ui->actionEDASyncManual, B::SyncManual},
                              {ui->actionEDASyncAutomatic, B::SyncAutomatic}},
                             mEDASyncModeActionGroup);
    B::EDASyncMode syncMode = B::SyncOff;
    // The synchronizing mode is the host's, so the menu starts from its answer. A failure leaves
    // this method before the pick modes are set up.
    OVX_THROW_IF_FAILED(mBoardViewer->getEDASyncMode(&syncMode));
    updateEDASyncModeMenu(syncMode);

    setUpPickModes();
}

void Resview::on_menuZoom_mode_triggered(QAction* action)
{
    mZoomMode = choose<EBoardView::ZoomMode>(ui->menuZoom_mode, action);
}

void Resview::on_menuNetlist_Zoom_Mode_triggered(QAction* action)
{
    mNetlistZoomMode = choose<EBoardView::ZoomMode>(ui->menuNetlist_Zoom_Mode, action);
}

void Resview::setRunMode(const QAction* modeAction)
{
    mRunMode = choose<EBoardView::RunChecklistMode>(ui->runModeMenu, modeAction);
}

void Resview::on_EDASyncModeActionGroup_triggered(QAction* action)
{
    guarded([&] {
        const auto mode = action->data().value<EBoardView::EDASyncMode>();
        // The board view is told first, so if it throws, the title and the synchronize button keep
        // the old mode.
        mBoardViewer->setEDASyncMode(mode);
        updateEDASyncModeMenu(mode);
    });
}

void Resview::updateEDASyncModeMenu(EBoardView::EDASyncMode mode)
{
    for (QAction* action : mEDASyncModeActionGroup->actions()) {
        // setChecked does not send triggered, so updating the ticks does not lead back to the slot
        // above.
        action->setChecked(action->data().value<EBoardView::EDASyncMode>() == mode);
        if (action->isChecked()) {
            ui->menuEDA_Sync_Mode->setTitle(translated(2159, "EDA Sync mode: %1").arg(action->text()));
            // Reached for the matching action alone. Manual and automatic mode both enable
            // synchronizing at once; off disables it.
            ui->actionEDA_Synchronize_Now->setEnabled(mode != EBoardView::SyncOff);
        }
    }
}

// What the mouse does on the board

void Resview::setUpPickModes()
{
    using B = EBoardView;
    const std::pair<QAction*, B::MouseState> picks[] = {{ui->actionZoom_by_Area, B::ZoomArea},
                                                        {ui->actionSelect, B::Select},
                                                        {ui->actionSelectByRectangle, B::SelectRectangle},
                                                        {ui->actionSelect_connected_features, B::SelectConnected},
                                                        {ui->actionSelect_CAD_Net, B::SelectCadNet}};
    for (const auto& pick : picks)
        onTriggered(pick.first, [this, pick] { pickModeTriggered(pick.first, pick.second); });
    // The area filter is a passing mode: mMouseAction is unticked but still remembered, so
    // unticking the filter, or finishing an area, returns to it.
    onTriggered(ui->actionAreaFilter, [this] {
        if (ui->actionAreaFilter->isChecked()) {
            mBoardViewer->setMouseState(B::AreaFilter);
            mMouseAction->setChecked(false);
        } else {
            setPickMode(mMouseAction, mMouseState);
        }
    });

    setModes<B::MouseState>({{ui->actionMeasure_between_Points, B::MeasurePoints},
                             {ui->actionMeasure_between_Contours, B::MeasureContours},
                             {ui->actionMeasure_between_Nets, B::MeasureNets},
                             {ui->actionMeasure_Annular_Ring, B::MeasureAnnularRing}});
    mMeasureAction = insertMenuButton(ui->mainToolBar, ui->actionSnap, ui->menuMeasure_Mode, "actionMeasure");
    // The menu's button acts as a mode of its own, so it must hold a tick like the other pick
    // actions.
    mMeasureAction->setCheckable(true);
    mMeasureMouseState = choose<B::MouseState>(ui->menuMeasure_Mode, ui->actionMeasure_between_Contours);
    onTriggered(mMeasureAction, [this] { pickModeTriggered(mMeasureAction, mMeasureMouseState); });

    // setPickMode unticks the previous action without a null check, so there must be one before
    // the first call.
    mMouseAction = ui->actionZoom_by_Area;
    setPickMode(mMouseAction, mMouseState);
}

void Resview::pickModeTriggered(QAction* action, EBoardView::MouseState state)
{
    // A mode is left by choosing another, not by a second click.
    if (!action->isChecked()) {
        action->setChecked(true);
        return;
    }
    // Measuring starts with the old selection cleared; the other modes keep it.
    if (action == mMeasureAction)
        mBoardViewer->clearSelection(/*layerId=*/-1);
    setPickMode(action, state);
}

void Resview::setPickMode(QAction* action, EBoardView::MouseState state)
{
    // Comes first, so that a failure leaves the ticks and the remembered mode as they were.
    mBoardViewer->setMouseState(state);
    ui->actionAreaFilter->setChecked(false);
    // The old action is unticked before the new one is ticked, because they can be the same, as
    // when the area filter ends. The other way round, that action would end up unticked.
    mMouseAction->setChecked(false);
    action->setChecked(true);
    mMouseAction = action;
    mMouseState = state;
}

void Resview::on_menuMeasure_Mode_triggered(QAction* action)
{
    guarded([&] {
        mMeasureMouseState = choose<EBoardView::MouseState>(ui->menuMeasure_Mode, action);
        // While measuring is active, trigger() would untick the button, and pickModeTriggered
        // would just put the tick back without passing on the new mode. So a change from points to
        // nets goes straight to setPickMode. From another mode, trigger() ticks the button and
        // starts measuring with the state stored above.
        if (mMouseAction == mMeasureAction)
            setPickMode(mMeasureAction, mMeasureMouseState);
        else
            mMeasureAction->trigger();
    });
}
