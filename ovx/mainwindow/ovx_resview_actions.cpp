// The actions that pass a request on to the board view, a pane or the host.

#include "host/gui.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "ui_ovx_resview.h"

#include <QEvent>

namespace {

// Connects the window's tool bar and menu actions to the board view, the layer list, the dashboard
// and the window itself. setUpActions prepares three tool bar buttons and then runs the three
// connect methods, which hand each action's work to onTriggered, so that it runs inside guarded.
// The handlers keep plain pointers to their targets, so the form and the board view must exist
// before setUpActions and outlive the connections. The three prepared buttons are also watched by
// eventFilter, which turns the board's preview on and off as the mouse comes and goes.
constexpr int shareListMenuId = 319;
constexpr double panPercent = 90.0;
constexpr double zoomStep = 2.0;

/// What each action of a family is bound to.
template <class T>
using Bindings = std::initializer_list<std::pair<QAction*, T>>;

} // namespace

void Resview::setShortcuts()
{
    // Unlike the form's, these cannot be translated.
    ui->actionPrev->setShortcut(Qt::SHIFT | Qt::Key_Space);
    ui->actionNext->setShortcut(Qt::Key_Space);
    // Ctrl+R reports the current measurement, and with Shift added the whole current group;
    // connectResultActions binds both.
    ui->actionAdd_to_Report->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    ui->actionAdd_Measurement_to_Report->setShortcut(Qt::CTRL | Qt::Key_R);
}

void Resview::setUpActions()
{
    ui->actionShareList->setVisible(mDataManager->isActionActiveByGraphicEditorMenuID(shareListMenuId));
    for (const auto& [action, name] : Bindings<const char*>{{ui->actionShareList, "sharelistWrapper"},
                                                            {ui->actionAdd_Measurement_to_Report, "reportOneWrapper"},
                                                            {ui->actionAdd_to_Report, "reportAllWrapper"}}) {
        // widgetForAction answers null for an action that is not on the bar, so all three must be
        // on mainToolBar before this runs.
        QWidget* button = ui->mainToolBar->widgetForAction(action);
        button->setObjectName(name);
        button->installEventFilter(this);
    }
    connectBoardActions();
    connectResultActions();
    connectWindowActions();
}

/// The buttons watched take a picture of the board. While the mouse is over one, the board shows what it would take.
bool Resview::eventFilter(QObject* watched, QEvent* event)
{
    // A leave counts as not entering, so it hides the square even if the button was disabled while
    // the mouse was over it.
    const bool entering = event->type() == QEvent::HoverEnter;
    // Everything but the two hover events, and anything watched outside the tool bar, takes the
    // normal path through QMainWindow.
    if ((!entering && event->type() != QEvent::HoverLeave) || watched->parent() != ui->mainToolBar)
        return QMainWindow::eventFilter(watched, event);
    setShowSharelistSquare(entering && static_cast<QWidget*>(watched)->isEnabled());
    // The event ends here, so the button itself does not receive it.
    return true;
}

void Resview::onTriggered(QAction* action, std::function<void()> handler)
{
    // With this as context, the connection ends with the window. The signal's checked flag is
    // dropped; a handler that needs it asks the action, which Qt has already toggled by then.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { guarded(handler); });
}

