// OvxDashboard: its set-up, and loading the results into the pages.

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/bridge/ovx_text.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/browser/ovx_res.h"
#include "ovx/browser/ovx_resfilter.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_diman.h"
#include "ui_ovx_ovxdb.h"

#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScopeGuard>

namespace {

constexpr ovx::Texts translated{"ovx_ovxdb"};

// A file that exists, with the level at which it was found. init() needs that level for the
// customization title.
struct AreaFile {
    QString path;
    int location;
};

/// Loads the most personal file that can be read, and answers it. A damaged one is left as it is, and the user is
/// told of it once (the log has why); when none can be read, the most personal keeps the results to the Other page.
/// Throws when there is no file at all.
AreaFile loadAreaFile(AaManager& areas, const BrowserServices& window, QWidget* parent)
{
    QList<AreaFile> found;
    // The order of this list is the order of preference. Levels without a file are left out of
    // found, and the rest keep their order.
    for (const int location :
         {QOR_LOCATION_USER, QOR_LOCATION_DESIGN_CENTER, QOR_LOCATION_SYSTEM, QOR_LOCATION_BUILT_IN}) {
        QString path;
        bool exists = false;
        qor__pendry_get_dir(location, AaManager::fileName, &path, &exists);
        if (exists)
            found << AreaFile{path, location};
    }
    if (found.isEmpty())
        throw InternalException(OVX_ERR_NO_AREA_FILE);

    QStringList damaged;
    // The test loads the file as it searches, so the search ends with the first readable one in
    // the manager. With a damaged user file and a good system file, load() answers false and then
    // true: damaged holds the user's path, used is the system file, and the message names both.
    auto used = std::ranges::find_if(found, [&](const AreaFile& file) {
        if (areas.load(file.path))
            return true;
        damaged << QDir::toNativeSeparators(file.path);
        return false;
    });
    const bool noneRead = used == found.end();
    // The failed search ended with the least personal file, so the first is loaded once more. The
    // path and location answered below then belong to the file that the manager was given last.
    if (noneRead) {
        used = found.begin();
        areas.load(used->path);
    }
    // A silent window gets no message, but the choice of file is the same.
    if (!damaged.isEmpty() && !window.isSilent()) {
        const ArrowCursor cursor;
        const QString instead = noneRead
            ? translated(362, "No other level holds one that can be read.")
            : translated(363, "The areas of %1 are used in its place.").arg(QDir::toNativeSeparators(used->path));
        QMessageBox::warning(
            parent, translated(364, "OVX Assessment Areas"),
            translated(365, "The assessment-area file %1 cannot be read. It is left as it is.").arg(damaged.join(", "))
                + '\n' + instead);
    }
    return *used;
}

/// Counts the actions of a load. It blocks the window, whose pages are half filled while it lets events in.
class LoadProgress : public QProgressDialog {
public:
    // A null button text leaves the dialog without a Cancel button.
    LoadProgress(const QList<ChecklistSpec>& checklists, bool cancellable, QWidget* parent)
        : QProgressDialog({}, cancellable ? translated(338, "Cancel") : QString(), 0, 0, parent)
    {
        // The maximum starts at 0 and grows by the count of each checklist: counts of 3 and 5 make
        // 8 steps.
        for (const ChecklistSpec& checklist : checklists)
            setMaximum(maximum() + checklist.count);
        setWindowModality(Qt::WindowModal);
        setWindowTitle(translated(343, "Loading DFM Analysis Results..."));
        setMinimumWidth(300);
        // With automatic reset, reaching the maximum would reset and hide the dialog. That could
        // happen in the middle of a load if a checklist had more actions than its count says.
        setAutoReset(false);
        show();
    }

    /// Answers false when the user has cancelled.
    bool beginAction(const ChecklistSpec& checklist, const ActionInfo& action)
    {
        setLabelText(QString("%1 - %2").arg(checklist.displayName, action.title));
        // The value is the number of actions begun before this one. For 8 actions it runs from 0
        // to 7, so the bar does not claim an action that is still being loaded.
        setValue(mActionsBegun++);
        // setValue does this only once the dialog would have appeared by itself.
        QCoreApplication::processEvents();
        return !wasCanceled();
    }

private:
    int mActionsBegun = 0;
};

} // namespace

