#pragma once

#include "ovx/browser/ovx_services.h"

#include <QFrame>

#include <memory>
#include <optional>

class Histogram;
class OvxDataManager;

namespace Ui {
class ResultDetailsClass;
}

/// Shows what is selected in an area's result tree: a category with its histogram, or one result. In the Netlist area
/// a result's nets stand in place of its details.
class ResultDetails : public QFrame {
    Q_OBJECT

public:
    explicit ResultDetails(QWidget* parent = nullptr);
    ~ResultDetails() override;

    /// May be called at every load: only the first call has an effect. The data manager serves netlist mode alone.
    void init(BrowserServices* mainWindow, OvxDataManager* dataManager, qor_units_enum units, bool netlistMode);
    Histogram* histogram() const;

    void showCategoryDescription(bool show);
    void setCategoryMode(bool categoryMode);
    void clear();
    void showCategory(const QString& title, const QString& displayName, const QString& description,
                      const QString& picturePath, const MeasKeys& results, bool updateHistogram);
    /// The result is the number-th, from 1, of the count that the walk goes through. The issue may be empty.
    void showMeasurement(const meas_text_info_struc* record, int number, int count, const QString& issue);

    // These do nothing outside netlist mode.
    void showNet(const QString& netName);
    void clearNetHighlights();
    /// Netlist mode only: the nets that the pane has put on the board go, with the board's other highlights.
    void takeNetsOffBoard();
    void updateNetlistLayers(const lyr_disp_info_struc* records, int count);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void resview_unitsChanged(qor_units_enum units);
    void resview_measurementChanged();

private:
    void layOut(bool measurement);
    void fitMeasurementLine();
    void fillDetailsText();
    void setNameLine(const QString& text);
    void showPicture(const QString& path);
    void drawSeverityScale(int severity);

    std::unique_ptr<Ui::ResultDetailsClass> ui;
    BrowserServices* mResview = nullptr;
    bool mCategoryMode = false;
    bool mNetlistMode = false;
    QString mMeasurementLine;
    // Of the result shown, for when the text must fit another width.
    std::optional<meas_text_info_struc> mRecord;
    QString mIssue;

    // Of the category last shown.
    QList<QColor> mSeverityColors;
    erf_range_type_enum mRangeType = ERF_RANGE_ALL_RED;
};
