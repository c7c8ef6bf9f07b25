// The step's report: binding it, checking it against the results, and filing results in it.

#include "ovx/mainwindow/ovx_resview.h"

#include "host/iol.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_reportitems.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ovx/mainwindow/ovx_reporttags.h"
#include "ui_ovx_resview.h"

#include <QMessageBox>

namespace {

// Binds the window to its step's report, checks it, and files results in it or takes them out.
// loadStepReport takes a model that is already there or has the host read one through report() and
// readReport; validateReport or buildReportTree then sets the header and body items. The model,
// its id and these two items belong together and are dropped together. Each edit announces the
// change to the host before it touches the tree, and moves the reported tags along with the items.
// A report that fails a check goes through announceReset before it is reset.
constexpr auto reportEntityName = "ovx_report.xml";
constexpr auto mainTag = "Report";
constexpr auto headerTag = "ReportHeader";
constexpr auto bodyTag = "ReportBody";

/// Removes an item and every level above it that is left empty.
void removeWithEmptyLevels(RepModel& model, RepItem* item)
{
    // The parent has to be read before the item leaves the tree. The climb ends at the first
    // ancestor that still has children or is not tagged as a level. With level A holding only
    // level B, and B only one result, removing the result takes B and A as well.
    do {
        RepItem* parent = model.repItemParent(item);
        model.removeFromReport(item);
        item = parent;
    } while (item->children().empty() && item->data()->tag() == report::levelTag);
}

} // namespace

RepModel* Resview::report()
{
    // Created at the first request, so the host's call for the model during a read and all later
    // calls get the same one.
    if (!mReport)
        mReport = new RepModel;
    return mReport;
}

bool Resview::isReport(DID dzrId, const RepModel* rep) const
{
    // Both must match: the same model under another id, or another model under the same id, is not
    // this window's report.
    return dzrId == mReportId && rep == mReport;
}

void Resview::releaseReport()
{
    // The model is let go, not deleted. The header and body items live inside it, so they must not
    // outlast this pointer, and a null mReport lets loadStepReport bind again.
    mReport = nullptr;
    mReportHeaderItem = mReportBodyItem = nullptr;
    mReportId = -1;
}

void Resview::loadStepReport()
{
    // A report that is already bound is kept, so a second call neither reads nor validates it
    // again.
    if (mReport)
        return;
    const DID stepId = mBoardViewer->getStepID();
    bool exists = false;
    DID dzrId = -1;
    OVX_THROW_IF_FAILED(dml__data_exists(DML_ENT_TYPE_DZR, reportEntityName, stepId, &exists, &dzrId));
    if (exists) {
        // The model comes from the host as it stands and readReport is not involved, so the id
        // must be set and the tree checked here.
        OVX_THROW_IF_FAILED(ovx__proxy_get_report(dzrId, &mReport));
        mReportId = dzrId;
        validateReport();
    } else {
        // The host calls back for report() and readReport().
        OVX_THROW_IF_FAILED(iol__pholan_read(stepId, DML_ENT_TYPE_DZR, reportEntityName, &dzrId));
    }
    // Also for a report that was read before: that window may have failed before it got here.
    bool cutShort = false;
    OVX_THROW_IF_FAILED(iol__pholan_save_was_cut_short(stepId, &cutShort));
    if (cutShort)
        report::restoreTags(*mReport, *mBoardViewer, stepChecklists());
}

void Resview::readReport(DID dzrId, const QString& path)
{
    // This fills the model that report() handed out, so the host must have asked for that one
    // first.
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    mReportId = dzrId;
    bool exists = false;
    OVX_THROW_IF_FAILED(qor__unix_check_existance(path, &exists));
    // A missing file is no error: the step gets an empty tree without a message. A damaged file
    // goes on to validateReport, which announces the reset, and other failures throw.
    if (!exists)
        return buildReportTree();

    // A damaged file leaves the model empty, and so invalid.
    if (const int status = mReport->loadReport(path); status != QOR_ERR_FORMAT)
        OVX_THROW_IF_FAILED(status);
    validateReport();
}

void Resview::buildReportTree()
{
    // The reset empties the model, so the old header and body pointers must be replaced at once.
    // The main item comes first because the other two hang from it, and the result has just the
    // shape that validateReport accepts.
    mReport->reset();
    mReport->updateMainItem(mainTag);
    RepItem* mainItem = mReport->findRepItem(mainTag);
    mReportHeaderItem = mReport->addRepItem(mainItem, headerTag, {}, QString());
    mReportBodyItem = mReport->addRepItem(mainItem, bodyTag, {}, QString());
}

