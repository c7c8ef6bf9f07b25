#pragma once

#include "host/edt.h"

#include <QHash>
#include <QWidget>

#include <memory>

class BoardServices;
class CategoryFlagsInfo;
class QTableWidgetItem;

namespace Ui {
class layerStackupClass;
}

/// One row for each layer. Beside the board it filters the results, locks layers on the board and is the
/// legend of their colours. In the netlist pane it lists the layers that a net runs on instead.
class LayerStackup : public QWidget {
    Q_OBJECT

public:
    explicit LayerStackup(QWidget* parent = nullptr);
    ~LayerStackup() override;

    void setResview(BoardServices* resview) { mResview = resview; }
    /// Once, before the table is filled: a column that was removed does not come back.
    void setShowReferenceColumn(bool show);
    void setLayers(const QList<layerInfo>& layers);
    /// Takes the colours of the displayed layers, and marks the work layer and the snap layer.
    void refreshLayers(const lyr_disp_info_struc* records, int count);
    /// layerLevels holds each layer's worst severity. The statistics may be null.
    void showLayerSeverities(const QHash<int, int>& layerLevels, const QList<QColor>& colours,
                             const CategoryFlagsInfo* viewedInfo, int maxLevel);

    void setAllChecked(bool checked);
    void unlockAll();
    QList<int> checkedLayerIds() const;
    /// With the reference layers of those that have one.
    QList<int> unlockedLayerIds() const;

    /// Turns the table into the list of involved layers. Only the first call has an effect.
    void setNetLayers(const QList<layerInfo>& layers);
    /// Marks the layers of a net and, with onlyThese, hides all others.
    void showNetLayers(const QList<lyr_disp_info_struc>& records, bool onlyThese);
    /// Whether the layer's record was flagged when it was last marked.
    bool isLayerChanged(int layerId) const;

signals:
    /// The user wants the layer's display switched.
    void layerToggled(DID lyrid);
    void layerFilterChanged(const QList<int>& layerIds);

private slots:
    void on_layerStackupTableWidget_cellClicked(int row, int column);

private:
    static constexpr int NoColumn = -1;

    void removeColumn(int& column);
    void setHeaderTip(int column, const QString& tip);
    void fillTable(const QList<layerInfo>& layers, bool checkable);
    void fitColumns(int nameWidthLimit);
    void clearSeverities();
    int rowCount() const;
    QTableWidgetItem* cell(int row, int column) const;
    DID layerIdAt(int row, int column) const;

    std::unique_ptr<Ui::layerStackupClass> ui;
    BoardServices* mResview = nullptr;
    bool mNetLayersMode = false;
    int mCheckColumn = 0;
    int mLockColumn = 1;
    int mReferenceColumn = 2;
    int mColorColumn = 3;
    int mNameColumn = 4;
    int mViewedColumn = 5;
    int mNameColumnMinimum = 0;
    QHash<int, int> mLayerRows;
    QHash<int, int> mReferenceRows; ///< by reference layer, which shares its counterpart's row
};
