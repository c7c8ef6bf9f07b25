// ResultViewer: filing its results in the step's report, and taking them out again.

#include "ovx/bridge/ovx_scopes.h"
#include "ovx/bridge/ovx_text.h"
#include "ovx/browser/ovx_repissue.h"
#include "ovx/browser/ovx_reportservices.h"
#include "ovx/browser/ovx_res.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/data/ovx_reportitems.h"
#include "ui_ovx_res.h"

#include <QHideEvent>
#include <QMenu>

namespace {

constexpr ovx::Texts translated{"ovx_res"};

// issueReportItem() gives this type to the issue's level, and currentMeasurementIssue() climbs
// until it meets it. Both must use the same word, or no result finds its issue.
const QString issueType = QStringLiteral("Issue");
const QString issueSeverity = QStringLiteral("Issue-Severity");
const QString checklistAttribute = QStringLiteral("Checklist");

void addMeasurementFields(RepItemData& data, const meas_text_info_struc& info, const QString& x, const QString& y)
{
    // An empty value leaves the attribute out altogether instead of storing an empty one.
    const auto add = [&](const QString& name, const QString& value) {
        if (!value.isEmpty())
            data.addAttribute(name, value);
    };
    add("Measurement", info.value);
    add("LocationX", x);
    add("LocationY", y);
    add("Model", info.model);
    add("Range", info.range);
    add("Layer", info.layer);
    add("Severity", QString::number(info.severity));
    // Each tag is a bit of its own, so one result can get several of these attributes. A tag that
    // is not set leaves no trace.
    if (info.tags & MEAS_TAG_VIEWED)
        add("Viewed", translated(1380, "Yes"));
    if (info.tags & MEAS_TAG_TO_BE_FIXED)
        add("To-be-fixed", translated(1384, "Yes"));
    if (info.tags & MEAS_TAG_IGNORED)
        add("Ignored", translated(1388, "Yes"));

    // The number is the element's place among all elements, not among those of its kind. Net,
    // part, net gives Feature1 and Net1, then Component2, PartNum2 and qMPN2, then Feature3 and
    // Net3. The smaller of the two counts keeps the index inside the array.
    for (int i = 0; i < std::min(info.num_elements, int(info.elements.size())); ++i) {
        const meas_element_struc& element = info.elements[i];
        const QString number = QString::number(i + 1);
        if (element.kind == MEAS_ELEMENT_NET) {
            add("Feature" + number, element.name);
            add("Net" + number, element.text);
        } else if (element.kind == MEAS_ELEMENT_PART) {
            add("Component" + number, element.name);
            add("PartNum" + number, element.text);
            add("qMPN" + number, element.mpn);
        }
    }
}

/// Lets the panes hear once of all that changes meanwhile.
class OneAnnouncement {
public:
    explicit OneAnnouncement(WindowServices& window)
        : mSignals(window.windowSignals())
        , mBlocker(mSignals)
    {
    }
    ~OneAnnouncement()
    {
        // Signals emitted while blocked are dropped, not queued, and the member would lift the
        // block only after this body. Hence the explicit unblock before the emit. It also runs
        // when an exception ends the scope, so the panes still hear of what was filed until then.
        mBlocker.unblock();
        emit mSignals.measurementChanged();
    }

private:
    // Declared before the blocker, which is built from it.
    WindowSignals& mSignals;
    QSignalBlocker mBlocker;
};

} // namespace

void ResultViewer::initReporting(ReportIssue* reportIssue)
{
    // A null mReport is what marks a window without a report. mReportIssue stays null then too, so
    // code that uses the panel has to test mReport first.
    mReport = mMainWindow->isReportingEnabled() ? mMainWindow->reportServices() : nullptr;
    if (!mReport)
        return reportIssue->hide();
    mReportIssue = reportIssue;
    mReportIssue->setResultViewer(this);
    // Takes the addresses of the two pointers, because they are to refer to the main window's
    // actions from here on. The menu must therefore be filled after this call.
    mReport->getReportActions(&ui->actionAdd_Measurement_to_Report, &ui->actionAdd_to_Report);
    mContextMenu->addActions(reportActions());
}

