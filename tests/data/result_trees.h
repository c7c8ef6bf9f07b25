#pragma once

// Result trees over a few results written by hand.

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_resviewproxy.h"
#include "tests/support/support.h"

#include <deque>
#include <map>

/// The status of the InternalException that the statement throws, or 0.
#define THROWN_STATUS(...) ovx::statusOf([&] { return (void)(__VA_ARGS__), 0; })

struct TestFeature {
    QString name{};
    QString entity{}; ///< its net, part, package and so on, all in one
};

/// Results are told apart by their number, which is their place in load order and their measured value.
struct TestResult {
    QString category = "Gap";
    int weight = 50;
    int layer = 1;
    int severity = 0;
    TestFeature first{};
    TestFeature second{};
    int tags = 0; ///< meas_tag_enum bits
    bool solved = false;
    bool old = false;
    QPoint location{};
};

class TestResults : public MeasurementSource {
public:
    explicit TestResults(const std::vector<TestResult>& results)
        : all(results)
    {
    }

    MeasurementRecord record(int number) const;

    int getMinDisplayedSeverity(int* severity) override;
    void getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed, bool* ignored,
                           bool* reported, bool* solved, bool* old, ItemDataType entityType, QStringView& name1,
                           QStringView& name2) override;
    double getMeasValue(const meas_index_struc* key) override { return key->meas_layer_ind; }

    std::vector<TestResult> all;
    int filterQuestions = 0;
};

/// One model behind its two proxies.
struct ShownModel {
    ShownModel(MeasurementSource& source, DataItemManager& dictionary);

    /// The row reached through labels, without their counts.
    QModelIndex at(const QStringList& labels) const;
    /// "label[child, child]" for all levels, with results as their numbers.
    QString allLevels(const QModelIndex& parent = {}) const;
    /// The same for the rows and texts that a view shows, with a "!" for each reported result.
    QString shownRows(const QModelIndex& parent = {}) const;
    /// The keys of the shown results in tree order, and their numbers.
    QList<meas_index_struc*> keys(const QModelIndex& parent = {}) const;
    QList<int> numbers(const QModelIndex& parent = {}) const;
    /// Switches the feature classification of every category.
    void toggleAll(const QModelIndex& parent = {});

    DataModel model;
    ResViewSortFilterProxyModel filter;
    ResViewProxyModel proxy;
};

/// All nine view types over the same results, as a result viewer holds them.
class ResultTrees {
public:
    explicit ResultTrees(MeasurementSource& source);
    /// Loads the results and filters once.
    explicit ResultTrees(TestResults& results);

    void add(const MeasurementRecord& record);
    ShownModel& operator[](ViewType view) { return views.at(view); }

    DataItemManager dictionary;
    std::deque<MeasData> measData;
    std::map<ViewType, ShownModel> views;
};