void Resview::validateReport()
{
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    const RepItem* mainItem = mReport->findRepItem(mainTag);
    mReportHeaderItem = mReport->findRepItem(headerTag);
    mReportBodyItem = mReport->findRepItem(bodyTag);
    // Finding an item by its tag is not enough. A body nested inside the header would be found
    // too, but its parent is the header and not the main item, so the report counts as invalid.
    const auto standsAtTop = [&](const RepItem* item) { return item && mReport->repItemParent(item) == mainItem; };
    // The main item is tested first: if it were null, a header without a parent would compare
    // equal to it and pass as standing at the top.
    if (mainItem && !mReport->repItemParent(mainItem) && standsAtTop(mReportHeaderItem) && standsAtTop(mReportBodyItem))
        return;
    // The host keeps a copy of a file that it could not make sense of.
    announceReset(translated(2869, "OVX Report Issue"),
                  translated(2870, "The report data or structure seem to be invalid.\nOVX report will be reset."),
                  /*copyKept=*/true);
    // Needed before anything else uses the report, since the header and body pointers may be null
    // at this point. In silent mode announceReset has thrown and the report stays as it was read.
    resetReport();
}

void Resview::reattachReportItems(const QList<ChecklistSpec>& checklists)
{
    if (mReport)
        report::reattachTemporaryResults(*mReport, *mBoardViewer, checklists);
}

void Resview::checkReportConsistency(QList<ChecklistSpec> loaded, int reportedCount)
{
    // The list is taken by value so that it can be trimmed here. Excluded checklists take no part
    // in the comparison.
    loaded.removeIf([&](const ChecklistSpec& spec) { return mAaManager->excludedChecklists()->contains(spec.name); });
    if (!mReport || report::agreesWithTags(*mReport, *mBoardViewer, loaded, reportedCount))
        return;
    // An empty report leaves nothing worth a copy.
    const bool keepsCopy = !mReportBodyItem->children().empty();
    announceReset(translated(733, "OVX Report Issue"),
                  translated(734,
                             "The number of reported measurements is inconsistent with\nthe number of "
                             "measurements that are flagged as reported.\nOVX report will be reset."),
                  keepsCopy);
    // The copy must be made before resetReport empties the tree. If it fails, the exception leaves
    // report and flags as they are.
    if (keepsCopy)
        OVX_THROW_IF_FAILED(iol__pholan_keep_dzr(mReportId));
    resetReport();
}

void Resview::announceReset(const QString& title, const QString& text, bool copyKept)
{
    if (mSilent) {
        // The last line of the text announces the reset, which does not happen in silent mode, so
        // section() cuts it off. "A.\nB.\nWill be reset." is logged as "A. B. The report is left
        // as it is." A changed or translated text must keep that notice on a line of its own at
        // the end.
        ovx::log("ERROR", text.section('\n', 0, -2).simplified() + " The report is left as it is.");
        throw InternalException(OVX_ERR_BAD_REPORT);
    }
    ovx::log("WARNING", text);
    // Loads often run under a wait cursor, which would look wrong over a box that waits for a
    // click.
    const ArrowCursor cursor;
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    if (copyKept)
        box.setInformativeText(translated(735, "A copy of what it held is kept in the step's folder of the job."));
    box.exec();
    // The host may have closed the window meanwhile. Failing keeps it from saving a report that was never mended.
    OVX_CHECK(!isClosed() && L_PTR(this->mReport), OVX_ERR_MISSING);
}

/// Those that are not loaded too: the report has results of all.
QList<ChecklistSpec> Resview::stepChecklists() const
{
    QList<dml_chklist_struc> found;
    bool revisionCompare = false;
    OVX_THROW_IF_FAILED(dml__ovx_get_chklists(mBoardViewer->getStepID(), &found, &revisionCompare));
    QList<ChecklistSpec> checklists;
    for (const dml_chklist_struc& checklist : std::as_const(found))
        checklists.append({checklist.id, checklist.name, checklist.name, checklist.count});
    return checklists;
}

void Resview::resetReport()
{
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    // The calls that can fail come before the tree is rebuilt, so items are not lost while their
    // flags still stand.
    OVX_THROW_IF_FAILED(dml__data_change_update(mReportId));
    OVX_THROW_IF_FAILED(OvxDataManager::resetReportedFlags(mBoardViewer->getStepID(), stepChecklists()));
    buildReportTree();
    // Filters can depend on the reported flags that were just cleared, so the shown results are
    // worked out again.
    ui->resultViewerWidget->refilterAll();
}