// The four actions

QList<QAction*> ResultViewer::reportActions() const
{
    return {ui->actionAdd_Measurement_to_Report, ui->actionAdd_to_Report, ui->actionRemove_Measurement_from_Report,
            ui->actionRemove_from_Report};
}

void ResultViewer::updateReportActions(bool hideUnsuitable)
{
    // Two of the actions are the main window's, and follow the page on screen.
    if (!mReport || !isVisible())
        return;
    const QModelIndex row = currentRow();
    const bool suitable = canFileAt(row);
    // For an unsuitable row there is no current result and the count is 0, which disables all four
    // actions below.
    const meas_index_struc* current = suitable ? currentMeasIndex() : nullptr;
    const int reported = suitable ? mProxyModel->reportedCount(row) : 0;

    // An action is hidden only when hiding was asked for and a valid row does not allow filing.
    // Without a current row the entries stay visible but disabled.
    for (QAction* action : reportActions())
        action->setVisible(suitable || !hideUnsuitable || !row.isValid());
    ui->actionAdd_Measurement_to_Report->setEnabled(current && !isReported(current));
    ui->actionRemove_Measurement_from_Report->setEnabled(current && isReported(current));
    // With 2 of 5 results reported, both group actions are enabled. With none reported only adding
    // is, and with all 5 only removing.
    ui->actionAdd_to_Report->setEnabled(suitable && reported < mProxyModel->leafCount(row));
    ui->actionRemove_from_Report->setEnabled(reported > 0);
}

bool ResultViewer::canFileAt(const QModelIndex& row) const
{
    return mProxyModel->canReportAsGroup(row) || mProxyModel->canReportAsGroup(row.parent());
}

void ResultViewer::hideEvent(QHideEvent* event)
{
    // A spontaneous event comes from the window system, as when the window is minimised, and the
    // page is still the one in use. The actions are disabled directly because
    // updateReportActions() does nothing for a hidden viewer; cameOnScreen() and
    // cameBackOnScreen() set them again.
    if (mReport && !event->spontaneous()) {
        for (QAction* action : reportActions())
            action->setEnabled(false);
    }
    QFrame::hideEvent(event);
}

bool ResultViewer::isReported(const meas_index_struc* key) const
{
    QPoint location;
    QStringView name;
    bool reported = false;
    bool other = false;
    // The call fills in many values at once. The unwanted flags all go to the same dummy, and only
    // the reported flag is read.
    mMainWindow->getMeasFilterInfo(key, location, &other, &other, &other, &reported, &other, &other,
                                   ItemDataType::Measurement, name, name);
    return reported;
}

// Filing

void ResultViewer::reportCurrentMeasurement()
{
    const QModelIndex row = currentRow();
    meas_index_struc* key = currentMeasIndex();
    // The result in hand need not lie below the current row. Filing it then would put it under the
    // path of a node that it does not belong to.
    if (!row.isValid() || !key || isReported(key) || !mProxyModel->findMeasurement(row, key).isValid())
        return;
    const PaintingOff painting(*ui->resultTreeView);
    // The levels from the area down to the row are found or added first, then the result. The
    // pictures go to the result itself, while reportGroup() gives them to the group's level.
    mReport->addReportImages(addReportItem(nodePathReportItem(row), key));
    mCameraSound.play(1);
    updateReportActions();
}

void ResultViewer::reportCurrentGroup()
{
    const QModelIndex row = currentRow();
    if (!row.isValid())
        return;
    // reportGroup() creates its levels in any case, so a row with nothing left to file must not
    // get there.
    if (hasUnreported(row))
        reportGroup(row, [&](RepItem* level) { reportGroupBelow(level, row); });
    mCameraSound.play(2);
    updateReportActions();
}

