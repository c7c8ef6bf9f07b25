/*
 * Edits the definitions of AaManager in place, through one model that two proxies present to the
 * two trees, and then saves or drops the changes. Signals of the model set the flags that closing
 * reads: mModified makes it ask the user, and either mModified or mRowsAdded makes done() restore
 * the definitions. A save writes the file, reads it back, hands the resulting document to the
 * model and renews mLastSaved, the copy that done() falls back on.
 */
#include "ovx/data/ovx_options.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_dommodel.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/data/ovx_optfilterproxy.h"
#include "ui_ovx_options.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr ovx::Texts translated{"ovx_options"};
constexpr int nameColumnWidth = 400;

/// Empty when the location has no folder.
QString folderOf(int location)
{
    QString folder;
    bool exists = false;
    return qor__pendry_get_dir(location, {}, &folder, &exists) == 0 && exists ? folder : QString();
}

void editName(QTreeView& tree, const QModelIndex& index)
{
    // An invalid index means that nothing was added, so there is nothing to edit.
    if (!index.isValid())
        return;
    tree.setCurrentIndex(index);
    tree.scrollTo(index);
    tree.edit(index);
}

bool isRightClick()
{
    // The pressed signal of a tree carries no button, so the current mouse state is asked. The
    // answer fits only while the press is being handled.
    return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
}

} // namespace

OptionsDialog::OptionsDialog(CustomizationServices& resview, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OptionsDialogClass>())
    , mResview(resview)
{
    createModels();
    // This also connects the on_... slots by object and signal name, so renaming a slot or its
    // widget cuts the connection without a compile error. init() needs both the widgets made here
    // and the models made before.
    ui->setupUi(this);
    init();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::createModels()
{
    // Copies of a QDomDocument share their nodes, so only a deep clone stays free of the edits
    // made through the model.
    mLastSaved = AaManager::instance()->document()->cloneNode(/*deep=*/true).toDocument();
    mCatWeightDomModel = new CatWeightDomModel(*AaManager::instance()->document(), this);
    connect(mCatWeightDomModel, &CatWeightDomModel::dataChanged, this, &OptionsDialog::setModified);
    // Kept apart from mModified: inserted rows alone bring no question on closing, but done() must
    // still take them out of the shared document.
    connect(mCatWeightDomModel, &CatWeightDomModel::rowsInserted, this, [this] { mRowsAdded = true; });

    mAaProxy = new AaSortFilterProxyModel(this);
    mAaProxy->setObjectName("AaFilterProxyModel");
    mAaProxy->setModel(mCatWeightDomModel);
    connect(mAaProxy, &AaSortFilterProxyModel::itemDropped, this, &OptionsDialog::AaFilterProxyModel_itemDropped);

    mExChkProxy = new ExChkSortFilterProxyModel(this);
    mExChkProxy->setObjectName("ExChkFilterProxyModel");
    mExChkProxy->setModel(mCatWeightDomModel);
}

void OptionsDialog::init()
{
    // Caps the dialog at 90% of the usable screen: a height of 1200 on a screen with 1000 becomes
    // 900.
    resize(size().boundedTo(screen()->availableSize() * 0.9));

    ui->excludedChecklistTreeView->setModel(mExChkProxy);
    ui->excludedChecklistTreeView->addActions({ui->actionChecklistAdd, ui->actionChecklistDelete});

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    QTreeView* weights = ui->weightsTreeView;
    weights->setModel(mAaProxy);
    weights->setColumnWidth(CatWeightDomModel::NameColumn, nameColumnWidth);
    weights->addActions({ui->actionAdd_User_Action, ui->actionDelete_User_Action, separator, ui->actionExpand_All,
                         ui->actionCollapse_All});
    connect(ui->actionExpand_All, &QAction::triggered, weights, &QTreeView::expandAll);
    connect(ui->actionCollapse_All, &QAction::triggered, weights, &QTreeView::collapseAll);
    expandAreas();

    ui->buttonBox->button(QDialogButtonBox::Close)->setToolTip(translated(90, "Close the dialog."));
    saveButton()->setToolTip(
        translated(92, "Save all changes; OVX will be refreshed as soon as the dialog is closed."));
    buildSaveMenu();
}

void OptionsDialog::buildSaveMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName("SaveMenu");
    menu->setToolTipsVisible(true);
    const auto offer = [&](QAction* action, int location) {
        menu->addAction(action);
        // The handler outlives this method, so it copies location and action. Only the inner
        // lambda, which runs at once, may capture by reference.
        connect(action, &QAction::triggered, this, [=, this] { guarded([&] { saveAt(location, action); }); });
    };

    offer(ui->actionIn_User_Folder, QOR_LOCATION_USER);
    // This entry is offered only where the folder exists, and is labelled with the last part of
    // its path: "/a/b/c" gives "In c Folder".
    if (const QString folder = folderOf(QOR_LOCATION_DESIGN_CENTER); !folder.isEmpty()) {
        ui->actionIn_Design_Center_Folder->setText(QString("In %1 Folder").arg(folder.section('/', -1)));
        offer(ui->actionIn_Design_Center_Folder, QOR_LOCATION_DESIGN_CENTER);
    }
    offer(ui->actionIn_System_Folder, QOR_LOCATION_SYSTEM);
    saveButton()->setMenu(menu);
}

