/*
 * Takes the result window through its life: building it, loading the results, showing it for the
 * first time and closing it. Its stage ties the steps together: open() starts only from
 * Constructed, loading ends in Loaded, firstShow() makes it Displayed and deactivate() makes it
 * Closed. A silent window stops at Loaded until showWindow() asks for it. Requests to close do not
 * shut the window themselves: they ask the user where needed and turn to the host, which comes
 * back through deactivate(). Dialogs and loading can let that happen in the middle of a method, so
 * the stage is asked again after them.
 */
#include "ovx/mainwindow/ovx_resview.h"

#include "host/wfl.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"
#include "ovx/bridge/ovx_proxy_nets.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/checklists/ovx_chked.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_loadscope.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ui_ovx_resview.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QProgressDialog>
#include <QResource>

namespace {

constexpr auto viewerPageName = "OVX_ResView";
constexpr auto moduleResources = "ovx_resview_qrc.rcc";
constexpr auto viewerResources = "vwr_baseview_qrc.rcc";

QString resourceFilePath(const char* name)
{
    return qor__pendry_get_epath() + "/all/" + name;
}

/// Qt trusts the offsets in a resource file, so one that differs from the checksum beside it is not handed over.
bool registerResourceFile(const char* name)
{
    QFile file(resourceFilePath(name));
    if (QFile checksum(file.fileName() + ".sha256"); checksum.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The digest only has to start the checksum file, so a file name or line break may follow
        // it. toHex() writes lower case, so a digest in capitals does not match. A resource file
        // that cannot be opened or read to its end counts as a mismatch too.
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)
            || !checksum.readAll().startsWith(hash.result().toHex()))
            return false;
    }
    return QResource::registerResource(file.fileName());
}

// Connecting by name needs both the parent and the object name: setupUi() searches the window's
// children, and "viewModeActionGroup" leads it to on_viewModeActionGroup_triggered. If either is
// missing, the slot stays unconnected.
QActionGroup* newActionGroup(QObject* parent, const char* name)
{
    auto* group = new QActionGroup(parent);
    group->setObjectName(name);
    return group;
}

} // namespace

// This is the window's first member, so the icons are there before the form is made and stay until
// the form is gone. A failure is only logged, and the window opens regardless.
Resview::ResourceFiles::ResourceFiles()
{
    if (!registerResourceFile(moduleResources))
        ovx::log("ERROR", "Unable to load result viewer resource file");
    if (!registerResourceFile(viewerResources))
        ovx::log("ERROR", "Unable to load viewer resource file");
}

Resview::ResourceFiles::~ResourceFiles()
{
    // The paths are built anew and must come out as they did at registration, since Qt finds the
    // resource by its file name. For a file that was not registered the call merely answers false.
    for (const char* name : {viewerResources, moduleResources})
        QResource::unregisterResource(resourceFilePath(name));
}

Resview::Resview(DID stepId, const QList<ChecklistSpec>& checklists, EBoardView::ViewMode viewMode,
                 bool revisionCompare, bool openedFromChecklistEditor, qor_units_enum units, Qt::WindowFlags flags)
    : QMainWindow(nullptr, flags)
    , ui(std::make_unique<Ui::resviewMainWindow>())
    , mChecklists(checklists)
    , mRevisionCompare(revisionCompare)
    , mOpenedFromChecklistEditor(openedFromChecklistEditor)
    , mUnits(units)
    , mViewMode(viewMode)
    // Made before the form, which connects their slots by name.
    , mEDASyncModeActionGroup(newActionGroup(this, "EDASyncModeActionGroup"))
    , mViewModeActionGroup(newActionGroup(this, "viewModeActionGroup"))
{
    ui->setupUi(this);
    setShortcuts();
    init(stepId);
    // Follows init(), which can throw. The destructor does not run for a window whose constructor
    // failed, so an earlier registration with the host would never be taken back.
    wfl__proxy_add_remove_mainwindow(this, true);
    if (flags.testFlag(Qt::Dialog))
        setWindowModality(Qt::ApplicationModal);
}