void Resview::getReportActions(QAction** reportCurrent, QAction** reportGroup)
{
    *reportCurrent = ui->actionAdd_Measurement_to_Report;
    *reportGroup = ui->actionAdd_to_Report;
}

RepItem* Resview::findOrAddReportItem(RepItem* parent, const RepItemData& data)
{
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    // A null parent means the body, so callers can file at the top level without knowing the tree.
    // Items are matched by their name attribute, and an existing one is returned instead of a
    // second.
    return mReport->findOrAddRepItem(parent ? parent : mReportBodyItem, data, report::name);
}

RepItem* Resview::findOrAddReportItemSorted(RepItem* parent, const RepItemData& data, const QString& sortAttribute,
                                            const QStringList& lowerValues)
{
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    return mReport->findOrAddRepItemSorted(parent ? parent : mReportBodyItem, data, report::name, sortAttribute,
                                           lowerValues);
}

RepItem* Resview::addToReport(RepItem* parent, const RepItemData& data, const meas_index_struc* measIndex,
                              bool* changed)
{
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    // Whatever can fail comes first, so that item and flag change together.
    OVX_THROW_IF_FAILED(dml__data_change_update(mReportId));
    // The search covers the whole report, not just the parent. A result that was filed before
    // keeps its place and data, and the given parent is then ignored.
    RepItem* item = findReportItem(data);
    if (!item)
        item = findOrAddReportItem(parent, report::withOrigin(data, *mBoardViewer, *measIndex));
    *changed = mBoardViewer->setReportedTag(measIndex, true);
    emit measurementChanged();
    return item;
}

void Resview::addReportImages(RepItem* item)
{
    if (!mReport)
        return;
    // A view mode or a closed dock may hide the board or its overview. Their frames then hold no picture, and a
    // result is filed without one rather than with an empty one.
    QWidget* board = ui->boardViewerWidget->boardWidget();
    QWidget* overview = ui->boardNavigatorWidget->navigatorFrame();
    // Visibility is judged relative to this window, so a window that is itself hidden does not
    // count as a hidden board; a closed dock inside it does.
    const bool boardShown = board->isVisibleTo(this);
    const bool overviewShown = overview->isVisibleTo(this);
    if (boardShown) {
        int x = 0, y = 0, width = 0, height = 0;
        mBoardViewer->getSharelistSquare(&x, &y, &width, &height);
        // Only the share list's square is cut out of the board, not the whole widget.
        mReport->addAttribute(item, "Image", board->grab({x, y, width, height}).toImage());
    }
    if (overviewShown)
        mReport->addAttribute(item, "Overview", overview->grab().toImage());
    if (!boardShown && !overviewShown)
        showStatusMessage(
            translated(4711, "Filed without pictures: the window shows neither the board nor its overview."));
    else if (!boardShown)
        showStatusMessage(translated(4712, "Filed without a picture of the board, which the window does not show."));
    else if (!overviewShown)
        showStatusMessage(
            translated(4713, "Filed without a picture of the board overview, which the window does not show."));
}

RepItem* Resview::findReportItem(const RepItemData& data) const
{
    // Null means either that there is no report or that the item is not in it; callers need not
    // tell these apart.
    return mReport ? mReport->findRepItem(data, report::name) : nullptr;
}

RepItem* Resview::reportItemParent(const RepItem* item) const
{
    return mReport ? mReport->repItemParent(item) : nullptr;
}

void Resview::removeGroupFromReport(const MeasKeys& measurements, MeasKeys* changed)
{
    if (!mReport)
        return;
    OVX_THROW_IF_FAILED(dml__data_change_update(mReportId));
    for (meas_index_struc* measIndex : measurements) {
        const RepItemData data = report::measurementData(*measIndex);
        // A result may have been filed in several places. Each pass removes one item, and the loop
        // ends when none is found.
        while (RepItem* item = findReportItem(data))
            removeWithEmptyLevels(*mReport, item);
        // Only results whose tag really changed are passed back. If one of three was not tagged,
        // the caller gets two. The list is added to, not cleared.
        if (mBoardViewer->setReportedTag(measIndex, false))
            changed->append(measIndex);
    }
    emit measurementChanged();
}
