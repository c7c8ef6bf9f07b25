// ResultViewer: its set-up, its models and its menu.

#include "ovx/browser/ovx_res.h"

#include "ovx/browser/ovx_hist.h"
#include "ovx/browser/ovx_lyrs.h"
#include "ovx/browser/ovx_resfilter.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_res.h"

#include <QMenu>

namespace {

/// A page starts with the first.
QList<ViewType> offeredViewTypes(AssessmentArea::AssessmentAreaType area)
{
    using enum ViewType;
    // These lists also decide which models init() creates. A view type left out here gets no entry
    // in mModels, and setViewType() then throws for it. An area without a case of its own gets the
    // two views of the default.
    switch (area) {
    case AssessmentArea::Etch:
        return {Classic, CategoryToAction, Padstack, Net, RefDes};
    case AssessmentArea::Solder:
        return {Classic, CategoryToAction, Padstack, Net, Package, CompType};
    case AssessmentArea::Mechanical:
        return {Classic, CategoryToAction, Padstack, Net};
    case AssessmentArea::ComponentPlacement:
    case AssessmentArea::ProcessSetup:
    case AssessmentArea::Handling:
        return {Classic, CategoryToAction, Package, RefDes, CompType, PartNumber};
    case AssessmentArea::Quality:
        return {Classic, CategoryToAction, Padstack, Package, RefDes};
    case AssessmentArea::Netlist:
        return {Net, Classic, CategoryToNet};
    default:
        return {Classic, CategoryToAction};
    }
}

} // namespace

ResultViewer::ResultViewer(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::resultViewerClass>())
    , mSortFilterProxy(std::make_unique<ResViewSortFilterProxyModel>())
    , mProxyModel(std::make_unique<ResViewProxyModel>())
{
    ui->setupUi(this);
    // Data passes from a DataModel through the sort and filter proxy and this proxy to the tree.
    // The first link is still missing here; refreshTree() puts it in when a view is first
    // refreshed.
    mProxyModel->setModel(mSortFilterProxy.get());
    ui->resultTreeView->setModel(mProxyModel.get());

    mContextMenu = new QMenu(ui->resultTreeView);
    mContextMenu->setObjectName("context_Menu");
    mContextMenu->addAction(ui->actionToggle_feature_classification);
    mContextMenu->addSeparator();
    mContextMenu->addActions({ui->actionExpand_All, ui->actionCollapse_All});
    mContextMenu->addSeparator();
    connect(mContextMenu, &QMenu::aboutToShow, this, &ResultViewer::context_Menu_aboutToShow);
    // The menu hides the report entries that do not fit the row. Two of them are the tool bar's buttons too.
    connect(mContextMenu, &QMenu::aboutToHide, this, [this] { guarded([&] { updateReportActions(); }); });
    // This has to follow setModel() above, which gives the tree a new selection model. A
    // connection made earlier would listen to the old one and miss every change of row.
    connect(ui->resultTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { guarded([&] { followCurrentRow(); }); });

    // A translation must not change these.
    ui->actionAdd_to_Report->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    ui->actionAdd_Measurement_to_Report->setShortcut(Qt::CTRL | Qt::Key_R);
}

ResultViewer::~ResultViewer()
{
    // The tree is a child widget, so the base class destroys it only after the proxies and models
    // among the members are gone. Emptying it first leaves it nothing to reach for in between.
    detachModel();
}

void ResultViewer::init(AssessmentArea::AssessmentAreaType area, BrowserServices* mainWindow,
                        LayerStackup* layerStackup, ResultFilter* resultFilter, Histogram* histogram,
                        DataItemManager* dataItemManager)
{
    mAreaType = area;
    mMainWindow = mainWindow;
    mLayerStackup = layerStackup;
    mResultFilter = resultFilter;
    mHistogram = histogram;
    mDataItemManager = dataItemManager;

    const QList<ViewType> viewTypes = offeredViewTypes(area);
    // Each view type has a model of its own, and addMeasurement() fills them all, so a change of
    // view needs no new load.
    for (const ViewType viewType : viewTypes)
        mModels[viewType] = std::make_unique<DataModel>(mainWindow, dataItemManager);

    mResultFilter->init(mainWindow, viewTypes, dataItemManager);
    mResultFilter->setActionsMenu(mContextMenu);
    // Comes last because it dereferences the pointers stored above. A second call of init() would
    // connect every signal again, and each slot would then run twice.
    connectSignals();
}