void ResultViewer::reportShownMeasurements()
{
    const QModelIndex row = currentRow();
    if (!row.isValid())
        return;
    // A filter may have changed, or another row have become current, since the list was made.
    MeasKeys below;
    mProxyModel->collectMeasIndexes(row, &below);
    const QSet<meas_index_struc*> eligible(below.begin(), below.end());
    // A copy, because the walk still steps through the shown list, and refilter() below needs it
    // to find its place again.
    MeasKeys keys = mShownMeasurements;
    // Of 6 shown results, with 2 no longer below the row and 1 other already reported, 3 are
    // filed.
    keys.removeIf([&](meas_index_struc* key) { return !eligible.contains(key) || isReported(key); });

    if (!keys.isEmpty())
        reportGroup(row, [&](RepItem* level) { reportMeasurements(level, keys); });
    mCameraSound.play(2);
    // The reported flags have just changed, so the filters have to look at the results again.
    refilter(/*clearDetails=*/true);
}

void ResultViewer::reportGroup(const QModelIndex& node, const std::function<void(RepItem*)>& fillLevel)
{
    const WaitCursor wait;
    const PaintingOff painting(*ui->resultTreeView);
    // Destroyed before the two scopes above, so the panes are told while the tree's painting is
    // still off.
    const OneAnnouncement announcement(*mMainWindow);
    RepItem* level = nodePathReportItem(node);
    mReport->addReportImages(level);
    fillLevel(level);
}

bool ResultViewer::hasUnreported(const QModelIndex& node) const
{
    return mProxyModel->reportedCount(node) < mProxyModel->leafCount(node);
}

void ResultViewer::reportGroupBelow(RepItem* level, const QModelIndex& node)
{
    // Levels that the tree keeps closed, such as the layers under an action, still belong in the report.
    if (node.data(DataModel::ItemPointerRole).value<ResViewItem*>()->listsResults()) {
        MeasKeys keys;
        mProxyModel->collectMeasIndexes(node, &keys);
        // The list may include results that are reported already; reportMeasurements() passes over
        // them.
        return reportMeasurements(level, keys);
    }
    // A child with nothing left to file is skipped, so it adds no empty level. Of two children
    // with 3 of 3 and 1 of 4 results reported, only the second is entered.
    for (int row = 0; row < mProxyModel->rowCount(node); ++row) {
        if (const QModelIndex child = mProxyModel->index(row, 0, node); hasUnreported(child))
            reportGroupBelow(addReportItem(level, child), child);
    }
}

void ResultViewer::reportMeasurements(RepItem* level, const MeasKeys& keys)
{
    for (const meas_index_struc* key : keys) {
        if (!isReported(key))
            addReportItem(level, key);
    }
}

RepItem* ResultViewer::areaReportItem()
{
    return mReport->findOrAddReportItem(nullptr,
                                        report::levelData(AssessmentArea::displayName(mAreaType), "Assessment-Area"));
}

RepItem* ResultViewer::issueReportItem(RepItem* area)
{
    // A new issue goes before the first one of lower severity. For High these are Medium and Low,
    // so it lands behind the Critical and High issues that lead the list.
    const QStringList lower = mReportIssue->lowerSeverities();
    RepItem* issue = mReport->findOrAddReportItemSorted(area, report::levelData(mReportIssue->issueText(), issueType),
                                                        issueSeverity, lower);
    // The data used for the search holds only text and type. The severity is therefore passed on
    // separately, for an issue that was found as well as for a new one.
    issue->addAttributeSorted(issueSeverity, mReportIssue->severityText(), lower);
    return issue;
}

/// The node's level under the issue that the panel names, with all levels between.
RepItem* ResultViewer::nodePathReportItem(const QModelIndex& node)
{
    // The recursion climbs to the invalid index above the top row, where area and issue are found
    // or added, and adds the levels on its way back. For C under B under A the order is area,
    // issue, A, B, C.
    return node.isValid() ? addReportItem(nodePathReportItem(node.parent()), node) : issueReportItem(areaReportItem());
}