Resview::~Resview()
{
    wfl__proxy_add_remove_mainwindow(this, false);
    // These use the window's services to the last, so they go while the window is still whole.
    delete mChecklistEditor;
    delete ui->resultsDockWidget;
}

void Resview::init(DID stepId)
{
    // Users of the service interfaces do not see the window's own signals. They connect to
    // windowSignals(), which passes these three on.
    connect(this, &Resview::unitsChanged, &mWindowSignals, &WindowSignals::unitsChanged);
    connect(this, &Resview::measurementChanged, &mWindowSignals, &WindowSignals::measurementChanged);
    connect(this, &Resview::severityChanged, &mWindowSignals, &WindowSignals::severityChanged);

    // The panes cannot answer the board view yet.
    const BusyScope busy(*this);
    mDataManager = std::make_unique<OvxDataManager>(stepId);
    mBoardViewer = std::make_unique<EBoardView>(ui->boardViewerWidget->boardWidget(),
                                                ui->boardNavigatorWidget->navigatorFrame(), stepId, mMouseState, this);
    ui->boardViewerWidget->setBoardViewer(mBoardViewer.get());
    ui->boardNavigatorWidget->setResview(this);
    ui->layerStackupWidget->setResview(this);
    ui->layerStackupWidget->setShowReferenceColumn(mRevisionCompare);
    QList<layerInfo> layers;
    // Without layers the layer filter would hide every result.
    OVX_THROW_IF_FAILED(getLayers(layers));
    ui->layerStackupWidget->setLayers(layers);

    mAaManager = AaManager::instance();
    setUpModes();
    setUpActions();
    readCategoryDescriptions();
    loadCannedMessages();
}

// Opening and showing

void Resview::open(const QString& tabName)
{
    // A second call does nothing, as the stage has moved on. The silent flag is read after the
    // load on purpose: showWindow() may have cleared it meanwhile.
    if (mStage == Stage::Constructed && initForDisplay(tabName) && !mSilent)
        firstShow();
}

bool Resview::initForDisplay(const QString& tabName)
{
    mStage = Stage::Loading;
    showJobAndStepInTitle();

    loadStepReport();

    int reportedCount = 0;
    bool cancelled = false;
    {
        const LoadScope loading(*this, *mBoardViewer);
        initNetlistState();
        // Has to come before the load: items of temporary checklists must name their present
        // results by the time the tags are read and counted.
        reattachReportItems(mChecklists);
        cancelled = ui->resultViewerWidget->init(this, mDataManager.get(), ui->layerStackupWidget, mChecklists, mUnits,
                                                 &reportedCount, mRevisionCompare, tabName)
            == OvxDashboard::Cancelled;
        updateCategoryDescription();
        ui->layerStackupWidget->setAllChecked(true);
    }
    if (cancelled)
        closeWithoutAsking();
    // True after a cancelled load that was closed just above, and also when the host closed the
    // window during the load. Either way there is nothing left to prepare or show.
    if (isClosed())
        return false;

    rebuildRunMenu();
    checkReportConsistency(mChecklists, reportedCount);
    mStage = Stage::Loaded;
    reportUnknownTab(tabName);
    return true;
}

void Resview::reportUnknownTab(const QString& tabName)
{
    const QStringList tabs = ui->resultViewerWidget->tabTexts();
    // An empty name asks for no particular tab. Case does not count, so "summary" is met by a tab
    // called "Summary".
    if (tabName.isEmpty() || tabs.contains(tabName, Qt::CaseInsensitive))
        return;
    const QString text = translated(4700, "There is no tab \"%1\". The tabs are: %2.").arg(tabName, tabs.join(", "));
    ovx::log("WARNING", text);
    ui->statusBar->showMessage(text);
}

