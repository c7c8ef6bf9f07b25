#pragma once

#include "host/qor.h"

#include <QWidget>

#include <memory>

class BrowserServices;
class Histogram;
class OvxDataManager;
class ReportIssue;
class ResultDetails;
class ResultFilter;
class ResultViewer;
struct MeasurementRecord;

namespace Ui {
class AAResultViewerClass;
}

/// The page of one assessment area: its result tree, the details of what is selected there, and the filter bar.
class AAResultViewer : public QWidget {
    Q_OBJECT

public:
    explicit AAResultViewer(QWidget* parent = nullptr);
    ~AAResultViewer() override;

    /// Empties the page for a load.
    void init(BrowserServices* mainWindow, OvxDataManager* dataManager, qor_units_enum units, bool revisionCompare,
              bool netlistMode);
    void addMeasurement(const MeasurementRecord& record);
    /// Horizontal puts the details beside the tree, and the filter bar in one row.
    void setOrientation(Qt::Orientation orientation);

    ResultViewer* resultViewer() const;
    ResultDetails* resultDetails() const;
    ReportIssue* reportIssue() const;
    ResultFilter* resultFilter() const;
    Histogram* histogram() const;

private:
    std::unique_ptr<Ui::AAResultViewerClass> ui;
};
