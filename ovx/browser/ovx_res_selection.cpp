// ResultViewer: the node in hand, and the walk from result to result.

#include "ovx/bridge/ovx_scopes.h"
#include "ovx/browser/ovx_repissue.h"
#include "ovx/browser/ovx_res.h"
#include "ovx/browser/ovx_resfilter.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_res.h"

#include <QApplication>

void ResultViewer::on_resultTreeView_clicked(const QModelIndex& index)
{
    guarded([&] { selectNode(index); });
}

void ResultViewer::selectNode(const QModelIndex& index)
{
    mPosition = -1;
    mAtGap = false;
    updateReportActions();
    showCannedMessages(index, IssueLine::KeepTyped);
    const PaintingOff painting(*ui->resultTreeView);
    if (!mProxyModel->canShowResults(index))
        mMainWindow->clearResultDetails();
    else if (isNetOfNetlist(index))
        showNetDetails(index);
    else
        showResults(index, /*nodeSelected=*/true, /*updateHistogram=*/mProxyModel->showsCategoryDetails(index));
    mMainWindow->showSelection();
}

/// Such a net is shown by itself, without results.
bool ResultViewer::isNetOfNetlist(const QModelIndex& index) const
{
    return mAreaType == AssessmentArea::Netlist
        && index.data(DataModel::ItemDataTypeRole).value<ItemDataType>() == ItemDataType::Net;
}

void ResultViewer::histogram_histogramFilterChanged(double low, double high)
{
    guarded([&] {
        if (!currentRow().isValid())
            return;
        const auto range = low <= high ? std::optional(ValueRange{low, high}) : std::nullopt;
        showResults(currentRow(), /*nodeSelected=*/true, /*updateHistogram=*/false, range);
        updateReportActions();
        mMainWindow->showSelection();
    });
}

void ResultViewer::forgetShownList()
{
    mDisplayedIndex = QModelIndex();
    setShownList({});
    mShownNodeKey = -1;
    mLayerSeverities.clear();
    mPosition = -1;
    mAtGap = false;
}

void ResultViewer::showNetDetails(const QModelIndex& index)
{
    forgetShownList();
    mShownNodeKey = mProxyModel->nodeKey(index);
    mMainWindow->showNetDetails(mProxyModel->displayText(index).toString());
}

/// Makes the node's results the shown list, none of them current.
void ResultViewer::showResults(const QModelIndex& index, bool nodeSelected, bool updateHistogram,
                               std::optional<ValueRange> range)
{
    const WaitCursor wait;
    forgetShownList();
    mRange = range;
    MeasKeys shown;
    collectShownList(index, &shown);
    setShownList(shown);
    mProxyModel->collectLayerSeverities(index, &mLayerSeverities);
    mShownNodeKey = mProxyModel->nodeKey(index);

    mMainWindow->resultsSelected(mShownMeasurements, nodeSelected);
    mMainWindow->showCategoryDetails(index.data(DataModel::CategoryInnerNameRole).toString(),
                                     index.data(DataModel::CategoryPathRole).toString(), mShownMeasurements,
                                     updateHistogram);
}

/// Every change of the shown list comes here, because the window's navigation walks the list of the page on screen
/// and can only be pressed while it holds results.
void ResultViewer::setShownList(const MeasKeys& shown)
{
    mShownMeasurements = shown;
    // Show All then draws the new list, as a filter or a range left it.
    mWholeRowResults.clear();
    mWholeRowKey = -1;
    offerNavigation();
}

void ResultViewer::offerNavigation()
{
    if (isVisible())
        mMainWindow->enableNavigation(!mShownMeasurements.isEmpty());
}

void ResultViewer::collectShownList(const QModelIndex& index, MeasKeys* out) const
{
    if (mRange)
        mProxyModel->collectMeasIndexesInRange(index, mRange->low, mRange->high, out);
    else
        mProxyModel->collectMeasIndexes(index, out);
}

const CategoryFlagsInfo* ResultViewer::categoryStatistics(const QModelIndex& index) const
{
    return mDataItemManager->categoryFlagsInfo(index.data(DataModel::CategoryInnerNameRole).toString());
}

void ResultViewer::firstResult()
{
    goToEnd(currentRow(), End::First);
}

void ResultViewer::lastResult()
{
    goToEnd(currentRow(), End::Last);
}

void ResultViewer::nextResult()
{
    step(End::Last);
}

void ResultViewer::previousResult()
{
    step(End::First);
}

/// The first or last node without an expander, at or below the given one.
QModelIndex ResultViewer::leafAt(QModelIndex index, End end) const
{
    while (index.isValid() && mProxyModel->hasChildren(index))
        index = mProxyModel->index(end == End::First ? 0 : mProxyModel->rowCount(index) - 1, 0, index);
    return index;
}

