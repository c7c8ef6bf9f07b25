#pragma once

#include "ovx/data/ovx_types.h"

#include <QFrame>

#include <memory>

class BrowserServices;
class DataItemManager;
class FlagFilterMenu;
class QMenu;
struct FilterData;

namespace Ui {
class ResultFilterClass;
}

/// The bar below a result tree that arranges, orders and filters it. Its controls are the only place where these
/// choices are kept. When one click changes several of them, all have their new value before the first signal.
class ResultFilter : public QFrame {
    Q_OBJECT

public:
    explicit ResultFilter(QWidget* parent = nullptr);
    ~ResultFilter() override;

    void init(BrowserServices* mainWindow, const QList<ViewType>& viewTypes, const DataItemManager* dataItemManager);
    /// Goes back to the host's severity and offers the names now known. Only the order is announced.
    void updateAfterLoad();
    void setActionsMenu(QMenu* menu);
    void setRevisionCompareVisible(bool visible);
    void setOrientation(Qt::Orientation orientation);

    ViewType currentViewType() const;
    OrderType currentOrder() const;
    int severityIndex() const;
    void setSeverityIndex(int severity);
    /// For a filter with its defaults. The layers and the area are not the bar's to choose.
    void fillFilterData(FilterData& filterData) const;
    void reemitOrder();

signals:
    void severityChanged(int severity);
    void viewChanged(ViewType viewType);
    void RevCmpModeChanged(RevisionCompareMode revCmpMode);
    void orderChanged(OrderType orderType);
    void flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                      FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption);
    void entityFilterChanged(ItemDataType entityDataType, const QString& entityRegExp);

private slots:
    void on_revCmpModeComboBox_currentIndexChanged();
    void on_orderComboBox_currentIndexChanged();
    void on_filterValueComboBox_editTextChanged();
    void on_filterComboBox_currentIndexChanged();
    void on_severityComboBox_currentIndexChanged(int itemIndex);
    void on_viewComboBox_currentIndexChanged();
    void on_clearFilterToolButton_clicked();
    void on_FlagFilterMenu_flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                                        FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption,
                                        const QStringList& flagsText);

private:
    template <class Body>
    void onUserChange(const Body& body);
    void initControls();
    void addViewType(ViewType viewType);
    void setHorizontalLayout();
    void setGridLayout();
    void resetSeverity();
    void fillEntityValues();
    void applyEntityText();
    ViewType entityView() const;
    QString entityText() const;

    std::unique_ptr<Ui::ResultFilterClass> ui;
    BrowserServices* mMainWindow = nullptr;
    const DataItemManager* mDataItemManager = nullptr;
    FlagFilterMenu* mFlagFilterMenu;
    bool mBusy = true; ///< changes of the controls are not the user's; holds until the first load
};
