// The checklist editor's window, and its operations on whole checklists.

#include "ovx/checklists/ovx_chked.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/checklists/ovx_checklistservices.h"
#include "ovx/checklists/ovx_editormenu.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_chked.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QMessageBox>

namespace {

constexpr auto editorTitle = "Checklist Editor";
/// Room for the action table's three columns.
constexpr int listsWidth = 370;

int warn(QWidget* parent, const QString& title, const QString& text,
         QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QMessageBox box(QMessageBox::Warning, title, text, buttons, parent);
    // Checklist names go into these texts, and plain text keeps a name that looks like markup from
    // being rendered as such.
    box.setTextFormat(Qt::PlainText);
    // Pressing Enter without reading must not discard or overwrite anything.
    if (buttons.testFlag(QMessageBox::No))
        box.setDefaultButton(QMessageBox::No);
    const ArrowCursor cursor;
    return box.exec();
}

bool ask(QWidget* parent, const QString& title, const QString& question)
{
    // Closing the box or pressing Escape counts as No, the one button with a rejecting role.
    return warn(parent, title, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

ChecklistEditor::ChecklistEditor(QWidget* parent, ChecklistServices& resview, OvxDataManager& dataManager)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::ChecklistEditor>())
    , resview(resview)
    , dataManager(dataManager)
    , checklist(std::make_unique<EditedChecklist>())
{
    ui->setupUi(this);
    // If this throws, the destructor's body does not run; the members and the base class still
    // clean up after themselves.
    init();
}

// The base class deletes the child widgets after checklist and the other members are gone, so a
// value committed that late would reach a handler whose data no longer exists.
ChecklistEditor::~ChecklistEditor()
{
    // An open cell editor commits as it goes.
    ui->erfContentsWidget->disconnect(this);
}

void ChecklistEditor::init()
{
    QStringList names;
    QString dcName;
    OVX_THROW_IF_FAILED(dataManager.listChecklists(names, dcName));
    OVX_THROW_IF_FAILED(dataManager.getAvailableActions(availableActions));
    // appendAction takes the first available action without looking, so an empty list has to stop
    // the editor from being made.
    OVX_CHECK(this->availableActions.length() > 0, OVX_ERR_INTERNAL);
    // From here on an empty design center name means the library, and dcNameOf turns the tree's
    // top entry into that empty name.
    library = dcName.isEmpty();

    // The tree is filled and its top selected before connectPanes, so nothing it signals meanwhile
    // can start loading a checklist.
    ui->checklistTreeWidget->fill(library ? translated(61, "Library") : dcName, names);
    ui->checklistTreeWidget->selectTop();
    ui->checklistTreeWidget->setEditor(this);
    ui->checklistActionTableWidget->init(this, availableActions);
    // The second pane takes the extra width when the window grows. With a window 1000 wide, the
    // panes start at 370 and 630.
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setSizes({listsWidth, width() - listsWidth});
    updateTitle();
    connectMenus();
    connectPanes();
    // Has to follow connectMenus, which stores the mode number in the action that setRunMode reads
    // it from.
    setRunMode(ui->actionRun_On_Profile);
}

void ChecklistEditor::connectMenus()
{
    for (const auto& [action, operation] : std::initializer_list<EditorCommand>{
             {ui->actionNew, &ChecklistEditor::newChecklist},
             {ui->actionOpen, &ChecklistEditor::open},
             {ui->actionRename, &ChecklistEditor::rename},
             {ui->actionDelete, &ChecklistEditor::deleteChecklist},
             {ui->actionSave, &ChecklistEditor::save},
             {ui->actionSave_As, &ChecklistEditor::saveAs},
             {ui->actionAdd_Action, &ChecklistEditor::appendAction},
             {ui->actionDelete_Action, &ChecklistEditor::deleteAction},
             {ui->actionRun_Checklist, &ChecklistEditor::runChecklist},
             {ui->actionFor_Model_Layers, &ChecklistEditor::runForModelLayers},
             {ui->actionFor_Displayed_Layers, &ChecklistEditor::runForDisplayedLayers},
         })
        connect(action, &QAction::triggered, this, operation);

    // setRunMode turns this number back into the enum value. Each entry of the run mode menu needs
    // one, since an entry without data would read as 0.
    ui->actionRun_On_Board->setData(int(EBoardView::RunOnBoard));
    ui->actionRun_On_Area->setData(int(EBoardView::RunOnArea));
    ui->actionRun_On_Profile->setData(int(EBoardView::RunOnProfile));
    for (QAction* mode : ui->menuRun_Mode->actions())
        connect(mode, &QAction::triggered, this, [this, mode] { setRunMode(mode); });

    // Going through close makes Exit ask about unsaved changes as the window's own close button
    // does, in closeEvent.
    connect(ui->actionExit, &QAction::triggered, this, &QWidget::close);
    connect(ui->actionShow_Help, &QAction::triggered, this, [this] { ovx__proxy_show_help(windowTitle()); });
    connect(ui->actionAbout, &QAction::triggered, this,
            [] { guarded([] { OVX_THROW_IF_FAILED(ovx__proxy_show_about()); }); });
}

void ChecklistEditor::connectPanes()
{
    connect(ui->checklistTreeWidget, &ChecklistTree::checklistSelected, this,
            &ChecklistEditor::onChecklistTreeChecklistSelected);
    // Delivered directly, unlike the queued connections below. confirmDiscard has the viewer
    // finish editing and checks for unsaved changes right after, so a value committed there must
    // already have marked the checklist as modified.
    connect(ui->erfContentsWidget, &ERFViewer::paramValueChanged, this,
            &ChecklistEditor::onErfContentsParamValueChanged);

    const ChecklistActionList* list = ui->checklistActionTableWidget;
    // Direct as well: showActions selects a row and counts on currentRow being set by the time
    // selectRow returns.
    connect(list, &ChecklistActionList::actionSelected, this, &ChecklistEditor::onChecklistActionTableActionSelected);
    // Queued: these may open a dialog, which would end the combo box or the drag from within its own event.
    connect(list, &ChecklistActionList::actionChanged, this, &ChecklistEditor::onChecklistActionTableActionChanged,
            Qt::QueuedConnection);
    connect(list, &ChecklistActionList::erfModelChanged, this, &ChecklistEditor::onChecklistActionTableErfModelChanged,
            Qt::QueuedConnection);
    connect(list, &ChecklistActionList::orderChanged, this, &ChecklistEditor::onChecklistActionTableOrderChanged,
            Qt::QueuedConnection);
}

int ChecklistEditor::perform(const std::function<void()>& command)
{
    // A value still being typed belongs to the current action and must be taken before the command
    // moves, replaces or stores anything. The result is 0 when the command did not fail.
    ui->erfContentsWidget->finishEditing();
    return guarded(command);
}

void ChecklistEditor::performOnChecklist(const std::function<void()>& command)
{
    // Without a loaded checklist the command is silently dropped.
    if (checklist->isOpen())
        perform(command);
}

void ChecklistEditor::closeEvent(QCloseEvent* event)
{
    // A No leaves the event unaccepted, and the window stays open.
    event->setAccepted(confirmDiscard());
}

// Opening

void ChecklistEditor::onChecklistTreeChecklistSelected(const QString& dcName, const QString& checklistName)
{
    // Picking the loaded checklist again rereads it from the store, with a question first if it
    // has unsaved changes.
    if (confirmDiscard(checklistName))
        guarded([&] { load(dcName, checklistName); });
    // After a No or a failure the highlight goes back to what is loaded.
    if (checklist->isOpen())
        ui->checklistTreeWidget->selectChecklist(checklist->name);
    else
        ui->checklistTreeWidget->selectTop();
}

void ChecklistEditor::open()
{
    QString topName;
    QString name;
    ui->checklistTreeWidget->currentSelection(topName, name);
    // The name is empty while the tree's top entry is selected, and there is nothing to open then.
    if (!name.isEmpty())
        onChecklistTreeChecklistSelected(topName, name);
}

int ChecklistEditor::openChecklist(const QString& name)
{
    // A rejected name or a No is not an exception, so perform returns 0 for it. This second status
    // lets the caller see that the checklist was not opened.
    int refused = 0;
    const int failed = perform([&] {
        if (!acceptsName(editorTitle, name) || !confirmDiscard(name)) {
            refused = OVX_ERR_REQUEST;
            return;
        }
        loadOrCreate(ui->checklistTreeWidget->currentTopName(), name);
    });
    return failed ? failed : refused;
}

void ChecklistEditor::newChecklist()
{
    perform([&] {
        QString topName;
        QString name;
        ui->checklistTreeWidget->currentSelection(topName, name);
        // The question about unsaved changes comes before the name prompt. Cancelling the prompt
        // after a Yes still loses nothing, because the loaded checklist is replaced only in
        // loadOrCreate.
        if (topName.isEmpty() || !confirmDiscard()
            || !promptName("New Checklist", "Create new checklist:", dcNameOf(topName), {}, name))
            return;
        loadOrCreate(topName, name);
        emit LibraryOrDcChanged();
    });
}

std::unique_ptr<EditedChecklist> ChecklistEditor::read(const QString& dcOrTop, const QString& name)
{
    const WaitCursor cursor;
    // Everything is read into a separate record. If opening it or reading its actions throws, the
    // record is dropped and the loaded checklist is untouched.
    auto next = std::make_unique<EditedChecklist>();
    next->name = name;
    next->dcName = dcNameOf(dcOrTop);
    bool isNew = false;
    OVX_THROW_IF_FAILED(
        dataManager.openDcChecklist(next->dcName, name, &next->chkId, &next->tempName, &next->timeStamp, &isNew));
    next->state = isNew ? ChecklistState::New : ChecklistState::Loaded;
    // Needs the chkId and tempName that opening has just filled in.
    readActions(*next);
    return next;
}

void ChecklistEditor::load(const QString& dcOrTop, const QString& name)
{
    setChecklist(read(dcOrTop, name));
}

void ChecklistEditor::loadOrCreate(const QString& dcOrTop, const QString& name)
{
    std::unique_ptr<EditedChecklist> next = read(dcOrTop, name);
    // Listed once stored: a record that cannot be stored ends here, with its working copy.
    if (next->state == ChecklistState::New && checkDbModified(*next))
        store(*next, name);
    // Up to this point the editor still holds the former checklist, so a failed store leaves it in
    // place.
    setChecklist(std::move(next));
    ui->checklistTreeWidget->addChecklist(name);
}

void ChecklistEditor::setChecklist(std::unique_ptr<EditedChecklist> next)
{
    // Swapping in one step keeps checklist from being null, and the old record lives to the end of
    // the function because its chkId is needed below.
    const auto previous = std::exchange(checklist, std::move(next));
    updateTitle();
    showActions(0);
    // The main window still shows results of the checklist just left, so they are loaded anew.
    // This is guarded on its own: the switch is already complete, and a failure here must not be
    // reported as a failure to open.
    if (resview.showsResultsOf(previous->chkId))
        guarded([&] { loadInMainWindow([&] { resview.loadAllResults(); }); });
}

// Storing

void ChecklistEditor::save()
{
    performOnChecklist([&] {
        // With no unsaved changes nothing is written and nothing is asked. A No to the override
        // question leaves the changes unsaved in the editor.
        if (checklist->hasUnsavedChanges() && checkDbModified(*checklist))
            store(*checklist, checklist->name);
    });
}

void ChecklistEditor::saveAs()
{
    performOnChecklist([&] {
        QString name;
        if (!promptName("Save As", "Save checklist as:", checklist->dcName, checklist->name, name))
            return;
        // No question about foreign changes is needed, since promptName has just found the new
        // name unused. The editor then continues under the new name.
        store(*checklist, name);
        ui->checklistTreeWidget->addChecklist(name);
    });
}

void ChecklistEditor::store(EditedChecklist& record, const QString& name)
{
    const WaitCursor cursor;
    // Throws before the record is altered, so a checklist that could not be saved still counts as
    // unsaved and keeps its name.
    OVX_THROW_IF_FAILED(dataManager.saveChecklist(record.chkId, record.dcName, record.tempName, name));
    record.state = ChecklistState::Saved;
    // The time stamp is looked up by the record's name, so the name has to change before the
    // refresh. On a plain save both are the same string, and the assignment does nothing.
    record.name = name;
    refreshTimeStamp(record);
    // The title describes the loaded checklist. When loadOrCreate stores a record that is not
    // loaded yet, the title changes later, in setChecklist.
    updateTitle();
}

void ChecklistEditor::rename()
{
    performOnChecklist([&] {
        QString name;
        if (!promptName("Rename", "New checklist name:", checklist->dcName, checklist->name, name)
            || !checkDbModified(*checklist))
            return;
        const WaitCursor cursor;
        OVX_THROW_IF_FAILED(dataManager.renameChecklist(checklist->chkId, checklist->dcName, checklist->tempName,
                                                        checklist->name, name));
        // The exchange hands the tree the old name while the record takes the new one: renaming A
        // to B passes A and B. The time stamp below is then looked up under B.
        ui->checklistTreeWidget->renameChecklist(std::exchange(checklist->name, name), name);
        refreshTimeStamp(*checklist);
        updateTitle();
        emit LibraryOrDcChanged();
    });
}

void ChecklistEditor::deleteChecklist()
{
    performOnChecklist([&] {
        const QString name = checklist->name;
        if (!ask(this, "Delete Checklist", translated(574, "Checklist '%1' will be deleted.\nAre you sure?").arg(name))
            || !checkDbModified(*checklist))
            return;
        const WaitCursor cursor;
        // The working copy goes first, so it may be gone after a failure too.
        const auto letGo = qScopeGuard([this] {
            // Runs on success and on failure alike. If the working copy is gone, an empty record
            // takes its place, so the title and the table empty too; if deletion failed earlier
            // than that, the checklist stays loaded.
            if (!checklist->isOpen())
                setChecklist(std::make_unique<EditedChecklist>());
        });
        OVX_THROW_IF_FAILED(dataManager.deleteChecklist(checklist->chkId, checklist->dcName, name));
        ui->checklistTreeWidget->removeChecklist(name);
        emit LibraryOrDcChanged();
    });
}

// Run after the editor's own writes, so that checkDbModified does not take them for somebody
// else's.
void ChecklistEditor::refreshTimeStamp(EditedChecklist& record)
{
    // At worst the next save asks a needless question.
    OVX_LOG_IF_FAILED(dataManager.checklistTimeStamp(record.dcName, record.name, &record.timeStamp));
}

// Questions

bool ChecklistEditor::confirmDiscard(const QString& name)
{
    // Must come before the check: a value still being typed can turn an unchanged checklist into a
    // modified one.
    ui->erfContentsWidget->finishEditing();
    if (!checklist->hasUnsavedChanges())
        return true;
    QString question;
    // Closing the window and making a new checklist pass no name, so the question names just the
    // checklist that would lose its changes.
    if (name.isEmpty()) {
        question = translated(150, "Changes in checklist '%1' will be lost.\nContinue?").arg(checklist->name);
    } else if (name == checklist->name) {
        question =
            translated(137,
                       "Reopening checklist '%1' will reread its contents\nand your changes will be lost. Continue?")
                .arg(name);
    } else {
        // Both names are filled in by one call, so a name that itself contains %2 is not filled in
        // a second time.
        question = translated(143, "Opening checklist '%1' will cause changes in\nchecklist '%2' to be lost. Continue?")
                       .arg(name, checklist->name);
    }
    return ask(this, editorTitle, question);
}

/// Answers whether the stored checklist may be touched: nobody else has changed it, or the user does not mind.
bool ChecklistEditor::checkDbModified(const EditedChecklist& record)
{
    qint64 stored = 0;
    OVX_THROW_IF_FAILED(dataManager.checklistTimeStamp(record.dcName, record.name, &stored));
    // Any difference counts, not just a later time: with 100 remembered, both 120 and 90 in the
    // database bring up the question. Equal stamps pass without one.
    return stored == record.timeStamp
        || ask(this, editorTitle,
               translated(885, "Checklist '%1' was modified\nin the database. Override?").arg(record.name));
}

bool ChecklistEditor::promptName(const QString& title, const QString& label, const QString& dcName,
                                 const QString& currentName, QString& newName)
{
    bool entered = false;
    newName = QInputDialog::getText(this, title, label, QLineEdit::Normal, currentName, &entered);
    // Cancelling ends quietly, while a bad name has been explained by acceptsName. Either way the
    // caller stops, and newName must not be used after a false.
    if (!entered || !acceptsName(title, newName))
        return false;
    bool exists = false;
    // Also catches a name left as proposed: renaming a stored checklist to its own name is refused
    // as already existing. The check covers the given design center, or the library when dcName is
    // empty.
    OVX_THROW_IF_FAILED(dataManager.checklistExists(dcName, newName, &exists));
    if (exists)
        warn(this, title, translated(850, "Checklist '%1' already exists.\nPlease choose another name").arg(newName));
    return !exists;
}

/// Tells the user why not.
bool ChecklistEditor::acceptsName(const QString& title, const QString& name)
{
    // An empty answer means the name is acceptable; otherwise it is the text to show.
    const QString problem = ovx::checklistNameProblem(name);
    if (!problem.isEmpty())
        warn(this, title, problem);
    return problem.isEmpty();
}

void ChecklistEditor::updateTitle()
{
    QString title = editorTitle;
    // Checklist A from the library gives "Checklist Editor [Checklist: Library->A]". Without a
    // loaded checklist the bare title stays.
    if (checklist->isOpen())
        title += QString(" [Checklist: %1->%2]").arg(library ? "Library" : checklist->dcName, checklist->name);
    setWindowTitle(title);
}
