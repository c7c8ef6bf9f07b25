// OvxDashboard: its tabs, and the requests that it passes on to the page on screen.

#include "ovx/browser/ovx_ovxdb.h"

#include "ovx/browser/ovx_res.h"
#include "ovx/browser/ovx_resdetail.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_ovxdb.h"

namespace {

/// Calls an operation of a panel that may be absent, in which case the answer is null, false or empty.
template <class Panel, class Operation, class... Arguments>
auto passOn(Panel* panel, Operation operation, const Arguments&... arguments)
{
    using Answer = std::invoke_result_t<Operation, Panel*, const Arguments&...>;
    // Answer() is a value-initialised result, so a pointer comes out null and a bool false. When
    // the operation returns nothing, void() is a valid expression as well, so one template serves
    // requests and questions alike.
    return panel ? (panel->*operation)(arguments...) : Answer();
}

// The tabs go on the side that the dock is attached to. The top area shares the default with
// values that name no side, such as Qt::NoDockWidgetArea.
QTabWidget::TabPosition tabPosition(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea:
        return QTabWidget::West;
    case Qt::RightDockWidgetArea:
        return QTabWidget::East;
    case Qt::BottomDockWidgetArea:
        return QTabWidget::South;
    default:
        return QTabWidget::North;
    }
}

} // namespace

OvxDashboard::OvxDashboard(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::ovxDashboardClass>())
    , mDataItemManager(std::make_unique<DataItemManager>())
{
    ui->setupUi(this);
    // Must follow setupUi(), which creates the widgets that the map points to.
    registerViewers();
}

OvxDashboard::~OvxDashboard()
{
    // The pages use the dictionary, and their going changes the current tab.
    ui->tabWidget->disconnect(this);
    // Deleted by hand while mViewers, mDataItemManager and ui still exist. Left to the base class,
    // the pages would be destroyed after these members.
    delete ui->tabWidget;
}

void OvxDashboard::registerViewers()
{
    // This table alone ties an area to its page. For an area without an entry, value() answers
    // null: loadAction() then skips its results, and choosing it in the summary does nothing. QMap
    // iterates by enum value, so loops over the map do not follow the order of the tabs.
    mViewers = {
        {AssessmentArea::Etch, ui->etchAAWidget},
        {AssessmentArea::Solder, ui->solderAAWidget},
        {AssessmentArea::Mechanical, ui->mechanicalAAWidget},
        {AssessmentArea::ComponentPlacement, ui->componentAAWidget},
        {AssessmentArea::Quality, ui->qualityAAWidget},
        {AssessmentArea::ProcessSetup, ui->processAAWidget},
        {AssessmentArea::Handling, ui->handlingAAWidget},
        {AssessmentArea::Netlist, ui->netlistAAWidget},
        {AssessmentArea::LayerCompare, ui->layercompareAAWidget},
        {AssessmentArea::Undefined, ui->otherAAWidget},
    };
}

/// -1 once the page's tab has been removed.
int OvxDashboard::tabIndex(const AAResultViewer* page) const
{
    // The tab widget knows the widget that holds the page, not the page itself, so each page has
    // to stay a direct child of its tab's widget.
    return ui->tabWidget->indexOf(page->parentWidget());
}

void OvxDashboard::selectTab(const QString& name)
{
    // An empty name leaves the current tab as it is, while an unknown one leads to the summary.
    if (name.isEmpty())
        return;
    // Searches from the last tab down and stops at the summary without comparing its text. With
    // tabs 0 to 3 and a name that fits tab 2, index goes 3, 2 and stays there; with a name that
    // fits none it goes 3, 2, 1, 0.
    int index = ui->tabWidget->count() - 1;
    while (index > summaryTab && ui->tabWidget->tabText(index).compare(name, Qt::CaseInsensitive) != 0)
        --index;
    ui->tabWidget->setCurrentIndex(index);
}

QStringList OvxDashboard::tabTexts() const
{
    QStringList texts;
    for (int index = 0; index < ui->tabWidget->count(); ++index)
        texts << ui->tabWidget->tabText(index);
    return texts;
}

void OvxDashboard::on_selectAAWidget_aaSelected(AssessmentArea::AssessmentAreaType aaType)
{
    guarded([&] {
        // The comparison also rules out -1, the index of a page whose tab has been removed.
        // Setting the index shows the page, and eventFilter() does the rest.
        if (const AAResultViewer* page = mViewers.value(aaType); page && tabIndex(page) > summaryTab)
            ui->tabWidget->setCurrentIndex(tabIndex(page));
    });
}

