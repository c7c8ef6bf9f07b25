#pragma once

#include "ovx/data/ovx_types.h"

#include <QMenu>

class FlagFilterItem;
class WindowServices;
struct FilterData;

/// The filter bar's drop-down menu, with a line for each of a result's four flags.
class FlagFilterMenu : public QMenu {
    Q_OBJECT

public:
    explicit FlagFilterMenu(QWidget* parent = nullptr);

    void init(const WindowServices& mainWindow);
    /// Switches all four filters off, and says so once.
    void reset();
    void fillFilterData(FilterData& filterData) const;

signals:
    /// The texts are those of the filters in force.
    void flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                      FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption, const QStringList& flagsText);

private:
    FlagFilterItem* createItem(const char* name, int textId, const char* setText, const char* notSetText);
    void onItemChanged();

    FlagFilterItem* mViewed;
    FlagFilterItem* mToBeFixed;
    FlagFilterItem* mReported;
    FlagFilterItem* mIgnored;
};
