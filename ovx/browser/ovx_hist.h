#pragma once

#include "ovx/browser/ovx_histbars.h"
#include "ovx/browser/ovx_histbins.h"
#include "ovx/browser/ovx_services.h"

#include <QFrame>

#include <memory>

class QGraphicsScene;

namespace Ui {
class histogramClass;
}

/// The distribution of a category's measured values. Selecting a bar leaves only its results in hand, and its menu
/// tags or reports them.
class Histogram : public QFrame {
    Q_OBJECT

public:
    explicit Histogram(QWidget* parent = nullptr);
    ~Histogram() override;

    /// Once, before anything is shown.
    void init(BrowserServices* resview, qor_units_enum units);
    void setMeasurements(const MeasKeys& results);
    void clear();

signals:
    /// A bar was selected. A low value above the high one says that none is any more.
    void histogramFilterChanged(double lowValue, double highValue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void resview_unitsChanged(qor_units_enum units);
    void on_histResolutionDoubleSpinBox_valueChanged(double resolution);
    void on_histogramEntityComboBox_currentIndexChanged(int itemIndex);

private:
    void setUpMenu();
    void setUpUnits(qor_units_enum units);
    void rebuildBars();
    void drawBars();
    HistogramBars::Bar barAt(int index) const;
    void updateTitle();
    void showControls(bool show);
    void mouseInScene(const QGraphicsSceneMouseEvent& event);

    std::unique_ptr<Ui::histogramClass> ui;
    QGraphicsScene* mScene;
    HistogramBars* mBars; ///< belongs to the scene
    BrowserServices* mResview = nullptr;

    double mWidth = 1016; ///< of a bar, in internal units
    HistogramEntityType mEntity = HistogramEntityType::Number;
    qor_units_enum mDisplayUnits = QOR_UNITS_MIL; ///< of the resolution
    qor_units_enum mValueUnits = QOR_UNITS_MIL;   ///< of the bars' labels
    QString mTitle;
    QList<double> mValues; ///< sorted in the direction of the range
    QList<int> mThresholds;
    int mErfRangeDirection = 0; ///< 0 while there is nothing to draw
    QList<QColor> mSeverityColors;
    QList<HistogramBin> mBins;
    double mMaxValue = 0;
};