void OptionsDialog::expandAreas()
{
    ui->excludedChecklistTreeView->expandAll();
    // Opens the nodes at depths 0 and 1, so those at depth 2 show, still collapsed.
    ui->weightsTreeView->expandToDepth(1);
}

QPushButton* OptionsDialog::saveButton() const
{
    return ui->buttonBox->button(QDialogButtonBox::Save);
}

// Saving

void OptionsDialog::saveAt(int location, QAction* used)
{
    const QString folder = folderOf(location);
    if (folder.isEmpty())
        return;
    const bool saved = saveIn(folder);
    // A save that failed or was declined makes all entries available again.
    updateSaveActions(used, saved);
    if (saved)
        mResview.setCustomizationTitle(location, {}, AaManager::fileName);
}

bool OptionsDialog::saveIn(const QString& folder)
{
    const QString name = AaManager::fileName;
    const QString path = folder + '/' + name;
    AaManager* definitions = AaManager::instance();
    if (!definitions->documentHasAreas()) {
        QMessageBox::warning(this, translated(243, "OVX Customization"),
                             translated(242,
                                        "There are no assessment areas to save, as %1 could not be read.\n"
                                        "Close this dialog, and repair or remove that file.")
                                 .arg(QDir::toNativeSeparators(definitions->filePath())));
        return false;
    }
    if (QFileInfo::exists(path)
        && QMessageBox::warning(this, translated(195, "OVX Customization"),
                                translated(194, "File %1 exists.\nReplace it?").arg(name),
                                QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return false;

    if (!definitions->saveAs(path)) {
        QMessageBox::warning(
            this, translated(207, "OVX Customization"),
            translated(205, "Cannot save %1 in folder\n%2\nPlease check write permissions and disk space.")
                .arg(name, folder));
        return false;
    }

    qor__log_write("NONE", "OVX customization file saved at: %s", qUtf8Printable(path));
    const bool readBack = definitions->reload();
    // The model gets the manager's current document even if reading back failed, so that further
    // edits and saves work on the same one. The trees are then opened afresh.
    mCatWeightDomModel->setDocument(*definitions->document());
    expandAreas();
    if (!readBack) {
        QMessageBox::warning(this, translated(245, "OVX Customization"),
                             translated(244, "%1 was written in folder\n%2\nbut cannot be read back. The log says why.")
                                 .arg(name, folder));
        return false;
    }
    // mSaved turns true only if there were edits to save, and stays true for later saves. It
    // decides between Accepted and Rejected on closing.
    mSaved |= std::exchange(mModified, false);
    mRowsAdded = false;
    mLastSaved = definitions->document()->cloneNode(/*deep=*/true).toDocument();
    mResview.refreshWeights();
    return true;
}

// Tracks where the present state still can be saved. After a save in the user folder that entry
// goes off and the others stay; once all have been used, the button goes off too. Without a save
// all entries come back on. The menu must already be set on the button.
void OptionsDialog::updateSaveActions(QAction* used, bool saved)
{
    bool anyEnabled = false;
    for (QAction* entry : saveButton()->menu()->actions()) {
        entry->setEnabled(!saved || (entry->isEnabled() && entry != used));
        anyEnabled |= entry->isEnabled();
    }
    saveButton()->setEnabled(anyEnabled);
}

void OptionsDialog::setModified()
{
    // Any edit makes the earlier saves outdated, so all locations are offered again.
    mModified = true;
    updateSaveActions(nullptr, /*saved=*/false);
}

// Closing

void OptionsDialog::on_buttonBox_clicked(QAbstractButton* button)
{
    // Save needs no case here, as the entries of its menu do the work.
    if (ui->buttonBox->standardButton(button) == QDialogButtonBox::Close)
        reject();
}

// QDialog also leads the Escape key and the window's close button here, so these ways of closing
// ask about unsaved changes too.
void OptionsDialog::reject()
{
    guarded([&] { tryClose(); });
}

void OptionsDialog::tryClose()
{
    if (confirmDiscard())
        done(mSaved ? Accepted : Rejected);
}

bool OptionsDialog::confirmDiscard()
{
    return !mModified
        || QMessageBox::warning(this, translated(241, "OVX Customization"),
                                translated(240, "All changes will be lost.\nAre you sure?"),
                                QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void OptionsDialog::done(int result)
{
    AaManager* definitions = AaManager::instance();
    // Edits sit in the manager's own document, so closing without a save has to read the file
    // again. After a save with no further edits both flags are false and the document stays as it
    // is.
    if ((mModified || mRowsAdded) && !definitions->reload()) {
        // The file no longer gives the definitions without the edits, so the copy kept of them does.
        *definitions->document() = mLastSaved;
        QMessageBox::warning(this, translated(247, "OVX Customization"),
                             translated(246,
                                        "%1 can no longer be read. Your changes are dropped, and the areas stay as "
                                        "they were before them.")
                                 .arg(QDir::toNativeSeparators(definitions->filePath())));
    }
    QDialog::done(result);
}

// The two trees

void OptionsDialog::AaFilterProxyModel_itemDropped(const QModelIndex& itemIndex)
{
    // Opens the dropped node and each ancestor, since a collapsed one would hide it.
    for (QModelIndex index = itemIndex; index.isValid(); index = index.parent())
        ui->weightsTreeView->expand(index);
    ui->weightsTreeView->setCurrentIndex(itemIndex);
}

void OptionsDialog::on_weightsTreeView_pressed(const QModelIndex& index)
{
    if (!isRightClick())
        return;
    // Top-level nodes have no parent and so take no user action.
    ui->actionAdd_User_Action->setEnabled(index.parent().isValid());
    ui->actionDelete_User_Action->setEnabled(mAaProxy->isUserAction(index));
}

void OptionsDialog::on_actionAdd_User_Action_triggered()
{
    guarded([&] {
        QModelIndex added;
        mAaProxy->addUserAction(ui->weightsTreeView->currentIndex(), added);
        editName(*ui->weightsTreeView, added);
    });
}

void OptionsDialog::on_actionDelete_User_Action_triggered()
{
    guarded([&] { mAaProxy->removeUserAction(ui->weightsTreeView->currentIndex()); });
}

void OptionsDialog::on_excludedChecklistTreeView_pressed(const QModelIndex& index)
{
    // Other buttons leave the action as the last right press set it.
    if (isRightClick())
        ui->actionChecklistDelete->setEnabled(mExChkProxy->canDelete(index));
}

void OptionsDialog::on_actionChecklistAdd_triggered()
{
    guarded([&] {
        QModelIndex added;
        // The first row serves as the place to add at. With no rows, added stays invalid and
        // editName() does nothing.
        if (mExChkProxy->rowCount() > 0)
            mExChkProxy->addChecklist(mExChkProxy->index(0, 0), added);
        editName(*ui->excludedChecklistTreeView, added);
    });
}

void OptionsDialog::on_actionChecklistDelete_triggered()
{
    guarded([&] { mExChkProxy->removeChecklist(ui->excludedChecklistTreeView->currentIndex()); });
}
