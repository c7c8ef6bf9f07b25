// ResultViewer: keeping the tree in step with its filters and its order.

#include "ovx/bridge/ovx_scopes.h"
#include "ovx/browser/ovx_res.h"
#include "ovx/browser/ovx_resfilter.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_res.h"

void ResultViewer::resultFilter_viewChanged(ViewType viewType)
{
    guarded([&] {
        if (!mCurrentModel)
            return;
        setViewType(viewType);
        refreshAfterFilterChange();
    });
}

// One click may raise several of the bar's signals. The first brings all its changes, and the others find none.
void ResultViewer::resultFilter_filterChanged()
{
    guarded([&] {
        if (readFilterBar())
            refreshAfterFilterChange();
    });
}

/// The main window may ask for a severity too, and the bar then has to show it.
void ResultViewer::resultFilter_severityChanged(int severity)
{
    guarded([&] {
        if (isVisible())
            mResultFilter->setSeverityIndex(severity);
    });
    resultFilter_filterChanged();
}

void ResultViewer::layerStackup_layerFilterChanged(const QList<int>& layerIds)
{
    guarded([&] {
        if (mLayerIds == layerIds)
            return;
        mLayerIds = layerIds;
        refreshAfterFilterChange();
    });
}

void ResultViewer::setAreaFilter(int x1, int y1, int x2, int y2)
{
    guarded([&] {
        mArea = limits_struc{x1, y1, x2, y2};
        refreshAfterFilterChange();
    });
}

void ResultViewer::refilter(bool clearDetails)
{
    refreshAfterFilterChange(clearDetails);
    if (currentRow().isValid())
        ui->resultTreeView->scrollTo(currentRow());
}

void ResultViewer::cameOnScreen()
{
    // The board may show a result of another page by now, so no tag must go to the one that was current here.
    mPosition = -1;
    mAtGap = false;
    if (mFilterOutOfDate)
        refreshAfterFilterChange(/*clearDetails=*/false);
    // The window has taken its navigation back for the page that it had.
    offerNavigation();
    updateReportActions();
    mMainWindow->clearResultDetails();
    mMainWindow->showSelection();
}

void ResultViewer::cameBackOnScreen()
{
    if (mFilterOutOfDate)
        refreshAfterFilterChange(/*clearDetails=*/false);
    offerNavigation();
    updateReportActions();
}

void ResultViewer::reapplyOrder()
{
    mResultFilter->reemitOrder();
}

void ResultViewer::resultFilter_orderChanged(OrderType order)
{
    guarded([&] {
        if (std::exchange(mOrder, order) != order)
            mOrderOutOfDate = true;
        // A refresh that is still due will sort.
        if (isVisible() && !mFilterOutOfDate)
            sortTree();
    });
}

/// Answers whether the bar has changed since it was last read.
bool ResultViewer::readFilterBar()
{
    FilterData filter;
    mResultFilter->fillFilterData(filter);
    return std::exchange(mBarFilter, filter) != filter;
}

void ResultViewer::refreshAfterFilterChange(bool clearDetails)
{
    mFilterOutOfDate = true;
    if (!mCurrentModel || !isVisible())
        return;

    readFilterBar();
    mCurrentModel->setFilterData(mBarFilter, mOrder);
    mCurrentModel->setEntityFilter(mBarFilter.entityDataType, mBarFilter.entityPattern);
    if (mLayerIds)
        mCurrentModel->setLayerFilter(*mLayerIds);
    if (mArea)
        mCurrentModel->setArea(mArea->xmin, mArea->ymin, mArea->xmax, mArea->ymax);
    // Also for unchanged settings: the pass counts the tags that were set while another view was shown.
    mCurrentModel->invalidateFilter();
    refreshTree();
    mFilterOutOfDate = false;
    followFilters();
    updateReportActions();

    if (clearDetails)
        mMainWindow->clearResultDetails();
    mMainWindow->showSelection();
}

void ResultViewer::refreshTree()
{
    const BusyScope busy(*mMainWindow);
    const PaintingOff painting(*ui->resultTreeView);

    saveTreeState();
    // The proxies would otherwise carry every expanded row through the change.
    ui->resultTreeView->reset();
    mDisplayedIndex = QModelIndex();

    sortTree();
    // Before the proxy first asks for rows, so that a view shown for the first time files its results only once.
    mCurrentModel->applyFilter();
    if (!mSortFilterProxy->sourceModel())
        mSortFilterProxy->setDataModel(mCurrentModel);
    mSortFilterProxy->applyFilter();
    ui->resultTreeView->restoreState(mTreeStates[mViewType]);
    // A row that is not found again is gone without a word from the tree.
    followCurrentRow();
}

/// The shown list keeps what the tree shows of the node in hand. A result in hand that the filters hide leaves the
/// board, and the walk goes on from where it was.
void ResultViewer::followFilters()
{
    const QModelIndex row = currentRow();
    // The results of a row that the tree restored with its view are in hand, as Space would take them.
    if (row.isValid() && mShownNodeKey < 0 && mProxyModel->canShowResults(row) && !isNetOfNetlist(row))
        return showResults(row, /*nodeSelected=*/false, /*updateHistogram=*/false);
    if (mShownMeasurements.isEmpty() || (row.isValid() && mProxyModel->nodeKey(row) != mShownNodeKey))
        return;
    const meas_index_struc* inHand = currentMeasIndex();
    MeasKeys shown;
    if (row.isValid())
        collectShownList(row, &shown);
    QHash<const meas_index_struc*, int> places;
    for (int place = 0; place < shown.size(); ++place)
        places.insert(shown[place], place);

    int position = -1;
    bool atGap = false;
    if (mPosition >= 0 && inHand && places.contains(inHand)) {
        position = places.value(inHand);
    } else if (mPosition >= 0) {
        // At the first result from here on that is still shown.
        atGap = true;
        position = int(shown.size());
        const auto later = std::ranges::find_if(mShownMeasurements.begin() + mPosition, mShownMeasurements.end(),
                                                [&](const meas_index_struc* key) { return places.contains(key); });
        if (later != mShownMeasurements.end())
            position = places.value(*later);
    }

    if (!row.isValid()) {
        forgetShownList();
        return;
    }
    setShownList(shown);
    mLayerSeverities.clear();
    mProxyModel->collectLayerSeverities(row, &mLayerSeverities);
    mPosition = position;
    mAtGap = atGap;
}

void ResultViewer::saveTreeState()
{
    if (mSortFilterProxy->sourceModel())
        mTreeStates[mViewType] = ui->resultTreeView->saveState();
}

void ResultViewer::sortTree()
{
    if (!mOrderOutOfDate)
        return;
    const WaitCursor wait;
    mCurrentModel->setOrder(mOrder);
    mSortFilterProxy->sort(0, mOrder == OrderType::ByWeight ? Qt::DescendingOrder : Qt::AscendingOrder);
    mOrderOutOfDate = false;
}
