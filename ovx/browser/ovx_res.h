#pragma once

#include "ovx/browser/ovx_camerasound.h"
#include "ovx/browser/ovx_restreeview.h"
#include "ovx/browser/ovx_services.h"
#include "ovx/data/ovx_resviewproxy.h"

#include <QFrame>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class Histogram;
class LayerStackup;
class QMenu;
class RepItem;
class ReportIssue;
enum class IssueLine;
class ResultFilter;

namespace Ui {
class resultViewerClass;
}

/// An area page's tree. It fills a model for each of the area's view types and shows one at a time.
///
/// The tree follows the filter bar, the layer table and the board's filter area. A viewer that is hidden only notes
/// that it is out of date, and catches up when it comes on screen.
///
/// The "shown list" holds the results of the node in hand; the navigation steps through it and on to the next node.
class ResultViewer : public QFrame {
    Q_OBJECT

public:
    explicit ResultViewer(QWidget* parent = nullptr);
    ~ResultViewer() override;

    /// Once. Nothing is owned.
    void init(AssessmentArea::AssessmentAreaType area, BrowserServices* mainWindow, LayerStackup* layerStackup,
              ResultFilter* resultFilter, Histogram* histogram, DataItemManager* dataItemManager);

    // Loading

    /// Drops all results, and with them the keys that were handed out. No view is shown afterwards.
    void reset();
    void addMeasurement(const MeasurementRecord& record);
    /// The view appears with the next refresh.
    void setViewType(ViewType viewType);
    void updateFilterPanel();
    void recomputeWeights(const AaManager* aaManager, AssessmentArea::AssessmentAreaType area);

    // Filter and order

    void cameOnScreen();
    /// The same page again, after its dock or window was hidden: the result in hand and the walk stay.
    void cameBackOnScreen();
    void setAreaFilter(int x1, int y1, int x2, int y2);
    /// For when tags have changed.
    void refilter(bool clearDetails);
    void reapplyOrder();

    // The results in hand

    void firstResult();
    void previousResult();
    void nextResult();
    void lastResult();
    void redisplayMeasurement();
    /// Takes every result below the current row for Show All, whatever range the histogram has.
    void showAllResults();
    void openShareListItem();
    /// Takes exactly the results whose viewed tag has changed.
    void updateViewedCount(const MeasKeys& changed, bool viewed);

    meas_index_struc* currentMeasIndex() const;
    Selection selection() const;
    /// From 1; 0 without a current result.
    int currentMeasNumber() const { return mPosition + 1; }
    /// Of the results that the walk goes through before it moves on to the next node, as the filters left them.
    int shownCount() const { return int(mShownMeasurements.size()); }
    bool shownMeasurements(MeasKeys* out);
    QString currentNodePath() const;

    // The report. Results are filed under the issue that the page's panel names, and each of them only once.

    /// Once, after init. The panel is not owned, and is hidden when the window has no report.
    void initReporting(ReportIssue* reportIssue);
    void reportCurrentMeasurement();
    void reportCurrentGroup();
    void reportShownMeasurements();
    void unreportShownMeasurements();
    /// Empty when the current result is not in the report.
    QString currentMeasurementIssue() const;

    // The canned messages of the current node. Editing needs the lock.

    bool lockCannedMessages(QString* holder);
    void unlockCannedMessages();
    void reloadCannedMessages();
    void addCannedMessage(const QString& text);
    void updateCannedMessage(const QString& oldText, const QString& newText);
    void removeCannedMessage(const QString& text);

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_resultTreeView_clicked(const QModelIndex& index);
    void on_actionToggle_feature_classification_triggered();
    void on_actionExpand_All_triggered();
    void on_actionCollapse_All_triggered();
    void on_actionRemove_Measurement_from_Report_triggered();
    void on_actionRemove_from_Report_triggered();
    void context_Menu_aboutToShow();
    void layerStackup_layerFilterChanged(const QList<int>& layerIds);
    void resultFilter_viewChanged(ViewType viewType);
    void resultFilter_filterChanged();
    void resultFilter_orderChanged(OrderType order);
    void resultFilter_severityChanged(int severity);
    void histogram_histogramFilterChanged(double low, double high);

private:
    enum class End { First, Last };
    struct ValueRange {
        double low;
        double high;
    };

    void connectSignals();
    QModelIndex currentRow() const;
    void detachModel();

