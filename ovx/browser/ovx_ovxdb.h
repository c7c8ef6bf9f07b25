#pragma once

#include "ovx/browser/ovx_services.h"
#include "ovx/data/ovx_aarea.h"

#include <QFrame>
#include <QMap>

#include <memory>

class AAResultViewer;
class AaManager;
class DataItemManager;
class LayerStackup;
class OvxDataManager;
class ResultDetails;
class ResultViewer;

namespace Ui {
class ovxDashboardClass;
}

/// The main window's result pane: a summary tab, and a tab with a page for each assessment area.
/// It loads the step's results into the pages and passes the window's requests on to the page on screen.
class OvxDashboard : public QFrame {
    Q_OBJECT

public:
    enum LoadResult { Loaded = 0, Cancelled = 1 };

    explicit OvxDashboard(QWidget* parent = nullptr);
    ~OvxDashboard() override;

    /// Reads the area definitions and loads the results for the first time. Throws when there is no area file.
    LoadResult init(BrowserServices* mainWindow, OvxDataManager* dataManager, LayerStackup* layerStackup,
                    const QList<ChecklistSpec>& checklists, qor_units_enum units, int* reportedCount,
                    bool revisionCompare, const QString& tabName);
    /// Replaces all results. Keys that were handed out before are no longer valid.
    LoadResult loadResults(OvxDataManager* dataManager, const QList<ChecklistSpec>& checklists, qor_units_enum units,
                           int* reportedCount, bool revisionCompare, bool cancellable);

    void selectTab(const QString& name);
    /// The texts of the tabs there are, in their order.
    QStringList tabTexts() const;
    void setDockArea(Qt::DockWidgetArea area);
    void refreshWeights();
    /// For when tags have changed on every page.
    void refilterAll();
    /// The board has one filter area, so it holds for every page.
    void setAreaFilter(int x1, int y1, int x2, int y2);

    // The page on screen. Under the summary there is none, and everything below does nothing.

    AAResultViewer* currentAAResultViewer() const;
    ResultViewer* currentResultViewer() const;
    ResultDetails* currentResultDetails() const;

    void firstResult();
    void previousResult();
    void nextResult();
    void lastResult();
    void redisplayMeasurement();
    void showAllResults();
    void openShareListItem();
    meas_index_struc* currentMeasIndex() const;
    Selection selection() const;
    bool shownMeasurements(MeasKeys* out) const;
    QString currentNodePath() const;
    /// Takes exactly the results whose viewed tag has changed, each once.
    void updateViewedCount(const MeasKeys& changed, bool viewed);
    void refilter(bool clearDetails);
    void reapplyOrder();

    void reportCurrentMeasurement();
    void reportCurrentGroup();
    void reportShownMeasurements();
    void unreportShownMeasurements();

    void showCategoryDescription(bool show);
    void setCategoryMode(bool categoryMode);
    void clearDetails();
    void showCategory(const QString& title, const QString& displayName, const QString& description,
                      const QString& picturePath, const MeasKeys& results, bool updateHistogram);
    void showMeasurement(const meas_text_info_struc* record);
    void showNet(const QString& netName);
    void clearNetHighlights();
    void updateNetlistLayers(const lyr_disp_info_struc* layers, int count);

signals:
    /// The page of an area came on screen.
    void tabChanged(int tabPageIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_selectAAWidget_aaSelected(AssessmentArea::AssessmentAreaType aaType);
    void on_tabWidget_currentChanged(int tabPageIndex);

private:
    static constexpr int summaryTab = 0;

    void registerViewers();
    int tabIndex(const AAResultViewer* page) const;
    LoadResult loadWithProgress(const QList<ChecklistSpec>& checklists, int* reportedCount, bool cancellable);
    int loadAction(const ChecklistSpec& checklist, int actionIndex, const ActionInfo& action);
    void removeUnusedTabs(bool revisionCompare);
    /// A page that is left takes what it alone shows off the board.
    void leavePageOnScreen(AAResultViewer* next);

    std::unique_ptr<Ui::ovxDashboardClass> ui;
    AaManager* mAaManager = nullptr;
    BrowserServices* mResview = nullptr;
    QMap<AssessmentArea::AssessmentAreaType, AAResultViewer*> mViewers;
    std::unique_ptr<DataItemManager> mDataItemManager;
    AAResultViewer* mPageOnScreen = nullptr; ///< the area page last brought on screen by its tab
};