/// A row can be current without having been clicked: by a key, or as restored with its view.
void ResultViewer::holdResultsOf(const QModelIndex& leaf)
{
    if (mProxyModel->nodeKey(leaf) != mShownNodeKey)
        showResults(leaf, /*nodeSelected=*/false, /*updateHistogram=*/false);
}

void ResultViewer::goToEnd(const QModelIndex& node, End end)
{
    const QModelIndex leaf = leafAt(node, end);
    if (!leaf.isValid())
        return;

    if (leaf != currentRow()) {
        ui->resultTreeView->setCurrentIndex(leaf);
        forgetShownList();
        QApplication::beep();
    }
    holdResultsOf(leaf);
    mPosition = end == End::First ? 0 : int(mShownMeasurements.size()) - 1;
    mAtGap = false;
    displayCurrentMeasurement();
}

void ResultViewer::step(End towards)
{
    const QModelIndex row = currentRow();
    if (!row.isValid())
        return;
    const int offset = towards == End::Last ? 1 : -1;
    const End entrance = towards == End::Last ? End::First : End::Last;
    if (mProxyModel->hasChildren(row)) {
        goToEnd(row, entrance);
        return;
    }

    holdResultsOf(row);
    // From a gap the result behind it is the next.
    const bool fromGap = std::exchange(mAtGap, false) && towards == End::Last;
    if (const int position = fromGap ? mPosition : mPosition + offset;
        position >= 0 && position < mShownMeasurements.size()) {
        mPosition = position;
        displayCurrentMeasurement();
        return;
    }

    QModelIndex neighbour;
    for (QModelIndex node = row; node.isValid() && !neighbour.isValid(); node = node.parent())
        neighbour = node.siblingAtRow(node.row() + offset);
    goToEnd(neighbour, entrance);
}

void ResultViewer::displayCurrentMeasurement()
{
    MeasKeys current;
    if (currentMeasurementList(&current))
        mMainWindow->displayMeasurement(current);
    updateReportActions();
    // Also because being displayed has made the result viewed.
    mMainWindow->showSelection();
}

meas_index_struc* ResultViewer::currentMeasIndex() const
{
    meas_index_struc* key = mAtGap ? nullptr : mShownMeasurements.value(mPosition);
    return key && key->meas_layer_ind >= 0 ? key : nullptr;
}

void ResultViewer::showAllResults()
{
    const QModelIndex row = currentRow();
    if (!row.isValid())
        return;
    const WaitCursor wait;
    mWholeRowResults.clear();
    mProxyModel->collectMeasIndexes(row, &mWholeRowResults);
    mWholeRowKey = mProxyModel->nodeKey(row);
}

Selection ResultViewer::selection() const
{
    Selection selection;
    selection.inHand = currentMeasIndex();
    // The shown list is that of another node after a click on a row without results of its own.
    const QModelIndex row = currentRow();
    if (row.isValid() && mProxyModel->nodeKey(row) == mWholeRowKey)
        selection.wholeRow = mWholeRowResults;
    if (!row.isValid() || mProxyModel->nodeKey(row) != mShownNodeKey)
        return selection;
    selection.results = mShownMeasurements;
    selection.layerSeverities = mLayerSeverities;
    selection.statistics = categoryStatistics(row);
    selection.severityIndex = mResultFilter->severityIndex();
    return selection;
}

/// Also scrolls to the current row.
bool ResultViewer::currentMeasurementList(MeasKeys* out)
{
    const QModelIndex row = currentRow();
    if (!row.isValid())
        return false;
    ui->resultTreeView->scrollTo(row);
    if (!currentMeasIndex())
        return false;
    out->append(currentMeasIndex());
    mDisplayedIndex = row;
    return true;
}

void ResultViewer::redisplayMeasurement()
{
    MeasKeys current;
    if (currentMeasurementList(&current))
        mMainWindow->redisplayMeasurement(current);
}

bool ResultViewer::shownMeasurements(MeasKeys* out)
{
    if (mDisplayedIndex.isValid())
        ui->resultTreeView->scrollTo(mDisplayedIndex);
    if (mShownMeasurements.isEmpty())
        return false;
    *out = mShownMeasurements;
    return true;
}

void ResultViewer::openShareListItem()
{
    if (const meas_index_struc* key = currentMeasIndex())
        mMainWindow->openSharelistItem(key);
}

void ResultViewer::updateViewedCount(const MeasKeys& changed, bool viewed)
{
    if (!mCurrentModel)
        return;
    // The other views count again when they are shown.
    mCurrentModel->markViewed(changed, viewed);
    ui->resultTreeView->viewport()->update();
}
