#pragma once

#include <QDialog>
#include <QDomDocument>

#include <memory>

class AaSortFilterProxyModel;
class CatWeightDomModel;
class ExChkSortFilterProxyModel;
class QAbstractButton;
class QPushButton;
namespace Ui {
class OptionsDialogClass;
}

/// What the customization dialog tells the main window after a save.
class CustomizationServices {
public:
    virtual void refreshWeights() = 0;
    virtual void setCustomizationTitle(int level, const QString& dcName, const QString& fileName) = 0;

protected:
    ~CustomizationServices() = default;
};

/// Edits the assessment-area definitions that all windows share, and saves them for the user, the design center or
/// the site. It ends accepted when changes were saved, and never leaves unsaved ones behind.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    OptionsDialog(CustomizationServices& resview, QWidget* parent);
    ~OptionsDialog() override;

    /// Escape and the title bar's button come here.
    void reject() override;
    /// Drops the edits that were not saved.
    void done(int result) override;

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_weightsTreeView_pressed(const QModelIndex& index);
    void on_actionAdd_User_Action_triggered();
    void on_actionDelete_User_Action_triggered();
    void on_excludedChecklistTreeView_pressed(const QModelIndex& index);
    void on_actionChecklistAdd_triggered();
    void on_actionChecklistDelete_triggered();

private:
    void createModels();
    void init();
    void buildSaveMenu();
    void expandAreas();
    void AaFilterProxyModel_itemDropped(const QModelIndex& itemIndex);
    QPushButton* saveButton() const;

    void saveAt(int location, QAction* used);
    bool saveIn(const QString& folder);
    void updateSaveActions(QAction* used, bool saved);
    void setModified();
    void tryClose();
    bool confirmDiscard();

    std::unique_ptr<Ui::OptionsDialogClass> ui;
    CustomizationServices& mResview;
    CatWeightDomModel* mCatWeightDomModel = nullptr;
    AaSortFilterProxyModel* mAaProxy = nullptr;
    ExChkSortFilterProxyModel* mExChkProxy = nullptr;
    bool mModified = false;
    bool mRowsAdded = false; ///< a new row counts as a change only once it has a name, but must not stay behind
    bool mSaved = false;
    QDomDocument mLastSaved; ///< the definitions as opened or last saved, for when the file can no longer be read
};
