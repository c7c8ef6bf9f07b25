#pragma once

#include "ovx/bridge/ovx_text.h"
#include "ovx/browser/ovx_reportservices.h"
#include "ovx/checklists/ovx_checklistservices.h"
#include "ovx/data/ovx_options.h"
#include "ovx/mainwindow/ovx_cannedmessages.h"
#include "ovx/mainwindow/ovx_descriptions.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class AaManager;
class ChecklistEditor;
class OvxDataManager;
class QActionGroup;
class QSettings;
class ReportOutput;
class SettingsWriter;

namespace Ui {
class resviewMainWindow;
}

/// The main window: one board step, with the host's board view in the middle and the result browser docked around it.
///
/// The exported functions create it, and every way of closing it leads through them: they deactivate it and hand it
/// to the host, which deletes it later. The host may do so while a dialog is open or results are loading, so code that
/// goes on after either asks isClosed() first.
///
/// Each group of operations below is defined in the file named at its head.
class Resview : public QMainWindow,
                public IBoardViewUser,
                public BrowserServices,
                public ReportServices,
                public ChecklistServices,
                public CustomizationServices {
    Q_OBJECT

public:
    // Life cycle: ovx_resview.cpp

    Resview(DID stepId, const QList<ChecklistSpec>& checklists, EBoardView::ViewMode viewMode, bool revisionCompare,
            bool openedFromChecklistEditor, qor_units_enum units, Qt::WindowFlags flags);
    ~Resview() override;

    void setSilent(bool silent) { mSilent = silent; }
    /// Loads the results and, unless silent, shows the window with the dashboard's tab of that name.
    void open(const QString& tabName);
    void showWindow();
    void hideWindow();
    bool confirmClose();
    /// Stores the settings and lets go of the host. All that is left to do afterwards is to delete the window.
    void deactivate(bool keepEditor);
    void closeWithoutAsking();
    bool isClosed() const { return mStage == Stage::Closed; }

    WindowSignals& windowSignals() override { return mWindowSignals; }
    bool isSilent() const override { return mSilent; }
    bool isReportingEnabled() const override { return true; }
    ReportServices* reportServices() override { return this; }
    void setCustomizationTitle(int level, const QString& dcName, const QString& fileName) override;

    // Settings and view modes: ovx_resview_settings.cpp

    void setViewMode(EBoardView::ViewMode mode);
    void placeResultsDock(Qt::DockWidgetArea area);
    // These answer null, and say why in the log, for a file that is missing or cannot be used.
    static std::unique_ptr<QSettings> settingsForReading();
    static std::unique_ptr<SettingsWriter> settingsForWriting();
    static std::unique_ptr<QSettings> openSettingsFile(const QString& path, const QString& label);

    // Reading results and layers: ovx_resview_queries.cpp

    int getChecklistActions(const QString& checklist, QList<ActionInfo>& actions) override;
    int getActionCategories(const QString& checklist, int actionIndex, QString& actionText,
                            QList<categoryInfo>& categories, int* numMeas) override;
    void setupOrderedMeasCollection(int checklistId, int actionIndex,
                                    ordered_meas_collection_struc** collection) override;
    bool getMeasInfo(ordered_meas_collection_struc* collection, int* categoryIndex, int* layerId, QString& layerName,
                     int* layerIndex, int* measLayerIndex, int* severity, bool* viewed, bool* reported,
                     sres_meas_feature_info_struc* feature1, sres_meas_feature_info_struc* feature2) override;
    void deleteOrderedMeasCollection(ordered_meas_collection_struc* collection) override;
    int getMinDisplayedSeverity(int* severity) override;
    void getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed, bool* ignored,
                           bool* reported, bool* solved, bool* old, ItemDataType entityType, QStringView& name1,
                           QStringView& name2) override;
    double getMeasValue(const meas_index_struc* key) override;
    void getOneMeasInfo(const meas_index_struc* measIndex, meas_text_info_struc* measTextInfo, QString& locationX,
                        QString& locationY) override;
    void getCategoryRange(const meas_index_struc* key, QString& range) override;
    void getModelName(const meas_index_struc* key, QString& model) override;
    void getSeverityColors(const meas_index_struc* key, QList<QColor>* colors) override;
    void getRangeType(const meas_index_struc* key, erf_range_type_enum* type) override;
    void getMeasurementHistogramInfo(const MeasKeys& results, QList<double>& values, qor_units_enum* units,
                                     QString& title, QList<int>& thresholds, int* direction,
                                     QList<QColor>& colours) override;
    int getLayers(QList<layerInfo>& layers) override;
    void getWorkLayer(int* workLyrid) override;
    void getSnapLayer(int* snapLyrid) override;
    void getDisplayedLayerNames(QStringList& names) override;
    bool displayedArea(limits_struc* area);

    // Showing and tagging results: ovx_resview_selection.cpp

    void resultsSelected(const MeasKeys& results, bool nodeSelected) override;
    void showSelection() override;
    void enableNavigation(bool enabled) override;
    void resetResultActions();
    void showCategoryDetails(const QString& categoryKey, const QString& title, const MeasKeys& results,
                             bool updateHistogram) override;
    static QString categoryIconPath(const QString& action, const QString& category);
    void updateCategoryDescription() override;
    void showNetDetails(const QString& net) override;
    void clearResultDetails() override;
    void displayMeasurement(const MeasKeys& results) override;
    void redisplayMeasurement(const MeasKeys& results) override;
    void refreshCurrentMeasurement() override;
    void openSharelistItem(const meas_index_struc* measurement) override;
    void setViewedTag(bool on) override;
    void setToBeFixedTag(bool on) override;
    void setIgnoredTag(bool on) override;
    void setReportedTag(bool on) override;

    // The board view and its callbacks: ovx_resview_board.cpp

    void setWorkLayer(int layerId) override;
    void toggleLayerDisplayed(int layerId);
    void setDistributionMode(bool distribution, bool userSwitch) override;
    bool isDistributionMode() const;
    EBoardView::ZoomMode netlistZoomMode() const override { return mNetlistZoomMode; }
    void setSnapMode(int kind, int snapType);
    void setShowSharelistSquare(bool show);

    void updateLayers(const lyr_disp_info_struc* lyrs_info, int num_lyrs) override;
    void updateNetlistLayers(const lyr_disp_info_struc* lyrs_info, int num_lyrs) override;
    void showMeasurementInfo(const meas_text_info_struc* record) override;
    void showStatusMessage(const QString& text) override;
    void getUnlockedLayers(int** lyrids_p, int* num_lyrs_p) override;
    void areaFilterSelected(int x1, int y1, int x2, int y2) override;
    void enableMPNPkg(bool enabled) override;
    void clearNetHighlights() override;
    QString title() override;
    void loadChecklistResults(int checklistId, QString name, int count) override;

    // Loading results and running checklists: ovx_resview_runs.cpp

    /// While the window is busy, the board view's callbacks are turned away.
    bool isBusy() const { return mBusy > 0; }
    void increaseBusy() override;
    void decreaseBusy() override;
    void setChecklists(const QList<ChecklistSpec>& checklists) { mChecklists = checklists; }
    void loadResults(const QList<ChecklistSpec>& checklists) override;
    void loadAllResults() override;
    /// Loads those of the window's checklists whose names are given, separated by ";".
    void reloadChecklists(const QString& names);
    void reloadAllResults();
    void refreshWeights() override;
    void runChecklist(const QString& name, const QList<ChecklistSpec>& toReload, int runMode,
                      const QString& actions) override;
    void getChecklistResultStatus(int checklistId, QList<int>& statuses) override;
    void showLog() override;
    void saveJob();

    // The checklist editor: ovx_resview_editor.cpp

    /// Without a name the editor comes up as it was left. Answers the status of a failure, which the user has seen.
    int openChecklistEditor(const QString& checklist);
    bool showsResultsOf(int checklistId) const override;

    // The step's report: ovx_resview_report.cpp

    /// Makes the model on first use. It belongs to the report entity, which asks for it.
    RepModel* report();
    bool isReport(DID dzrId, const RepModel* rep) const;
    void readReport(DID dzrId, const QString& path);
    /// Forgets the model and its items.
    void releaseReport();
    /// Afterwards no result of the step counts as reported, whether it is loaded or not.
    void resetReport();

    void getReportActions(QAction** reportCurrent, QAction** reportGroup) override;
    RepItem* findOrAddReportItem(RepItem* parent, const RepItemData& data) override;
    RepItem* findOrAddReportItemSorted(RepItem* parent, const RepItemData& data, const QString& sortAttribute,
                                       const QStringList& lowerValues) override;
    RepItem* addToReport(RepItem* parent, const RepItemData& data, const meas_index_struc* measIndex,
                         bool* changed) override;
    void addReportImages(RepItem* item) override;
    RepItem* findReportItem(const RepItemData& data) const override;
    RepItem* reportItemParent(const RepItem* item) const override;
    void removeGroupFromReport(const MeasKeys& measurements, MeasKeys* changed) override;

    // Its output: ovx_resview_generate.cpp

    /// What the parameters file does not name, and an empty folder, stay as the header dialog has them.
    void generateReport(const QString& parametersFile, const QString& outputDir);

    // Canned messages: ovx_resview_canned.cpp

    QStringList getCannedMessages(const RepItemData& groupData) const override;
    bool lockCannedMessages(QString* holder) override;
    void unlockCannedMessages() override;
    RepItem* findCannedMessageGroup(const RepItemData& groupData) const override;
    RepItem* addCannedMessageGroup(const RepItemData& groupData) override;
    void addCannedMessage(RepItem* group, const QString& text) override;
    void updateCannedMessage(RepItem* group, const QString& oldText, const QString& newText) override;
    void removeCannedMessage(RepItem* group, const QString& text) override;

