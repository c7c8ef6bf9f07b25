#pragma once

#include "host/edt.h"
#include "ovx/bridge/ovx_text.h"
#include "ovx/checklists/ovx_editedchecklist.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class ChecklistServices;
class OvxDataManager;
namespace Ui {
class ChecklistEditor;
}

/// Lets the user edit stored checklists (the current design center's, or else the library's) and try them out on the
/// main window's step. Closing it only hides it. The public operations show their own failures.
class ChecklistEditor : public QMainWindow {
    Q_OBJECT

public:
    /// The services and the data manager outlive the editor. Throws when the host cannot say what there is to edit.
    ChecklistEditor(QWidget* parent, ChecklistServices& resview, OvxDataManager& dataManager);
    ~ChecklistEditor() override;

    // Whole checklists: ovx_chked.cpp

    /// One that is not stored yet is made. Answers the status of the failure shown, 0 when it is open.
    int openChecklist(const QString& name);
    void newChecklist();
    void open();
    void save();
    void saveAs();
    void rename();
    void deleteChecklist();
    /// Whether unsaved changes may be dropped, to open the named checklist or, for an empty name, anyway.
    bool confirmDiscard(const QString& name = {});

    // Actions and runs: ovx_chked_actions.cpp

    void appendAction();
    void deleteAction();
    void importErfModels();
    QStringList erfModelNames(int row) const;
    /// Shows the current action's model afresh, in the step's display units.
    void showErf();
    void runChecklist();
    void runForModelLayers();
    void runForDisplayedLayers();
    void showActionLog();

signals:
    /// A stored checklist was made, renamed or deleted.
    void LibraryOrDcChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr ovx::Texts translated{"ovx_chked"};

    // ovx_chked.cpp
    void init();
    void connectMenus();
    void connectPanes();
    /// The body of a command. It runs guarded, after a parameter value that is still being typed has been taken.
    int perform(const std::function<void()>& command);
    /// The same, but only while a checklist is loaded.
    void performOnChecklist(const std::function<void()>& command);
    void onChecklistTreeChecklistSelected(const QString& dcName, const QString& checklistName);
    QString dcNameOf(const QString& topName) const { return library ? QString() : topName; }
    std::unique_ptr<EditedChecklist> read(const QString& dcOrTop, const QString& name);
    /// After a failure the checklist loaded before is still there, with its changes.
    void load(const QString& dcOrTop, const QString& name);
    /// The same, storing one that is new, and listing it.
    void loadOrCreate(const QString& dcOrTop, const QString& name);
    void setChecklist(std::unique_ptr<EditedChecklist> next);
    void store(EditedChecklist& record, const QString& name);
    void refreshTimeStamp(EditedChecklist& record);
    bool checkDbModified(const EditedChecklist& record);
    bool promptName(const QString& title, const QString& label, const QString& dcName, const QString& currentName,
                    QString& newName);
    bool acceptsName(const QString& title, const QString& name);
    void updateTitle();

    // ovx_chked_actions.cpp
    void readActions(EditedChecklist& record) const;
    void showActions(int selectedRow);
    void reloadActions(int selectedRow);
    void changeCurrentAction(const std::function<int()>& change);
    void showStatuses();
    void refreshResults();
    void loadInMainWindow(const std::function<void()>& loading);
    void onChecklistActionTableActionSelected(int actId);
    void onChecklistActionTableActionChanged(int actId, const QString& actionTitle);
    void onChecklistActionTableErfModelChanged(int actId, const QString& erfModel);
    void onChecklistActionTableOrderChanged(int oldPos, int newPos);
    void onErfContentsParamValueChanged(const QString& name, const QString& value);
    QString currentErf() const { return checklist->erfModels.value(currentRow); }
    void setRunMode(const QAction* modeAction);
    void runAction();
    void run(const QString& actions);

    std::unique_ptr<Ui::ChecklistEditor> ui;
    ChecklistServices& resview;
    OvxDataManager& dataManager;
    QList<ActionInfo> availableActions;
    std::unique_ptr<EditedChecklist> checklist; ///< never null
    EBoardView::RunChecklistMode runMode = EBoardView::RunOnProfile;
    bool library = false; ///< no design center is current
    int currentRow = -1;  ///< the action that the viewer shows and that edits go to
};
