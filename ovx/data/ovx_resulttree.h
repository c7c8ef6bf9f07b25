#pragma once

#include "ovx/data/ovx_aarea.h"
#include "ovx/data/ovx_resultindex.h"

#include <deque>
#include <optional>

class AaManager;
class ResultTest;

/// The nodes and entries behind a DataModel. It builds the paths of a view type and keeps their counts right.
///
/// Most categories start as flat lists and stay so. The layer and features nodes below them, which in an entity view
/// would outnumber the results, are made only when a category's classification is first switched on.
class ResultTree {
public:
    /// Node keys count on from firstNodeKey.
    ResultTree(DataItemManager& dictionary, int firstNodeKey);

    ResViewItem& root() { return mNodes.front(); }
    int nextNodeKey() const { return mNextNodeKey; }
    ResultEntry* find(const meas_index_struc& key) { return mIndex.find(key); }

    void addMeasurement(ViewType view, const MeasurementRecord& record, MeasData& data);
    void toggleFeatureClassification(ResViewItem& category);
    void updateWeights(const AaManager& aaManager, AssessmentArea::AssessmentAreaType area);
    void applyFilter(const ResultTest& test);

    /// Sets the entry's viewed or reported member, and has the nodes above it follow.
    static void setTag(ResultEntry& entry, bool ResultEntry::*tag, bool on);
    /// Moves the dictionary's statistics, unless they already count the result so.
    void countAsViewed(ResultEntry& entry, int severity, int layerId, bool viewed);

private:
    /// What a run of results of one category has in common, with the ids of its names.
    struct CategoryRun {
        MeasurementRecord first;
        int checklistId = -1;
        int actionId = -1;
        int categoryId = -1;
        int innerNameIndex = -1;
    };
    struct KnownLayer {
        int hostId;
        QString name;
        int nameId;
    };

    void registerLayerAndFeatures(const MeasurementRecord& record, MeasData& data);
    void followRun(const MeasurementRecord& record);
    int addName(ItemDataType type, QStringView name);
    int noFeaturesId();

    ResViewItem& findOrAdd(ResViewItem& parent, ItemDataType type, int id, bool classified);
    ResViewItem& findOrAddCategory(ResViewItem& parent, bool classified);
    void fileUnderEntities(ItemDataType type, const MeasurementRecord& record, ResultEntry& entry);
    void file(ResultEntry& entry, ResViewItem& category, ResViewItem* branch = nullptr);
    ResViewItem& classify(ResultEntry& entry, ResViewItem& above);

    DataItemManager& mDictionary;
    std::deque<ResViewItem> mNodes; ///< parents come before their children
    std::deque<ResultEntry> mEntries;
    ResultIndex mIndex;
    int mNextNodeKey;
    int mNextSerial = 0;
    ViewType mView = ViewType::None;

    // Kept so that adding a result makes no strings.
    std::optional<CategoryRun> mRun;
    std::optional<KnownLayer> mLayer;
    QString mFeaturesLabel;
    int mNoFeaturesId = -1;
    int mNoEntityId = -1;
};