signals:
    void unitsChanged(qor_units_enum units);
    /// A tag of a result changed, or the report did.
    void measurementChanged();
    void severityChanged(int severity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    // Connected by name. The actions that only pass a request on are connected in ovx_resview_actions.cpp.
    void on_viewModeActionGroup_triggered(QAction* action);
    void on_resultsDockWidget_dockLocationChanged(Qt::DockWidgetArea area);
    void on_EDASyncModeActionGroup_triggered(QAction* action);
    void on_menuZoom_mode_triggered(QAction* action);
    void on_menuNetlist_Zoom_Mode_triggered(QAction* action);
    void on_menuMeasure_Mode_triggered(QAction* action);
    void on_menuRun_triggered(QAction* action);
    void on_layerStackupWidget_layerToggled(DID lyrid);
    void on_resultViewerWidget_tabChanged();
    void on_actionGenerate_Report_triggered();
    void on_actionReset_Report_triggered();
    void on_actionShow_Netlist_Compare_Report_triggered();
    void on_actionOptions_triggered();
    void on_actionSync_triggered();

private:
    static constexpr ovx::Texts translated{"ovx_resview"};

    enum class Stage { Constructed, Loading, Loaded, Displayed, Closed };
    /// Sets one tag of one result, and answers whether it changed.
    using TagSetter = bool (EBoardView::*)(const meas_index_struc*, bool);

    /// Keeps the module's icons available. Registrations of several windows add up.
    struct ResourceFiles {
        ResourceFiles();
        ~ResourceFiles();
        Q_DISABLE_COPY_MOVE(ResourceFiles)
    };

    /// The host's pages for the window and its popups.
    struct Pages {
        int viewer = -1;
        int featureInfo = -1;
        int componentInfo = -1;
        std::array<int, 2> featureFilter = {-1, -1};
        int snap = -1;
    };

    // ovx_resview.cpp
    void init(DID stepId);
    bool initForDisplay(const QString& tabName);
    /// Opening on a tab that is not there leaves the window on the first; this says so.
    void reportUnknownTab(const QString& tabName);
    void showJobAndStepInTitle();
    void firstShow();
    void createPopups();
    bool askClose(const QString& text);
    void closeWindow(int mode, limits_struc* area = nullptr);

    // ovx_resview_settings.cpp
    static QString settingsFilePath();
    /// Answers whether the view mode had a stored arrangement of the docks.
    bool restoreSettings();
    void saveSettings();
    void applyDefaultDockSizes();
    /// Wide enough for the filter bar of every page to show its boxes whole.
    int resultsDockWidthAtSide() const;
    void buildDockMenu();
    void initViewMode(EBoardView::ViewMode mode);
    void showLayout(EBoardView::ViewMode mode);
    void enableViewModeActions(EBoardView::ViewMode mode);

    // ovx_resview_actions.cpp
    void setShortcuts();
    void setUpActions();
    void connectBoardActions();
    void connectResultActions();
    void connectWindowActions();
    /// Runs the handler, guarded, whenever the action is triggered.
    void onTriggered(QAction* action, std::function<void()> handler);

    // ovx_resview_modes.cpp
    void setUpModes();
    void setUpPickModes();
    void pickModeTriggered(QAction* action, EBoardView::MouseState state);
    void setPickMode(QAction* action, EBoardView::MouseState state);
    void updateEDASyncModeMenu(EBoardView::EDASyncMode mode);
    void setRunMode(const QAction* modeAction);

    // ovx_resview_selection.cpp
    void readCategoryDescriptions();
    void disableResultActions();
    void showLayerMarks(const Selection& selection);
    void showResultMarks(const Selection& selection);
    void displayFirstMeasurement(const MeasKeys& results, EBoardView::ZoomMode zoomMode);
    void updateTagActions(const meas_index_struc* key);
    void setTag(TagSetter setter, const MeasKeys& results, bool on);
    void tagCurrentResult(TagSetter setter, bool on);
    void tagShownResults(TagSetter setter, bool on);

    // ovx_resview_board.cpp
    /// The body of a callback of the board view.
    void unlessBusy(const std::function<void()>& body);

    // ovx_resview_netlist.cpp
    void initNetlistState();
    void runNetlistAnalyzer();
    bool netlistIssuesFound() const;
    void setNetlistIssuesIcon(bool issuesFound);

    // ovx_resview_runmenu.cpp
    void rebuildRunMenu();
    void addLoadedChecklistsToRunMenu();
    void addCopyAndRunMenu();
    void addChecklistAction(const QString& name, QMenu* menu, int data);
    bool isLoadedChecklist(const QString& name) const;
    void copyChecklist(const QString& name, bool fromDesignCenter);
    bool checklistRunCompleted(const QString& checklist);
    void showRunIncomplete(const QString& checklist);

    // ovx_resview_editor.cpp
    void onChecklistEditor_LibraryOrDcChanged();
    bool checklistEditorMayClose();

    // ovx_resview_report.cpp
    void loadStepReport();
    void buildReportTree();
    void validateReport();
    QList<ChecklistSpec> stepChecklists() const;
    /// Before a load, and after one that was not cancelled.
    void reattachReportItems(const QList<ChecklistSpec>& checklists);
    void checkReportConsistency(QList<ChecklistSpec> loaded, int reportedCount);
    /// Throws when there is nobody to hear it: a report is never reset unnoticed.
    /// The box mentions the copy of the report only when one is kept.
    void announceReset(const QString& title, const QString& text, bool copyKept);

    // ovx_resview_generate.cpp
    void ensureReportHeaderDialogue();
    void restoreReportParameters(const QString& parametersFile);
    void updateReportHeader();
    void addBoardViewImages();
    void writeReport();
    ReportOutput reportOutput(const QString& folder);

    // ovx_resview_canned.cpp
    void loadCannedMessages();

    const ResourceFiles mResourceFiles;
    std::unique_ptr<Ui::resviewMainWindow> ui;
    WindowSignals mWindowSignals;
    std::unique_ptr<OvxDataManager> mDataManager;
    std::unique_ptr<EBoardView> mBoardViewer;
    AaManager* mAaManager = nullptr;
    CategoryDescriptions mCategoryDescriptions;
    QList<ChecklistSpec> mChecklists;
    QList<ChecklistSpec> mShownChecklists; ///< those of the last loadResults
    Pages mPages;
    ChecklistEditor* mChecklistEditor = nullptr; ///< a child, made on first use

    DID mReportId = -1;
    RepModel* mReport = nullptr; ///< the report entity's, which outlives the window
    RepItem* mReportHeaderItem = nullptr;
    RepItem* mReportBodyItem = nullptr;
    ReportHeaderDialogue* mReportHeaderDialogue = nullptr; ///< a child, made on first use
    CannedMessages mCannedMessages;
    QString mPlainTitle; ///< without the note on the customization

    const bool mRevisionCompare;
    const bool mOpenedFromChecklistEditor;
    Stage mStage = Stage::Constructed;
    bool mSilent = false;
    bool mCloseConfirmed = false;
    int mBusy = 0;

    qor_units_enum mUnits;
    EBoardView::ViewMode mViewMode;
    Qt::DockWidgetArea mResultDockArea = Qt::TopDockWidgetArea;
    bool mRestoringState = false; ///< the docks are being put where the settings file has them
    EBoardView::ZoomMode mZoomMode = EBoardView::AutoZoom;
    EBoardView::ZoomMode mNetlistZoomMode = EBoardView::AutoZoom;
    EBoardView::RunChecklistMode mRunMode = EBoardView::RunOnBoard;
    /// The pick mode and its action. Picking a filter area interrupts the mode and leaves these as they are.
    EBoardView::MouseState mMouseState = EBoardView::ZoomArea;
    QAction* mMouseAction = nullptr;
    EBoardView::MouseState mMeasureMouseState = EBoardView::MeasureContours;
    bool mMPNPkgOffered = false; ///< by the board, which knows whether a part has a package of its own

    QActionGroup* mEDASyncModeActionGroup = nullptr;
    QActionGroup* mViewModeActionGroup = nullptr;
    QAction* mMeasureAction = nullptr;
    QMenu* mCopyAndRunMenu = nullptr;

    /// What the overview and Show All mark, so that a step within them draws the board no more than it must.
    struct ResultMarks {
        MeasKeys distribution;
        MeasKeys showAll;
    };
    /// None when the marks are not known, such as after a load, whose keys are new.
    std::optional<ResultMarks> mResultMarks;
};
