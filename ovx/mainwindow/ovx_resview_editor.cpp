// The window's checklist editor.

#include "ovx/checklists/ovx_chked.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_resview.h"

// Creates the checklist editor at the first request and shows the same one again afterwards. Its
// signals are connected at creation, so reopening does not connect them twice. The answer is the
// status from guarded if that is not zero, and otherwise the one from openChecklist, which stays 0
// for an empty name.
int Resview::openChecklistEditor(const QString& checklist)
{
    int failed = 0;
    const int shown = guarded([&] {
        if (!mChecklistEditor) {
            mChecklistEditor = new ChecklistEditor(this, *this, *mDataManager);
            connect(mChecklistEditor, &ChecklistEditor::LibraryOrDcChanged, this,
                    &Resview::onChecklistEditor_LibraryOrDcChanged);
            // A length is typed in the units on display.
            connect(this, &Resview::unitsChanged, mChecklistEditor, &ChecklistEditor::showErf);
        }
        mChecklistEditor->show();
        mChecklistEditor->raise();
        if (!checklist.isEmpty())
            failed = mChecklistEditor->openChecklist(checklist);
    });
    return shown ? shown : failed;
}

void Resview::onChecklistEditor_LibraryOrDcChanged()
{
    // The run menu is rebuilt so that it follows the changed library.
    guarded([&] { rebuildRunMenu(); });
}

bool Resview::showsResultsOf(int checklistId) const
{
    // Compares by id, so a checklist shown under another name is still found.
    return std::ranges::find(mShownChecklists, checklistId, &ChecklistSpec::id) != mShownChecklists.end();
}

bool Resview::checklistEditorMayClose()
{
    // A hidden editor has asked when it was closed.
    return !mChecklistEditor || mChecklistEditor->isHidden() || mChecklistEditor->confirmDiscard();
}
