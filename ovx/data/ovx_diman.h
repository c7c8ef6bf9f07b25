#pragma once

#include "ovx/data/ovx_flagcounts.h"
#include "ovx/data/ovx_types.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <vector>

/// Names and viewed statistics shared by all result trees of one dashboard.
/// Nodes keep only ids, so a net has the same id in every view. Names are never removed.
class DataItemManager {
public:
    /// Lets addItem choose the id.
    static constexpr int anyId = -1;

    /// Whoever holds names that it registers only when they are first needed. The dictionary has it register those
    /// of a type before it lists that type's names, so that every list is complete. It takes an arrival for each name
    /// as it meets it, so that the lists keep the order in which the results brought the names.
    class DeferredNames {
    public:
        virtual void registerDeferredNames(ItemDataType type) = 0;

    protected:
        ~DeferredNames() = default;
    };

    static QString typeName(ItemDataType type);

    /// Registers the name if need be, and answers its id; -1 for Measurement, which has no names. A given id must
    /// always come with the same name, except for checklists: there the latest pairing holds.
    int addItem(ItemDataType type, int id, QStringView name);
    /// For a deferred name: addItem with a chosen id, the name listed where its arrival puts it.
    int addDeferredItem(ItemDataType type, QStringView name, int arrival);
    /// The place among all names that one met now takes, registered or not.
    int takeArrival() { return mArrivals++; }
    /// The name with that id; empty for an unknown one. A negative one throws.
    QString itemName(ItemDataType type, int index) const;
    bool itemNameIs(ItemDataType type, int id, QStringView name) const;
    /// The place of the name with that id among the names of its type, ordered as texts; -1 for an unknown id. Two
    /// names of a type compare as their places do, which spares a sort the texts.
    int nameRank(ItemDataType type, int id) const;
    /// In the order in which the results brought them, deferred ones included, whichever were registered first.
    const QStringList* itemNames(ItemDataType type) const;
    /// Neither is owned; a source must be removed before it goes.
    void addDeferredNames(DeferredNames& source) { mDeferredNames.push_back(&source); }
    void removeDeferredNames(DeferredNames& source) { std::erase(mDeferredNames, &source); }

    // Statistics. A category's index is the id of its inner name; the pointers stay valid.

    int categoryCount() const { return int(categoryFlagsinfo.size()); }
    /// Null for an index that has not been counted.
    CategoryFlagsInfo* categoryFlagsInfo(int index);
    /// Null for an empty name. An unknown one throws.
    CategoryFlagsInfo* categoryFlagsInfo(const QString& innerName);
    /// For an unknown index the name becomes empty and the counts stay as they are.
    void getCategoryFlags(int catIndex, QString& innerName, FlagCounts& out) const;

    void countResult(int catIndex, int level, int layerId, bool viewed);
    void adjustViewed(int catIndex, int level, int layerId, bool viewed);
    void resetStatistics();

private:
    /// The names of one type. A name's index is its place in itemNames.
    struct NameGroup {
        QStringList itemNames;
        QHash<int, int> itemTable;            ///< id to index
        QHash<QStringView, int> itemNamesRev; ///< name to index; the views look into itemNames
        QList<int> itemIdsByIndex;            ///< -1 for a name that a checklist has given up
        std::vector<int> arrivalByIndex;      ///< the earliest that the name was met
        mutable QStringList listed;           ///< the names by arrival, made when asked for after a change
        mutable bool listedStale = false;
        // The ranks of the names, made when first asked for and brought up to date when asked after new names.
        mutable std::vector<int> indexesByText;
        mutable std::vector<int> rankByIndex;

        void checkBothUnknown(int itemIndex, QStringView itemName) const;
        void bind(int id, QStringView name, int arrival);
        int indexOf(int id) const;
        void rankNewNames() const;
        const QStringList& byArrival() const;
    };

    static bool hasNames(ItemDataType type);
    bool isCounted(int catIndex) const { return catIndex >= 0 && catIndex < categoryCount(); }

    std::array<NameGroup, std::size_t(ItemDataType::LeadType) + 1> mGroups;
    std::deque<CategoryFlagsInfo> categoryFlagsinfo;
    std::vector<DeferredNames*> mDeferredNames;
    int mArrivals = 0;
};
