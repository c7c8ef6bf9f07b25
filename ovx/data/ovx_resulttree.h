#pragma once

#include "ovx/data/ovx_aarea.h"
#include "ovx/data/ovx_resultindex.h"

#include <deque>
#include <optional>

class AaManager;
class ResultTest;

/// The nodes and entries behind a DataModel. It builds the paths of a view type and keeps their counts right.
///
/// Nodes are made as late as possible, because an entity view has about as many as it has results and is often never
/// shown. Its leaves wait until the tree is first read, and are then filed entity by entity, which is several times
/// quicker than in load order. The nodes below a flat category are made when its classification is first switched on.
class ResultTree {
public:
    /// Node keys count on from firstNodeKey.
    ResultTree(DataItemManager& dictionary, int firstNodeKey);

    ResViewItem& root();
    int nextNodeKey() const { return mNextNodeKey; }
    /// The entry may have no holders yet.
    ResultEntry* find(const meas_index_struc& key) { return mIndex.find(key); }

    void addMeasurement(ViewType view, const MeasurementRecord& record, MeasData& data);
    void toggleFeatureClassification(ResViewItem& category);
    void updateWeights(const AaManager& aaManager, AssessmentArea::AssessmentAreaType area);
    void applyFilter(const ResultTest& test);

    /// Sets the entry's viewed or reported member, and has the nodes above it follow.
    static void setTag(ResultEntry& entry, bool ResultEntry::*tag, bool on);
    /// Moves the dictionary's statistics, unless they already count the result so.
    void countAsViewed(MeasData& data, int severity, int layerId, bool viewed);

private:
    struct Category {
        int nameId;
        int innerNameIndex;
        int weight;
    };
    /// What a run of results of one category has in common. Its category is the last of mCategories.
    struct CategoryRun {
        MeasurementRecord first;
        int checklistId = -1;
        int actionId = -1;
    };
    struct WaitingLeaf {
        ResultEntry* entry;
        int entityRow;
        int category; ///< in mCategories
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
    ResViewItem& findOrAddCategory(ResViewItem& parent, const Category& category, bool classified);
    void addEntityLeaves(ItemDataType type, const MeasurementRecord& record, ResultEntry& entry);
    void fileWaitingLeaves();
    void file(ResultEntry& entry, ResViewItem& category, ResViewItem* branch = nullptr);
    ResViewItem& classify(ResultEntry& entry, ResViewItem& above);

    DataItemManager& mDictionary;
    std::deque<ResViewItem> mNodes; ///< parents come before their children
    std::deque<ResultEntry> mEntries;
    std::vector<Category> mCategories;
    std::vector<WaitingLeaf> mWaitingLeaves;
    ResultIndex mIndex;
    int mNextNodeKey;
    int mNextSerial = 0;
    ViewType mView = ViewType::None;

    // Kept so that adding a result makes no strings.
    std::optional<CategoryRun> mRun;
    std::optional<KnownLayer> mLayer;
    QString mFeaturesLabel;
    int mNoFeaturesId = -1;
    /// By the address and length of the name, which the host does not move. The text is read only once.
    QHash<std::pair<const QChar*, qsizetype>, int> mEntityRows;
};