OvxDashboard::LoadResult OvxDashboard::init(BrowserServices* mainWindow, OvxDataManager* dataManager,
                                            LayerStackup* layerStackup, const QList<ChecklistSpec>& checklists,
                                            qor_units_enum units, int* reportedCount, bool revisionCompare,
                                            const QString& tabName)
{
    mAaManager = AaManager::instance();
    const AreaFile file = loadAreaFile(*mAaManager, *mainWindow, this);
    // Set only once an area file has been loaded. When loadAreaFile() throws, mResview stays null,
    // and on_tabWidget_currentChanged() goes on returning early.
    mResview = mainWindow;
    mResview->setCustomizationTitle(file.location, /*dcName=*/{}, AaManager::fileName);

    for (const auto [area, page] : mViewers.asKeyValueRange()) {
        page->resultViewer()->init(area, mainWindow, layerStackup, page->resultFilter(), page->histogram(),
                                   mDataItemManager.get());
        page->resultViewer()->initReporting(page->reportIssue());
        // eventFilter() learns through this that a page comes on screen. It is installed after the
        // page's viewer has been set up, because the filter calls that viewer.
        page->installEventFilter(this);
    }

    const LoadResult result =
        loadResults(dataManager, checklists, units, reportedCount, revisionCompare, /*cancellable=*/true);
    // Comes after the load because that removes the unused tabs; the name of a removed one leads
    // to the summary. It is done after a cancelled load as well.
    selectTab(tabName);
    return result;
}

OvxDashboard::LoadResult OvxDashboard::loadResults(OvxDataManager* dataManager, const QList<ChecklistSpec>& checklists,
                                                   qor_units_enum units, int* reportedCount, bool revisionCompare,
                                                   bool cancellable)
{
    mDataItemManager->resetStatistics();
    for (const auto [area, page] : mViewers.asKeyValueRange())
        page->init(mResview, dataManager, units, revisionCompare, /*netlistMode=*/area == AssessmentArea::Netlist);

    QList<ChecklistSpec> toLoad;
    for (const ChecklistSpec& checklist : checklists) {
        // Excluded checklists go out before the progress dialog adds up its steps. Prepending
        // turns the order round: A, B, C with B excluded are loaded as C, A.
        if (!mAaManager->excludedChecklists()->contains(checklist.name))
            toLoad.prepend(checklist);
    }
    // The steps below run for a cancelled load too, so the pages are set up for whatever had been
    // loaded by then.
    const LoadResult result = loadWithProgress(toLoad, reportedCount, cancellable);

    for (const AAResultViewer* page : std::as_const(mViewers)) {
        page->resultViewer()->setViewType(page->resultFilter()->currentViewType());
        page->resultViewer()->updateFilterPanel();
    }
    // Before removeUnusedTabs(), which hides areas in this widget.
    ui->selectAAWidget->init(mAaManager, mDataItemManager.get());
    removeUnusedTabs(revisionCompare);
    // Called directly, since a reload that leaves the current tab in place sends no signal.
    on_tabWidget_currentChanged(ui->tabWidget->currentIndex());
    refilter(/*clearDetails=*/true);
    return result;
}

OvxDashboard::LoadResult OvxDashboard::loadWithProgress(const QList<ChecklistSpec>& checklists, int* reportedCount,
                                                        bool cancellable)
{
    // In a silent window there is no dialog, and so no way to cancel. Otherwise the dialog goes
    // with this variable on every way out, exceptions included.
    std::optional<LoadProgress> progress;
    if (!mResview->isSilent())
        progress.emplace(checklists, cancellable, this);

    *reportedCount = 0;
    for (const ChecklistSpec& checklist : checklists) {
        QList<ActionInfo> actions;
        mResview->getChecklistActions(checklist.name, actions);
        for (int index = 0; index < actions.size(); ++index) {
            // Cancelling is looked at between actions only, so an action is loaded whole or not at
            // all. After a cancel in front of the third action, *reportedCount holds the sum of
            // the first two, and their results stay in the pages.
            if (progress && !progress->beginAction(checklist, actions[index]))
                return Cancelled;
            *reportedCount += loadAction(checklist, index, actions[index]);
        }
    }
    return Loaded;
}