void OvxDashboard::on_tabWidget_currentChanged(int tabPageIndex)
{
    guarded([&] {
        // An area page announces itself by its Show event, which ends in leavePageOnScreen(). The
        // summary is no such page, so the page that was left has to be dealt with here.
        if (tabPageIndex == summaryTab)
            leavePageOnScreen(nullptr);
        // The tab can change before init() has set mResview, and the index is -1 when no tab is
        // current.
        if (!mResview || tabPageIndex < 0)
            return;
        mResview->updateCategoryDescription();
        if (tabPageIndex == summaryTab) {
            ui->selectAAWidget->refresh();
            // Nothing is in hand under the summary.
            mResview->showSelection();
        }
    });
}

bool OvxDashboard::eventFilter(QObject* watched, QEvent* event)
{
    // A window that comes back from being minimised has not changed its tab.
    const bool shown = event->type() == QEvent::Show && !event->spontaneous();
    auto* page = shown ? qobject_cast<AAResultViewer*>(watched) : nullptr;
    // Other events and other objects, and a page whose tab is gone (index -1), take the ordinary
    // way.
    if (!page || tabIndex(page) <= summaryTab)
        return QFrame::eventFilter(watched, event);

    // What counts is mPageOnScreen, not whether the page was hidden. Going from tab 2 to the
    // summary and back brings the page on screen anew, since the summary has set the pointer to
    // null. Hiding and showing the dock on tab 2 leaves the pointer as it was, so the page has
    // merely come back.
    guarded([&] {
        // A page that comes back with its dock, when the view mode changes, keeps its result in hand.
        if (mPageOnScreen == page)
            return page->resultViewer()->cameBackOnScreen();
        leavePageOnScreen(page);
        // In this order, because the window answers by resetting the layer filter.
        emit tabChanged(tabIndex(page));
        page->resultViewer()->cameOnScreen();
    });
    // True ends the event here, so the page's own event handling does not get a Show that was
    // dealt with above.
    return true;
}

void OvxDashboard::leavePageOnScreen(AAResultViewer* next)
{
    // The pointer is changed before the old page is called, so anything which that call sets off
    // already finds the new state. Nothing is taken off the board when there was no page before,
    // or when the page stays the same.
    if (AAResultViewer* left = std::exchange(mPageOnScreen, next); left && left != next)
        left->resultDetails()->takeNetsOffBoard();
}

void OvxDashboard::setDockArea(Qt::DockWidgetArea area)
{
    ui->tabWidget->setTabPosition(tabPosition(area));
    const bool atSide = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    for (AAResultViewer* page : std::as_const(mViewers))
        page->setOrientation(atSide ? Qt::Vertical : Qt::Horizontal);
}

void OvxDashboard::refreshWeights()
{
    // Covers the pages without a tab on screen too, each with the weights of its own area.
    for (const auto [area, page] : mViewers.asKeyValueRange())
        page->resultViewer()->recomputeWeights(mAaManager, area);
    // The summary is refreshed when its tab comes up. If it is up already no signal will come, so
    // the slot is called directly; otherwise the next visit does it.
    if (ui->tabWidget->currentIndex() == summaryTab)
        on_tabWidget_currentChanged(summaryTab);
}

void OvxDashboard::refilterAll()
{
    for (const AAResultViewer* page : std::as_const(mViewers))
        page->resultViewer()->refilter(/*clearDetails=*/true);
}

void OvxDashboard::setAreaFilter(int x1, int y1, int x2, int y2)
{
    for (const AAResultViewer* page : std::as_const(mViewers))
        page->resultViewer()->setAreaFilter(x1, y1, x2, y2);
}

AAResultViewer* OvxDashboard::currentAAResultViewer() const
{
    // Goes by the current tab, not by mPageOnScreen, which changes only when a page is shown or
    // the summary comes up. Under the summary no parent matches.
    for (AAResultViewer* page : mViewers) {
        if (page->parentWidget() == ui->tabWidget->currentWidget())
            return page;
    }
    return nullptr;
}

ResultViewer* OvxDashboard::currentResultViewer() const
{
    // Requests pass two such steps: without a page this gives a null viewer, and the passOn() of
    // the caller turns that into an empty answer. Callers therefore need no test of their own.
    return passOn(currentAAResultViewer(), &AAResultViewer::resultViewer);
}