void ResultViewer::connectSignals()
{
    connect(mLayerStackup, &LayerStackup::layerFilterChanged, this, &ResultViewer::layerStackup_layerFilterChanged);
    connect(&mMainWindow->windowSignals(), &WindowSignals::severityChanged, this,
            &ResultViewer::resultFilter_severityChanged);
    connect(mResultFilter, &ResultFilter::viewChanged, this, &ResultViewer::resultFilter_viewChanged);
    connect(mResultFilter, &ResultFilter::orderChanged, this, &ResultViewer::resultFilter_orderChanged);
    connect(mResultFilter, &ResultFilter::severityChanged, this, &ResultViewer::resultFilter_severityChanged);
    // These three can share a slot because it reads the whole bar anew and compares it with the
    // last reading. It need not know which setting was touched.
    connect(mResultFilter, &ResultFilter::RevCmpModeChanged, this, &ResultViewer::resultFilter_filterChanged);
    connect(mResultFilter, &ResultFilter::flagsChanged, this, &ResultViewer::resultFilter_filterChanged);
    connect(mResultFilter, &ResultFilter::entityFilterChanged, this, &ResultViewer::resultFilter_filterChanged);
    connect(mHistogram, &Histogram::histogramFilterChanged, this, &ResultViewer::histogram_histogramFilterChanged);
}

void ResultViewer::reset()
{
    // Goes first, while the results still exist, because the shown list and the proxies refer to
    // them.
    detachModel();
    // The tree's reset() drops the current row without emitting currentChanged, so the issue panel
    // has to be told here.
    followCurrentRow();
    mViewType = ViewType::None;
    // Without a current model a refresh returns at once, until setViewType() picks a view again.
    mCurrentModel = nullptr;
    mTreeStates.clear();
    for (const auto& [viewType, dataModel] : mModels)
        dataModel->clear();
    // Cleared after the models, which point into these entries.
    mMeasData.clear();
}

/// Leaves the tree empty, and nothing pointing into the model that it showed.
void ResultViewer::detachModel()
{
    forgetShownList();
    ui->resultTreeView->reset();
    mSortFilterProxy->releaseDataModel();
    // Besides asking for a refresh, the flag keeps resultFilter_orderChanged() from sorting while
    // no model is attached.
    mFilterOutOfDate = true;
}

void ResultViewer::addMeasurement(const MeasurementRecord& record)
{
    // All models are handed this same entry. A deque keeps references to its elements valid when
    // more are appended, which a vector would not.
    MeasData& measData = mMeasData.emplace_back(record);
    for (const auto& [viewType, dataModel] : mModels)
        dataModel->addMeasurement(viewType, record, measData);
}

void ResultViewer::setViewType(ViewType viewType)
{
    if (viewType == mViewType)
        return;
    // The state is stored under the old mViewType, so this precedes the assignment below. It also
    // precedes detachModel(), since saveTreeState() stores nothing once the proxy has no source
    // model.
    saveTreeState();
    detachModel();
    followCurrentRow();
    mCurrentModel = mModels.at(viewType).get();
    mViewType = viewType;
}

void ResultViewer::updateFilterPanel()
{
    mResultFilter->updateAfterLoad();
}

void ResultViewer::recomputeWeights(const AaManager* aaManager, AssessmentArea::AssessmentAreaType area)
{
    for (const auto& [viewType, dataModel] : mModels)
        dataModel->updateWeights(aaManager, area);
    // Only notes that a sort is due. The rows move when sortTree() next runs, with a refresh or a
    // change of order.
    mOrderOutOfDate = true;
}

QModelIndex ResultViewer::currentRow() const
{
    return ui->resultTreeView->currentIndex();
}

QString ResultViewer::currentNodePath() const
{
    // Climbs from the current row to the top and puts each name in front, so a row C under B under
    // A gives "A -> B -> C". Without a current row the path is empty.
    QStringList path;
    for (QModelIndex index = currentRow(); index.isValid(); index = index.parent())
        path.prepend(index.data(DataModel::ToolTipRole).toString());
    return path.join(" -> ");
}

void ResultViewer::context_Menu_aboutToShow()
{
    guarded([&] {
        ui->actionToggle_feature_classification->setEnabled(mProxyModel->canToggleFeatureClassification(currentRow()));
        updateReportActions(/*hideUnsuitable=*/true);
    });
}

void ResultViewer::on_actionToggle_feature_classification_triggered()
{
    guarded([&] {
        // Checked again here because the action's enabled state is worked out only when the menu
        // opens, and the row may have changed since.
        const QModelIndex row = currentRow();
        if (!mProxyModel->canToggleFeatureClassification(row))
            return;
        // Closed before refreshTree() saves the tree's state, so that the row is also closed when
        // that state is restored.
        ui->resultTreeView->collapse(row);
        mProxyModel->toggleFeatureClassification(row);
        refreshTree();
        mMainWindow->clearResultDetails();
    });
}

void ResultViewer::on_actionExpand_All_triggered()
{
    guarded([&] { ui->resultTreeView->expandAll(); });
}

void ResultViewer::on_actionCollapse_All_triggered()
{
    guarded([&] { ui->resultTreeView->collapseAll(); });
}
