/*
 * Implements the services a browser panel asks of its main window, so that a panel can run without
 * one. Calls that the tests answer or expect are gmock methods, and the others are plain overrides
 * that do nothing or return a neutral value. Traffic the other way, from window to panel, goes
 * through the signal object that the mock owns.
 */
#pragma once

#include "ovx/browser/ovx_services.h"

#include <gmock/gmock.h>

/// The main window for a panel that is tested by itself.
class MockWindow : public BrowserServices {
public:
    // Panels connect to this object, so a test that emits a signal on sent reaches them as the
    // real window would.
    WindowSignals& windowSignals() override { return sent; }
    WindowSignals sent;

    using Key = const meas_index_struc*;
    using Feature = sres_meas_feature_info_struc*;
    using Levels = QHash<int, int>;

    // Without an ON_CALL this returns false, gmock's default for bool, so a test that needs
    // reporting must switch it on.
    MOCK_METHOD(bool, isReportingEnabled, (), (const, override));
    // A mocked method with an out-parameter writes nothing by itself. The caller keeps whatever it
    // had there unless the test supplies an action that fills it.
    MOCK_METHOD(void, getSeverityColors, (Key, QList<QColor>*), (override));
    MOCK_METHOD(void, getRangeType, (Key, erf_range_type_enum*), (override));
    // Values, title, thresholds, direction and colours come back through references and pointers,
    // so one action has to fill them together.
    MOCK_METHOD(void, getMeasurementHistogramInfo,
                (const MeasKeys&, QList<double>&, qor_units_enum*, QString&, QList<int>&, int*, QList<QColor>&),
                (override));
    MOCK_METHOD(void, getWorkLayer, (int*), (override));
    MOCK_METHOD(void, setWorkLayer, (int), (override));
    MOCK_METHOD(void, getSnapLayer, (int*), (override));
    MOCK_METHOD(void, setDistributionMode, (bool, bool), (override));
    MOCK_METHOD(void, refreshCurrentMeasurement, (), (override));
    MOCK_METHOD(void, setViewedTag, (bool), (override));
    MOCK_METHOD(void, setToBeFixedTag, (bool), (override));
    MOCK_METHOD(void, setIgnoredTag, (bool), (override));
    MOCK_METHOD(void, setReportedTag, (bool), (override));

private:
    // Only the dashboard, the trees and the netlist pane use the rest.
    bool isSilent() const override { return false; }
    // Being private does not hinder the panels, which call through BrowserServices, but it keeps a
    // test from calling these on the mock directly.
    void increaseBusy() override {}
    void decreaseBusy() override {}
    void setCustomizationTitle(int, const QString&, const QString&) override {}
    void updateCategoryDescription() override {}
    // Returns 0 and leaves the out-parameter as it was, as the stubs below do with theirs.
    int getMinDisplayedSeverity(int*) override { return 0; }
    void getMeasFilterInfo(Key, QPoint&, bool*, bool*, bool*, bool*, bool*, bool*, ItemDataType, QStringView&,
                           QStringView&) override
    {
    }
    double getMeasValue(Key) override { return 0; }
    int getChecklistActions(const QString&, QList<ActionInfo>&) override { return 0; }
    int getActionCategories(const QString&, int, QString&, QList<categoryInfo>&, int*) override { return 0; }
    void setupOrderedMeasCollection(int, int, ordered_meas_collection_struc**) override {}
    // Returning false reports that there is no measurement, which fits a collection that is never
    // set up.
    bool getMeasInfo(ordered_meas_collection_struc*, int*, int*, QString&, int*, int*, int*, bool*, bool*, Feature,
                     Feature) override
    {
        return false;
    }
    void deleteOrderedMeasCollection(ordered_meas_collection_struc*) override {}
    void getOneMeasInfo(Key, meas_text_info_struc*, QString&, QString&) override {}
    void getCategoryRange(Key, QString&) override {}
    void getModelName(Key, QString&) override {}
    int getLayers(QList<layerInfo>&) override { return 0; }
    EBoardView::ZoomMode netlistZoomMode() const override { return EBoardView::AutoZoom; }
    void resultsSelected(const MeasKeys&, bool) override {}
    void showSelection() override {}
    void enableNavigation(bool) override {}
    void showCategoryDetails(const QString&, const QString&, const MeasKeys&, bool) override {}
    void showNetDetails(const QString&) override {}
    void clearResultDetails() override {}
    void displayMeasurement(const MeasKeys&) override {}
    void redisplayMeasurement(const MeasKeys&) override {}
    void openSharelistItem(Key) override {}
};