    bool readFilterBar();
    void refreshAfterFilterChange(bool clearDetails = true);
    void refreshTree();
    void followFilters();
    void saveTreeState();
    void sortTree();

    void selectNode(const QModelIndex& index);
    bool isNetOfNetlist(const QModelIndex& index) const;
    void showResults(const QModelIndex& index, bool nodeSelected, bool updateHistogram,
                     std::optional<ValueRange> range = {});
    void setShownList(const MeasKeys& shown);
    void offerNavigation();
    void collectShownList(const QModelIndex& index, MeasKeys* out) const;
    void showNetDetails(const QModelIndex& index);
    void forgetShownList();
    const CategoryFlagsInfo* categoryStatistics(const QModelIndex& index) const;

    QModelIndex leafAt(QModelIndex index, End end) const;
    void holdResultsOf(const QModelIndex& leaf);
    void goToEnd(const QModelIndex& node, End end);
    void step(End towards);
    void displayCurrentMeasurement();
    bool currentMeasurementList(MeasKeys* out);

    QList<QAction*> reportActions() const;
    /// The menu leaves out what the row never allows. On the tool bar that would move the buttons at every click.
    void updateReportActions(bool hideUnsuitable = false);
    bool isReported(const meas_index_struc* key) const;
    bool hasUnreported(const QModelIndex& node) const;
    void reportGroup(const QModelIndex& node, const std::function<void(RepItem*)>& fillLevel);
    void reportGroupBelow(RepItem* level, const QModelIndex& node);
    void reportMeasurements(RepItem* level, const MeasKeys& keys);
    RepItem* areaReportItem();
    RepItem* issueReportItem(RepItem* area);
    RepItem* nodePathReportItem(const QModelIndex& node);
    RepItem* addReportItem(RepItem* parent, const QModelIndex& node);
    RepItem* addReportItem(RepItem* level, const meas_index_struc* key);
    const RepItem* levelAbove(const RepItem* item, const QString& type) const;
    void removeGroupFromReport(const QModelIndex& node);
    void unreportMeasurements(const MeasKeys& keys);
    /// Results can be filed at the row: as a group, or as one result.
    bool canFileAt(const QModelIndex& row) const;
    void showCannedMessages(const QModelIndex& node, IssueLine line);
    void followCurrentRow();
    RepItem* currentCannedMessageGroup() const;

    std::unique_ptr<Ui::resultViewerClass> ui;
    QMenu* mContextMenu;
    BrowserServices* mMainWindow = nullptr;
    ReportServices* mReport = nullptr; ///< null in a window without a report
    ReportIssue* mReportIssue = nullptr;
    CameraSound mCameraSound;
    LayerStackup* mLayerStackup = nullptr;
    ResultFilter* mResultFilter = nullptr;
    Histogram* mHistogram = nullptr;
    DataItemManager* mDataItemManager = nullptr;
    AssessmentArea::AssessmentAreaType mAreaType = AssessmentArea::Undefined;

    // Each of these points into the one before.
    std::deque<MeasData> mMeasData;
    std::map<ViewType, std::unique_ptr<DataModel>> mModels;
    std::unique_ptr<ResViewSortFilterProxyModel> mSortFilterProxy; ///< without a model until a view is refreshed
    std::unique_ptr<ResViewProxyModel> mProxyModel;

    ViewType mViewType = ViewType::None;
    DataModel* mCurrentModel = nullptr;
    std::map<ViewType, TreeViewState> mTreeStates;

    FilterData mBarFilter;
    std::optional<QList<int>> mLayerIds;
    std::optional<limits_struc> mArea;
    OrderType mOrder = OrderType::ByWeight;
    bool mFilterOutOfDate = true;
    bool mOrderOutOfDate = true;

    MeasKeys mShownMeasurements;
    int mShownNodeKey = -1;           ///< the node whose results those are
    MeasKeys mWholeRowResults;        ///< what Show All took when it was pressed, until the shown list changes
    int mWholeRowKey = -1;            ///< the node whose results those are
    QHash<int, int> mLayerSeverities; ///< of that node
    int mPosition = -1;               ///< of the current result in the shown list
    /// The result in hand was filtered away: none is current, and the next step forwards goes to the one at the
    /// position.
    bool mAtGap = false;
    std::optional<ValueRange> mRange; ///< of the histogram, that narrows the shown list
    QPersistentModelIndex mDisplayedIndex;
    std::optional<std::pair<QString, QString>> mCannedMessageGroup; ///< whose messages the issue panel offers
};