ResultDetails* OvxDashboard::currentResultDetails() const
{
    return passOn(currentAAResultViewer(), &AAResultViewer::resultDetails);
}

void OvxDashboard::firstResult()
{
    passOn(currentResultViewer(), &ResultViewer::firstResult);
}

void OvxDashboard::previousResult()
{
    passOn(currentResultViewer(), &ResultViewer::previousResult);
}

void OvxDashboard::nextResult()
{
    passOn(currentResultViewer(), &ResultViewer::nextResult);
}

void OvxDashboard::lastResult()
{
    passOn(currentResultViewer(), &ResultViewer::lastResult);
}

void OvxDashboard::redisplayMeasurement()
{
    passOn(currentResultViewer(), &ResultViewer::redisplayMeasurement);
}

void OvxDashboard::showAllResults()
{
    passOn(currentResultViewer(), &ResultViewer::showAllResults);
}

void OvxDashboard::openShareListItem()
{
    passOn(currentResultViewer(), &ResultViewer::openShareListItem);
}

meas_index_struc* OvxDashboard::currentMeasIndex() const
{
    return passOn(currentResultViewer(), &ResultViewer::currentMeasIndex);
}

Selection OvxDashboard::selection() const
{
    return passOn(currentResultViewer(), &ResultViewer::selection);
}

bool OvxDashboard::shownMeasurements(MeasKeys* out) const
{
    // Under the summary the answer is false and *out stays as the caller had it, so it must not be
    // read as an empty result.
    return passOn(currentResultViewer(), &ResultViewer::shownMeasurements, out);
}

QString OvxDashboard::currentNodePath() const
{
    return passOn(currentResultViewer(), &ResultViewer::currentNodePath);
}

void OvxDashboard::updateViewedCount(const MeasKeys& changed, bool viewed)
{
    passOn(currentResultViewer(), &ResultViewer::updateViewedCount, changed, viewed);
}

void OvxDashboard::refilter(bool clearDetails)
{
    passOn(currentResultViewer(), &ResultViewer::refilter, clearDetails);
}

void OvxDashboard::reapplyOrder()
{
    passOn(currentResultViewer(), &ResultViewer::reapplyOrder);
}

void OvxDashboard::reportCurrentMeasurement()
{
    passOn(currentResultViewer(), &ResultViewer::reportCurrentMeasurement);
}

void OvxDashboard::reportCurrentGroup()
{
    passOn(currentResultViewer(), &ResultViewer::reportCurrentGroup);
}

void OvxDashboard::reportShownMeasurements()
{
    passOn(currentResultViewer(), &ResultViewer::reportShownMeasurements);
}

void OvxDashboard::unreportShownMeasurements()
{
    passOn(currentResultViewer(), &ResultViewer::unreportShownMeasurements);
}

void OvxDashboard::showCategoryDescription(bool show)
{
    passOn(currentResultDetails(), &ResultDetails::showCategoryDescription, show);
}

void OvxDashboard::setCategoryMode(bool categoryMode)
{
    passOn(currentResultDetails(), &ResultDetails::setCategoryMode, categoryMode);
}

void OvxDashboard::clearDetails()
{
    passOn(currentResultDetails(), &ResultDetails::clear);
}

void OvxDashboard::showCategory(const QString& title, const QString& displayName, const QString& description,
                                const QString& picturePath, const MeasKeys& results, bool updateHistogram)
{
    passOn(currentResultDetails(), &ResultDetails::showCategory, title, displayName, description, picturePath, results,
           updateHistogram);
}

void OvxDashboard::showNet(const QString& netName)
{
    passOn(currentResultDetails(), &ResultDetails::showNet, netName);
}

void OvxDashboard::clearNetHighlights()
{
    passOn(currentResultDetails(), &ResultDetails::clearNetHighlights);
}

void OvxDashboard::updateNetlistLayers(const lyr_disp_info_struc* layers, int count)
{
    passOn(currentResultDetails(), &ResultDetails::updateNetlistLayers, layers, count);
}

void OvxDashboard::showMeasurement(const meas_text_info_struc* record)
{
    // Written out instead of using passOn(), because it takes from one panel of the page and gives
    // to the other: the number, the count and the issue come from the viewer and go to the details
    // with the record.
    if (const AAResultViewer* page = currentAAResultViewer()) {
        const ResultViewer* viewer = page->resultViewer();
        page->resultDetails()->showMeasurement(record, viewer->currentMeasNumber(), viewer->shownCount(),
                                               viewer->currentMeasurementIssue());
    }
}
