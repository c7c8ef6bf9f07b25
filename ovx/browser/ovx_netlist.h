#pragma once

#include "host/edt.h"

#include <QFrame>

#include <memory>
#include <optional>

class BoardServices;
class OvxDataManager;
class QCheckBox;
class QLabel;
class QListWidgetItem;

namespace Ui {
class netlistClass;
}

/// Lists what a short or break involves, or shows one CAD net picked by name, with the layers and points of the
/// net that is highlighted on the board.
///
/// The board highlights one net of each netlist. A result's first net is of one netlist and its other nets are of the
/// other, so the first row and one more can be switched on together.
class Netlist : public QFrame {
    Q_OBJECT

public:
    explicit Netlist(QWidget* parent = nullptr);
    ~Netlist() override;

    void init(BoardServices* mainWindow, OvxDataManager* dataManager);
    void setNetLayers(const QList<layerInfo>& layers);
    void updateNetlistLayers(const lyr_disp_info_struc* records, int count);
    /// The board has dropped its highlights, and the list follows.
    void clearNetHighlights();

    void showMeasurement(const meas_text_info_struc* record);
    /// A name that is no CAD net's only clears the board.
    void showNet(const QString& netName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_netsListWidget_itemClicked(QListWidgetItem* selectedNet);
    void on_layersInNetLayerStackupWidget_layerToggled(DID lyrid);
    void on_netShapesPointsToolButton_clicked(bool checked);

private:
    struct Net {
        dml_netlist_enum type = DML_NETLIST_CAD;
        int number = 0; ///< its index in its netlist, plus one
        QString name;

        bool operator==(const Net&) const = default;
    };

    struct Side {
        QCheckBox* box;
        QLabel* count;
    };

    static constexpr int NoRow = -1;

    QList<Net> netsOf(const meas_netlist_struc& result) const;
    void showList(const QList<Net>& nets, const QString& text);
    std::optional<Net> currentNet() const;
    /// Answers the colour of the highlight.
    QColor displayNet(const Net& net, bool onlyThese, EBoardView::ZoomMode zoomMode);
    void toggleNet(int row, bool onlyThese, EBoardView::ZoomMode zoomMode);
    void markRow(int row, const QBrush& background);
    void redisplayNet();
    void showNoNet(bool hideLayers);
    void showNetPoints(const QString& netName, const edt_side_counts& counts);
    void fitNetName();
    void selectMeasurementFeatures(const QString& text) const;
    DID stepId() const;

    std::unique_ptr<Ui::netlistClass> ui;
    std::array<Side, DML_NET_SIDE_COUNT> mSides;
    BoardServices* mResview = nullptr;
    OvxDataManager* mDataManager = nullptr;

    QList<Net> mNets;            ///< the rows of the list
    bool mListIsOnBoard = false; ///< false once something else has taken the board
    QString mNetName;            ///< of the net displayed last
    QString mLabelText;          ///< before it is elided
    int mFirstSelectedRow = NoRow;
    int mSecondSelectedRow = NoRow;
    bool mShowShapes = true;
};