void Resview::connectBoardActions()
{
    EBoardView* board = mBoardViewer.get();
    // The list ends with the loop, but bind_front stores copies of the member pointer and of
    // board, so the handlers do not refer back to it.
    for (const auto& [action, operation] : Bindings<void (EBoardView::*)()>{
             {ui->actionHome, &EBoardView::zoomHome},
             {ui->actionFeature_Info, &EBoardView::featureInfo},
             {ui->actionFeature_Find, &EBoardView::featureFind},
             {ui->actionComponent_Options, &EBoardView::openComponentOptionsDialog},
             {ui->actionSnap, &EBoardView::displaySnap},
             {ui->actionDTM, &EBoardView::openDTM},
             {ui->actionToggleMPNPkg, &EBoardView::toggleMPNPkg},
         })
        onTriggered(action, std::bind_front(operation, board));
    for (const auto& [action, direction] : Bindings<EBoardView::PanDirection>{
             {ui->actionUp, EBoardView::PanUp},
             {ui->actionDown, EBoardView::PanDown},
             {ui->actionRight, EBoardView::PanRight},
             {ui->actionLeft, EBoardView::PanLeft},
         })
        onTriggered(action, std::bind_front(&EBoardView::pan, board, direction, panPercent));
    onTriggered(ui->actionZoom_In, [board] { board->zoom(zoomStep); });
    // The inverse of zooming in: 2.0 and then 0.5 multiply to 1, so one step out undoes one step
    // in.
    onTriggered(ui->actionZoom_Out, [board] { board->zoom(1 / zoomStep); });
    onTriggered(ui->actionEDA_Synchronize_Now, [board] { board->EDASynchronize(); });
    onTriggered(ui->actionToggle_Units, [this] {
        // The board view writes the new units into mUnits through the pointer, so the signal must
        // come after the call. The checklist editor listens to it to redraw its lengths.
        mBoardViewer->toggleUnits(&mUnits);
        emit unitsChanged(mUnits);
    });

    LayerStackup* layers = ui->layerStackupWidget;
    onTriggered(ui->actionUnlock_all_layers, [layers] { layers->unlockAll(); });
    onTriggered(ui->actionFilterOutAllLayers, [layers] { layers->setAllChecked(false); });
    onTriggered(ui->actionFilterIncludeAllLayers, [layers] { layers->setAllChecked(true); });
}

void Resview::connectResultActions()
{
    OvxDashboard* dashboard = ui->resultViewerWidget;
    for (const auto& [action, operation] : Bindings<void (OvxDashboard::*)()>{
             {ui->actionFirst, &OvxDashboard::firstResult},
             {ui->actionPrev, &OvxDashboard::previousResult},
             {ui->actionNext, &OvxDashboard::nextResult},
             {ui->actionLast, &OvxDashboard::lastResult},
             {ui->actionShareList, &OvxDashboard::openShareListItem},
             {ui->actionAdd_Measurement_to_Report, &OvxDashboard::reportCurrentMeasurement},
             {ui->actionAdd_to_Report, &OvxDashboard::reportCurrentGroup},
         })
        onTriggered(action, std::bind_front(operation, dashboard));
    // A tick that has just been set passes true and a second click passes false, so one action
    // both sets and removes its tag. The pair is captured by value because the list is gone when
    // the click comes.
    for (const auto& tag : Bindings<TagSetter>{
             {ui->actionSetViewed, &EBoardView::setViewedTag},
             {ui->actionTo_be_Fixed, &EBoardView::setToBeFixedTag},
             {ui->actionIgnore_Result, &EBoardView::setIgnoredTag},
         })
        onTriggered(tag.first, [this, tag] { tagCurrentResult(tag.second, tag.first->isChecked()); });

    onTriggered(ui->actionToggleCategoryDescription, [this] { updateCategoryDescription(); });
    onTriggered(ui->actionShow_All, [this] {
        // Showing all results happens on ticking alone, while the selection is shown again after
        // either click.
        if (ui->actionShow_All->isChecked())
            ui->resultViewerWidget->showAllResults();
        showSelection();
    });
    onTriggered(ui->actionClear_area_filter, [this, dashboard] {
        // The area is held in two places, drawn on the board and applied in the dashboard, so both
        // are cleared together.
        mBoardViewer->clearFilterArea();
        dashboard->setAreaFilter(0, -1, -1, 0); // the empty area, which filters nothing
    });
}

void Resview::connectWindowActions()
{
    onTriggered(ui->actionRun_Netlist_Analyzer, [this] { runNetlistAnalyzer(); });
    onTriggered(ui->actionSave_Report, [this] { saveJob(); });
    // An empty name brings the editor up without opening a checklist in it.
    onTriggered(ui->actionChecklist_Editor, [this] { openChecklistEditor({}); });
    onTriggered(ui->actionQuit, [this] { close(); });
    onTriggered(ui->actionAbout, [] { OVX_THROW_IF_FAILED(ovx__proxy_show_about()); });
    onTriggered(ui->actionHelp, [this] { ovx__proxy_show_help(qor__nls_native2eng(qUtf8Printable(title()))); });
}

// Qt connects this slot through its name, so renaming the widget or the signal cuts the link
// without a compile error. The guarding is done in toggleLayerDisplayed.
void Resview::on_layerStackupWidget_layerToggled(DID lyrid)
{
    toggleLayerDisplayed(lyrid);
}

void Resview::on_resultViewerWidget_tabChanged()
{
    // The page's marks follow when it has come on screen.
    guarded([&] { resetResultActions(); });
}
