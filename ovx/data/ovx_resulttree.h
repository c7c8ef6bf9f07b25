#pragma once

#include "ovx/data/ovx_aarea.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_nameaddresses.h"
#include "ovx/data/ovx_resultindex.h"

#include <deque>
#include <optional>

class AaManager;
class ResultTest;

/// The nodes and entries behind a DataModel. It builds the paths of a view type and keeps their counts right.
///
/// Nodes are made as late as possible, because an entity view has about as many as it has results and is often never
/// shown. Its results wait, without even an entry, until the tree is first read. They are then filed entity by entity,
/// which is several times quicker than in load order. The names of its entities wait too, until the tree is read or
/// the dictionary lists them. The nodes below a flat category are made when its classification is first switched on.
class ResultTree final : private DataItemManager::DeferredNames {
public:
    /// Node keys count on from firstNodeKey.
    ResultTree(DataItemManager& dictionary, int firstNodeKey);
    ~ResultTree();
    Q_DISABLE_COPY_MOVE(ResultTree)

    ResViewItem& root();
    int nextNodeKey() const { return mNextNodeKey; }
    /// Null for an unknown key.
    ResultEntry* find(const meas_index_struc& key);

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
    /// Kept small, as there is one for every result and entity view. Its viewed tag is read from its data.
    struct WaitingResult {
        MeasData* data;
        std::array<int, 2> entities; ///< in mEntities, one for each feature; -1 where it makes no leaf
    };
    /// The waiting results from the first one on are of that category, in mCategories.
    struct WaitingRun {
        std::size_t first;
        int category;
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
    std::array<int, 2> findOrAddEntities(ItemDataType type, const MeasurementRecord& record);
    void registerDeferredNames(ItemDataType type) override;
    ResultEntry& addEntry(MeasData& data, bool viewed);
    /// Without counts, for a caller that counts the whole tree afresh next.
    void fileWaitingResults(bool counted = true);
    void file(ResultEntry& entry, ResViewItem& category, ResViewItem* branch = nullptr, bool counted = true);
    ResViewItem& classify(ResultEntry& entry, ResViewItem& above);

    DataItemManager& mDictionary;
    std::deque<ResViewItem> mNodes; ///< parents come before their children
    std::deque<ResultEntry> mEntries;
    std::vector<Category> mCategories;
    std::deque<WaitingResult> mWaitingResults;
    std::vector<WaitingRun> mWaitingRuns;
    ResultIndex mIndex;
    std::size_t mIndexedEntries = 0; ///< the first ones of mEntries
    int mNextNodeKey;
    int mNextSerial = 0;
    ViewType mView = ViewType::None;

    // Kept so that adding a result makes no strings.
    std::optional<CategoryRun> mRun;
    std::optional<KnownLayer> mLayer;
    QString mFeaturesLabel;
    int mNoFeaturesId = -1;
    /// An entity of an entity view, as it is first met. Its name is the host's, which stays put while the step is open.
    struct Entity {
        QStringView name; ///< empty for the results that have none
        bool classified;
        int arrival;     ///< among the names of the dictionary
        int nameId = -1; ///< until the name is registered
        int row = -1;    ///< until the node is made
    };
    /// In the order in which they were first met, which is the order of their nodes.
    std::vector<Entity> mEntities;
    /// By the address and length of the name, so that its text is not read while the results are loaded.
    NameAddresses mEntityByAddress;
    /// The same for the names of a result's two features, and the id of their label.
    using NameAddress = std::pair<const QChar*, qsizetype>;
    using FeaturesAddress = std::pair<NameAddress, NameAddress>;
    QHash<FeaturesAddress, int> mFeaturesIds;
};
