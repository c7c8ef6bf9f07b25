// The open editors, their pages, and the module's callbacks.

#include "host/src/editor/editor.h"
#include "host/src/editor/editor_access.h"
#include "host/src/editor/editor_page.h"
#include "host/src/editor/geometry.h"
#include "host/src/lowlevel/failure.h"

#include <map>

using host::Editor;

namespace {

/// Never destroyed: editors hold windows, which cannot go after the application.
auto& editors = *new std::map<int, std::unique_ptr<Editor>>;
// Only ever counts up, so the number of a closed editor is not given to a later one.
int nextNumber = 0;

// Both callbacks may be null: opening then fails as unavailable, while closing goes on without the
// module.
int (*openCallback)(DID, int*, bool, int, bool, const char*) = nullptr;
int (*closeCallback)(DID) = nullptr;

// Tells the module first, while the editor still exists, then destroys it whatever the status. The
// caller's reference is dead afterwards. The number is copied because erase ends the life of the
// object that holds it.
int closeEditor(const Editor& editor)
{
    const int number = editor.number;
    const int status = closeCallback ? closeCallback(editor.step.id) : 0;
    editors.erase(number);
    return status;
}

} // namespace

namespace host {

// There is at most one editor for a step, since edt__gpage_show_stp creates one only when this
// search finds none.
Editor* editorOfStep(DID stepId)
{
    const auto found = std::ranges::find(editors, stepId, [](const auto& entry) { return entry.second->step.id; });
    return found == editors.end() ? nullptr : found->second.get();
}

int findEditor(int edtNum, Editor** editor)
{
    const auto found = editors.find(edtNum);
    if (found == editors.end())
        return fail(QOR_ERR_NOT_FOUND, QString("There is no editor %1.").arg(edtNum));
    *editor = found->second.get();
    return 0;
}

int editorStep(int edtNum, Step** step)
{
    return withEditor(edtNum, [&](Editor& editor) { *step = &editor.step; });
}

QRect visibleArea(int edtNum)
{
    // The status is dropped, so an unknown number shows as a null rectangle.
    QRect area;
    withEditor(edtNum, [&](Editor& editor) { area = toUnits(editor.visibleArea()); });
    return area;
}

void closeAllEditors()
{
    // Takes the first entry anew each time, because closeEditor removes it from the map. A failing
    // callback cannot stall the loop, as the entry goes all the same.
    while (!editors.empty())
        closeEditor(*editors.begin()->second);
}

int openModuleWindow(DID stepId)
{
    if (!openCallback)
        return fail(QOR_ERR_UNAVAILABLE, "The Ovexium module is not loaded.");
    // The callback's signature asks for a place to put a number; the caller gets the status alone.
    int ovxNum = -1;
    return openCallback(stepId, &ovxNum, /*modal=*/false, EBoardView::NormalView, /*silent=*/false, /*tabName=*/"");
}

} // namespace host

int edt__gpage_set_open_ovx_cb(int (*callback)(DID, int*, bool, int, bool, const char*))
{
    HOST_SEAM();
    openCallback = callback;
    return 0;
}

int edt__data_set_close_ovx_cb(int (*callback)(DID))
{
    HOST_SEAM();
    closeCallback = callback;
    return 0;
}

// A step without an editor is no failure here: the number is -1 and the status 0.
int edt__data_stpid2edt_num(DID stpid, int* edtNum)
{
    HOST_SEAM();
    const Editor* editor = host::editorOfStep(stpid);
    *edtNum = editor ? editor->number : -1;
    return 0;
}

int edt__data_close(int edtNum)
{
    HOST_SEAM();
    Editor* editor = nullptr;
    HOST_TRY(host::findEditor(edtNum, &editor));
    // A status other than 0 comes from the callback; the editor is gone even then.
    return closeEditor(*editor);
}

int edt__gpage_show_stp(DID stpid, bool hidden, int* edtNum)
{
    HOST_SEAM();
    host::Step* step = nullptr;
    HOST_TRY(host::findEntity(stpid, &step));
    Editor* editor = host::editorOfStep(stpid);
    if (!editor) {
        const int number = nextNumber++;
        // The right side of the assignment runs first, so the map holds no empty entry while the
        // editor is being built. editorOfStep would dereference such an entry.
        editor = (editors[number] = std::make_unique<Editor>(number, *step)).get();
    }
    *edtNum = editor->number;
    editor->page->setVisible(!hidden);
    return 0;
}

int edt__gpage_show(int edtNum)
{
    HOST_SEAM();
    return host::withEditor(edtNum, [](Editor& editor) {
        editor.page->show();
        editor.page->raise();
    });
}

int edt__gpage_hide(int edtNum)
{
    HOST_SEAM();
    return host::withEditor(edtNum, [](Editor& editor) { editor.page->hide(); });
}

int edt__gpage_get_page_num(int edtNum, int* page)
{
    HOST_SEAM();
    return host::withEditor(edtNum, [&](Editor& editor) { *page = editor.page->number(); });
}
