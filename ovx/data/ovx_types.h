#pragma once

// Small types that pass between the folders of the module.

#include <QMetaType>
#include <QString>

/// What a node of a result tree, or a name in the dictionary, stands for.
enum class ItemDataType {
    Checklist = 0,
    Action = 1,
    Category = 2,
    CategoryInnerName = 3,
    Layer = 4,
    Padstack = 5,
    Features = 6,
    Measurement = 7,
    Package = 8,
    RefDes = 9,
    Net = 10,
    PartNumber = 11,
    CompType = 12,
    LeadType = 13,
};

/// How a result tree is arranged.
enum class ViewType {
    None = 0,
    Classic = 1,
    Package = 2,
    RefDes = 3,
    Padstack = 4,
    Net = 5,
    CompType = 6,
    PartNumber = 7,
    CategoryToAction = 8,
    CategoryToNet = 9,
};

enum class OrderType { ByWeight = 0, Alphabetically = 1 };
enum class RevisionCompareMode { Current = 0, New = 1, Unsolved = 2, Solved = 3 };
enum class FlagFilterOptions { NotSet = 0, Set = 1, NoFilter = 2 };

Q_DECLARE_METATYPE(ItemDataType)
Q_DECLARE_METATYPE(ViewType)
Q_DECLARE_METATYPE(OrderType)
Q_DECLARE_METATYPE(RevisionCompareMode)
Q_DECLARE_METATYPE(FlagFilterOptions)

/// The checklist in which the host lists the CAD nets and keeps the results of a netlist compare.
constexpr auto netlistChecklistName = "pendry_netlist";

/// A checklist whose results a window loads.
struct ChecklistSpec {
    int id = -1;
    QString name;
    QString displayName; ///< differs from the name for the checklist editor's temporary copy
    int count = 0;       ///< of its actions
    bool runnable = false;
};

/// An action of a checklist, or one that the host offers.
struct ActionInfo {
    QString name;
    QString title;
};