RepItem* ResultViewer::addReportItem(RepItem* parent, const QModelIndex& node)
{
    // A node without report data gets no level of its own. Returning the parent files whatever
    // lies below it one level higher and keeps the path unbroken.
    const std::unique_ptr<RepItemData> data = mProxyModel->createRepItemData(node);
    if (!data)
        return parent;

    const auto type = node.data(DataModel::ItemDataTypeRole).value<ItemDataType>();
    meas_index_struc first;
    // Only these two types take details from their first result. A layer index of 0 or more is
    // read below as the sign that there is one.
    if (type == ItemDataType::Action || type == ItemDataType::Category)
        mProxyModel->measIndexAt(node, 0, &first);
    QString text;
    if (first.meas_layer_ind >= 0 && type == ItemDataType::Action) {
        mMainWindow->getModelName(&first, text);
        data->addAttribute(checklistAttribute, mDataItemManager->itemName(ItemDataType::Checklist, first.chkid));
        data->addAttribute("Model", text);
    } else if (first.meas_layer_ind >= 0) {
        mMainWindow->getCategoryRange(&first, text);
        data->addAttribute("Range", text);
    }
    return mReport->findOrAddReportItem(parent, *data);
}

RepItem* ResultViewer::addReportItem(RepItem* level, const meas_index_struc* key)
{
    meas_text_info_struc info;
    QString x, y;
    mMainWindow->getOneMeasInfo(key, &info, x, y);
    RepItemData data = report::measurementData(*key);
    addMeasurementFields(data, info, x, y);

    // Actions of the same title share one level, which names only the checklist that came first.
    const QString checklist = mDataItemManager->itemName(ItemDataType::Checklist, key->chkid);
    // If results of checklist A are filed under an action before those of B, the level names A and
    // only B's results carry a checklist themselves. Without an action above, none is added.
    if (const RepItem* action = levelAbove(level, "Action");
        action && action->attribute(checklistAttribute) != checklist)
        data.addAttribute(checklistAttribute, checklist);

    bool changed = false;
    RepItem* item = mReport->addToReport(level, data, key, &changed);
    // A result that was in the report already keeps its place, so the returned item may lie
    // outside this level. The model is told only when the flag has really changed.
    if (changed)
        mCurrentModel->markReported(key, true);
    return item;
}

/// The item itself or its nearest ancestor of that type.
const RepItem* ResultViewer::levelAbove(const RepItem* item, const QString& type) const
{
    // A null item passes straight through, so callers may hand in the outcome of a search that
    // found nothing. The result is null when no level has the type.
    while (item && item->attribute(report::type) != type)
        item = mReport->reportItemParent(item);
    return item;
}

QString ResultViewer::currentMeasurementIssue() const
{
    // Without a report the key stays null, and that keeps the lines below from using mReport.
    const meas_index_struc* key = mReport ? currentMeasIndex() : nullptr;
    const RepItem* issue =
        key ? levelAbove(mReport->findReportItem(report::measurementData(*key)), issueType) : nullptr;
    return issue ? issue->attribute(report::name) : QString();
}

// Removing

void ResultViewer::on_actionRemove_Measurement_from_Report_triggered()
{
    guarded([&] {
        if (meas_index_struc* key = currentMeasIndex())
            unreportMeasurements({key});
    });
}

void ResultViewer::on_actionRemove_from_Report_triggered()
{
    guarded([&] {
        if (currentRow().isValid())
            removeGroupFromReport(currentRow());
    });
}

void ResultViewer::removeGroupFromReport(const QModelIndex& node)
{
    const WaitCursor wait;
    MeasKeys keys;
    // Includes results that were never reported. Only those that lose their flag come back from
    // the report as changed.
    mProxyModel->collectMeasIndexes(node, &keys);
    unreportMeasurements(keys);
}

void ResultViewer::unreportShownMeasurements()
{
    if (!currentRow().isValid())
        return;
    // Needs no check against the current row, because removal goes by the result and not by the
    // place where it was filed.
    unreportMeasurements(mShownMeasurements);
    refilter(/*clearDetails=*/true);
}

void ResultViewer::unreportMeasurements(const MeasKeys& keys)
{
    const PaintingOff painting(*ui->resultTreeView);
    MeasKeys changed;
    mReport->removeGroupFromReport(keys, &changed);
    mCurrentModel->markReported(changed, false);
    // Has to follow markReported(), since the actions are enabled by the reported counts.
    updateReportActions();
}
