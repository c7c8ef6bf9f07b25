#pragma once

// What the result browser needs of the main window. Each panel takes the narrowest interface that serves it.

#include "ovx/data/ovx_measurementsource.h"

#include <QHash>
#include <QObject>

#include <optional>

class CategoryFlagsInfo;
class ReportServices;

/// Keys of results. They point into the measurement data of a result viewer.
using MeasKeys = QList<meas_index_struc*>;

/// What the page on screen has in hand: the row the user is on, and of its results those that the walk steps through.
/// A row whose results are not shown, such as an action's, has none here.
struct Selection {
    MeasKeys results;                ///< the shown list, which the histogram's range may narrow down
    QHash<int, int> layerSeverities; ///< the worst severity of those results on each layer
    const CategoryFlagsInfo* statistics = nullptr;
    int severityIndex = 0;
    const meas_index_struc* inHand = nullptr; ///< the current result
    /// Every result below the current row, the histogram's range aside, once Show All was pressed on it.
    std::optional<MeasKeys> wholeRow;
};

/// The main window's signals, for panels that do not know its class.
class WindowSignals : public QObject {
    Q_OBJECT

signals:
    void unitsChanged(qor_units_enum units);
    /// A tag of a result changed, or the report did.
    void measurementChanged();
    void severityChanged(int severity);
};

class WindowServices {
public:
    virtual WindowSignals& windowSignals() = 0;
    virtual bool isSilent() const = 0;
    virtual bool isReportingEnabled() const = 0;
    virtual ReportServices* reportServices() { return nullptr; }
    virtual void increaseBusy() = 0;
    virtual void decreaseBusy() = 0;
    virtual void setCustomizationTitle(int level, const QString& dcName, const QString& fileName) = 0;
    virtual void updateCategoryDescription() = 0;

protected:
    ~WindowServices() = default;
};

/// While one exists, the window ignores what the board reports.
class BusyScope {
public:
    explicit BusyScope(WindowServices& window)
        : mWindow(window)
    {
        mWindow.increaseBusy();
    }
    ~BusyScope() { mWindow.decreaseBusy(); }
    Q_DISABLE_COPY_MOVE(BusyScope)

private:
    WindowServices& mWindow;
};

/// Reading results.
class MeasurementServices : public MeasurementSource {
public:
    virtual int getChecklistActions(const QString& checklist, QList<ActionInfo>& actions) = 0;
    virtual int getActionCategories(const QString& checklist, int actionIndex, QString& actionText,
                                    QList<categoryInfo>& categories, int* numMeas) = 0;
    virtual void setupOrderedMeasCollection(int checklistId, int actionIndex,
                                            ordered_meas_collection_struc** collection) = 0;
    virtual bool getMeasInfo(ordered_meas_collection_struc* collection, int* categoryIndex, int* layerId,
                             QString& layerName, int* layerIndex, int* measLayerIndex, int* severity, bool* viewed,
                             bool* reported, sres_meas_feature_info_struc* feature1,
                             sres_meas_feature_info_struc* feature2) = 0;
    virtual void deleteOrderedMeasCollection(ordered_meas_collection_struc* collection) = 0;

    virtual void getOneMeasInfo(const meas_index_struc* measIndex, meas_text_info_struc* measTextInfo,
                                QString& locationX, QString& locationY) = 0;
    virtual void getCategoryRange(const meas_index_struc* key, QString& range) = 0;
    virtual void getModelName(const meas_index_struc* key, QString& model) = 0;
    virtual void getSeverityColors(const meas_index_struc* key, QList<QColor>* colors) = 0;
    virtual void getRangeType(const meas_index_struc* key, erf_range_type_enum* type) = 0;
    virtual void getMeasurementHistogramInfo(const MeasKeys& results, QList<double>& values, qor_units_enum* units,
                                             QString& title, QList<int>& thresholds, int* direction,
                                             QList<QColor>& colours) = 0;

protected:
    ~MeasurementServices() = default;
};

/// The board and its layers.
class BoardServices {
public:
    virtual int getLayers(QList<layerInfo>& layers) = 0;
    virtual void getWorkLayer(int* workLyrid) = 0;
    virtual void setWorkLayer(int layerId) = 0;
    virtual void getSnapLayer(int* snapLyrid) = 0;
    virtual void setDistributionMode(bool distribution, bool userSwitch) = 0;
    virtual EBoardView::ZoomMode netlistZoomMode() const = 0;

protected:
    ~BoardServices() = default;
};

/// Showing and tagging the results in hand.
class SelectionServices {
public:
    virtual void resultsSelected(const MeasKeys& results, bool nodeSelected) = 0;
    /// The selection of the page on screen has changed, or may have: a row, a step, a filter.
    virtual void showSelection() = 0;
    /// First, Previous, Next, Last and Show All.
    virtual void enableNavigation(bool enabled) = 0;
    virtual void showCategoryDetails(const QString& categoryKey, const QString& title, const MeasKeys& results,
                                     bool updateHistogram) = 0;
    virtual void showNetDetails(const QString& net) = 0;
    virtual void clearResultDetails() = 0;
    virtual void displayMeasurement(const MeasKeys& results) = 0;
    virtual void redisplayMeasurement(const MeasKeys& results) = 0;
    virtual void refreshCurrentMeasurement() = 0;
    virtual void openSharelistItem(const meas_index_struc* measurement) = 0;

    // These work on all results that the viewer on screen shows.
    virtual void setViewedTag(bool on) = 0;
    virtual void setToBeFixedTag(bool on) = 0;
    virtual void setIgnoredTag(bool on) = 0;
    virtual void setReportedTag(bool on) = 0;

protected:
    ~SelectionServices() = default;
};

/// The main window as a whole page of the dashboard sees it.
class BrowserServices : public WindowServices,
                        public MeasurementServices,
                        public BoardServices,
                        public SelectionServices {
protected:
    ~BrowserServices() = default;
};