// Adds to the title that is already set, so a second call would repeat the job and step. The
// result is kept in mPlainTitle for setCustomizationTitle() to build on.
void Resview::showJobAndStepInTitle()
{
    QString job;
    QString step;
    mDataManager->jobAndStepNames(job, step);

    QStringList parts{windowTitle()};
    if (mRevisionCompare)
        parts << translated(4368, "<Revision Compare>");
    parts << translated(4289, "[Job: %1; Step: %2]").arg(ovx::isolated(job), ovx::isolated(step));
    mPlainTitle = parts.join(' ');
    setWindowTitle(mPlainTitle);
}

// The given name counts only for the design center level, where an empty one means the current
// design center. An unknown level leaves the title alone.
void Resview::setCustomizationTitle(int level, const QString& dcName, const QString& fileName)
{
    QString folder = dcName;
    switch (level) {
    case QOR_LOCATION_BUILT_IN:
        folder = translated(4503, "built-in");
        break;
    case QOR_LOCATION_SYSTEM:
        folder = translated(4499, "system");
        break;
    case QOR_LOCATION_DESIGN_CENTER:
        if (folder.isEmpty())
            OVX_THROW_IF_FAILED(qor__pendry_get_current_dc(&folder));
        break;
    case QOR_LOCATION_USER:
        folder = translated(4491, "user");
        break;
    default:
        return;
    }
    // Starting from the plain title makes a new note replace the last one. In English, the user
    // level with a file "a.xml" gives "- Customized by <user folder>/a.xml". Both values go into
    // one arg() call, so a "%2" within the folder name is not filled in.
    setWindowTitle(mPlainTitle + ' ' + translated(4476, "- Customized by <%1 folder>/%2").arg(folder, fileName));
}

void Resview::firstShow()
{
    mStage = Stage::Displayed;
    // Still set when a silent window has finished loading and showWindow() asks for it only now.
    mSilent = false;

    mBoardViewer->setUpdatesEnabled(false);
    // Drawing resumes even if a step below throws.
    const auto resumeUpdates = qScopeGuard([this] { mBoardViewer->setUpdatesEnabled(true); });
    // The docks at the sides take the window's whole height.
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::BottomLeftCorner})
        setCorner(corner, Qt::LeftDockWidgetArea);
    for (const Qt::Corner corner : {Qt::TopRightCorner, Qt::BottomRightCorner})
        setCorner(corner, Qt::RightDockWidgetArea);
    // Until the user has given the window a place, it takes the screen.
    setWindowState(Qt::WindowMaximized);
    initViewMode(mViewMode);
    show();
    mBoardViewer->show();
    buildDockMenu();
    createPopups();
}

void Resview::createPopups()
{
    mBoardViewer->createViewerPageNum(this, viewerPageName, &mPages.viewer);
    // Without a page of the viewer there is nothing to attach popups to. The other page numbers
    // stay -1, and deactivate() gives nothing back.
    if (mPages.viewer < 0)
        return;
    mBoardViewer->createFeatureInfoPopup(mPages.viewer, viewerPageName, &mPages.featureInfo);
    mBoardViewer->createComponentInfoPopup(mPages.viewer, viewerPageName, &mPages.componentInfo);
    mBoardViewer->createFeatureFilterPopup(mPages.viewer, viewerPageName, &mPages.featureFilter[0],
                                           &mPages.featureFilter[1]);
    mBoardViewer->createComponentOptionsPopup(mPages.viewer);
    mBoardViewer->createSnapPopup(mPages.viewer, viewerPageName, &mPages.snap, ovx__proxy_snap_popup_cb);
    mBoardViewer->zoomByProfile();
}

// Before open() and after closing, the request is ignored.
void Resview::showWindow()
{
    if (mStage == Stage::Loading) {
        mSilent = false; // open() shows it when the results are in
    } else if (mStage == Stage::Loaded) {
        firstShow();
    } else if (mStage == Stage::Displayed) {
        show();
        raise();
    }
}

// The stage stays as it is, so showWindow() can bring the window back without loading again.
void Resview::hideWindow()
{
    hide();
}