/// Answers how many of the action's results are in the report.
int OvxDashboard::loadAction(const ChecklistSpec& checklist, int actionIndex, const ActionInfo& action)
{
    QString actionText;
    QList<categoryInfo> categories;
    int numMeas = 0;
    mResview->getActionCategories(checklist.name, actionIndex, actionText, categories, &numMeas);

    // One record serves the whole action. The fields set here hold throughout, enterCategory()
    // sets those of the category, and getMeasInfo() overwrites the rest for each result.
    MeasurementRecord record;
    record.chkid = checklist.id;
    record.checklistDisplayName = checklist.displayName;
    record.actionIndex = actionIndex;
    record.actionDisplayName = action.title;

    // Completes the record for its category, and answers the page that the category belongs on.
    const auto enterCategory = [&]() -> AAResultViewer* {
        if (record.categoryIndex < 0 || record.categoryIndex >= categories.size()) {
            ovx::log("ERROR",
                     QString("Skipping results of %1, %2: the action has no category %3")
                         .arg(checklist.name, action.name, QString::number(record.categoryIndex)));
            return nullptr;
        }
        const categoryInfo& category = categories.at(record.categoryIndex);
        // The area depends on the category as well as the action, so the results of one action may
        // be spread over several pages.
        const auto area = mAaManager->areaTypeOfAction(action.name, category.key);
        record.innerName = QString("%1\n%2\n%3").arg(action.name, category.key, actionText);
        record.categoryName = category.name;
        record.weight = mAaManager->weight(area, action.name, category.key);
        return mViewers.value(area);
    };

    ordered_meas_collection_struc* collection = nullptr;
    mResview->setupOrderedMeasCollection(checklist.id, actionIndex, &collection);
    // Gives the collection back on every way out, also when adding a result throws.
    const auto release = qScopeGuard([&] { mResview->deleteOrderedMeasCollection(collection); });

    // Empty at first, so that the first result enters its category whatever its index, 0 included.
    std::optional<int> lastCategoryIndex;
    AAResultViewer* page = nullptr;
    int reportedCount = 0;
    bool reported = false;
    while (mResview->getMeasInfo(collection, &record.categoryIndex, &record.layerId, record.layerName,
                                 &record.layerIndex, &record.measLayerIndex, &record.severity, &record.viewed,
                                 &reported, &record.feature1, &record.feature2)) {
        // Stores the new index and compares the old one with it, so the look-ups are done once for
        // each run of equal indexes: 0, 0, 1, 1, 0 enters a category three times. An invalid index
        // is likewise logged once a run, and page stays null for all its results.
        if (std::exchange(lastCategoryIndex, record.categoryIndex) != record.categoryIndex)
            page = enterCategory();
        if (page) {
            page->addMeasurement(record);
            // Adds 1 or 0. A reported result that has no page is not counted.
            reportedCount += reported;
        }
    }
    return reportedCount;
}

void OvxDashboard::removeUnusedTabs(bool revisionCompare)
{
    for (const auto [area, page] : mViewers.asKeyValueRange()) {
        if (mAaManager->isAreaEmpty(area) || (area == AssessmentArea::LayerCompare && !revisionCompare)) {
            // The index is looked up afresh each time because removing tab 2 turns tab 3 into tab
            // 2. On a later load the tab may be gone already; the index is then -1, which
            // removeTab() ignores. The page itself is not deleted and stays in mViewers.
            ui->tabWidget->removeTab(tabIndex(page));
            ui->selectAAWidget->hideArea(area);
        }
    }
}