// Closing

bool Resview::askClose(const QString& text)
{
    // deactivate() sets this, so nobody is asked about a window that is already closing.
    if (mCloseConfirmed)
        return true;
    const ArrowCursor cursor;
    // The box's title leaves out job and step: "Viewer [Job: a; Step: b]" becomes "Viewer".
    const auto answer =
        QMessageBox::warning(this, windowTitle().section(" [", 0, 0), text, QMessageBox::Ok | QMessageBox::Cancel);
    // The host may have closed the window while the box was open, so that is checked before the
    // checklist editor is asked for its consent.
    return answer == QMessageBox::Ok && !isClosed() && checklistEditorMayClose();
}

bool Resview::confirmClose()
{
    return askClose(translated(2216, "This action will close the OVX. Proceed?"));
}

void Resview::closeEvent(QCloseEvent* event)
{
    // Accepting the event would let Qt hide the window without the host knowing. Hiding is left to
    // deactivate().
    event->ignore();
    guarded([&] {
        if (askClose(translated(2181, "Close the OVX?")))
            closeWithoutAsking();
    });
}

void Resview::closeWithoutAsking()
{
    closeWindow(OVX_CLOSE_WITH_EDITOR);
}

void Resview::on_actionSync_triggered()
{
    guarded([&] {
        if (!confirmClose())
            return;
        limits_struc area;
        // The area is filled while this argument is worked out. When displayedArea() answers
        // false, null goes out instead of the unset structure.
        closeWindow(OVX_CLOSE_TO_EDITOR, displayedArea(&area) ? &area : nullptr);
    });
}

// Only passes the request to the host, which knows the window by a number looked up from its step.
// A null area means that none is handed over.
void Resview::closeWindow(int mode, limits_struc* area)
{
    // The step of a closed window may have a new one by now.
    if (isClosed())
        return;
    guarded([&] {
        int number = -1;
        OVX_THROW_IF_FAILED(ovx__proxy_stpid2ovx_num(mDataManager->getStepID(), &number));
        OVX_THROW_IF_FAILED(ovx__proxy_close_ovx(number, mode, area));
    });
}

void Resview::deactivate(bool keepEditor)
{
    if (isClosed())
        return;
    // Remembered because the next line overwrites the stage.
    const bool displayed = mStage == Stage::Displayed;
    // Set before anything else is taken down. Code waiting in a dialog goes on only after this
    // method has returned to the dialog's event loop, and must then find isClosed() true. A second
    // call ends at the check above.
    mStage = Stage::Closed;
    mCloseConfirmed = true;
    releaseReport();

    try {
        // A window that was never displayed has no layout of the user's to store.
        if (displayed)
            saveSettings();
    } catch (const InternalException&) {
        // The cause is in the log, and losing the layout is no reason to stay open.
    }
    // Whatever waits for an answer gets it now, so that control can return to the host. A progress dialog ends by
    // itself, and until then tells the host that the window is still in use.
    for (QDialog* dialog : findChildren<QDialog*>()) {
        if (dialog->isModal() && dialog->isVisible() && !qobject_cast<QProgressDialog*>(dialog))
            dialog->done(QDialog::Rejected);
    }

    ovx__proxy_clear_net_layers(mDataManager->getStepID());
    mBoardViewer->setDeadEdt(!keepEditor);
    mBoardViewer->deactivate();
    // The destructor deletes the editor. Until then it must not stay on the screen without its
    // window.
    if (mChecklistEditor)
        mChecklistEditor->hide();
    hide();
    // The exchange sets all page numbers back to -1, so the pages are given back once at most. The
    // viewer's number is negative if createPopups() did not run or got no page.
    if (const Pages pages = std::exchange(mPages, {}); pages.viewer >= 0) {
        mBoardViewer->restoreFeaturePopupPages(
            pages.viewer,
            {pages.featureInfo, pages.componentInfo, pages.featureFilter[0], pages.featureFilter[1], pages.snap});
    }
}
