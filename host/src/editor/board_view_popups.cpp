// EBoardView: popups, and what would need another program.

#include "host/src/dialogs/pages.h"
#include "host/src/editor/board_view_private.h"

using host::Editor;
using host::Popups;

namespace {

const QString noEdaTool = "No EDA tool is connected.";

} // namespace

void EBoardView::createViewerPageNum(QWidget* window, const QString&, int* page)
{
    *page = host::addPage(window);
    // The title comes from the user, so without one, or once the view is inactive, the popups keep
    // the title they have. The page has been handed out by then in either case.
    d->tell([this](IBoardViewUser& user) { d->popups->setOwnerTitle(user.title()); });
}

void EBoardView::createFeatureInfoPopup(int, const QString&, int* page)
{
    *page = d->popups->page(Popups::FeatureInfo);
}

void EBoardView::createComponentInfoPopup(int, const QString&, int* page)
{
    *page = d->popups->page(Popups::ComponentInfo);
}

// The filter needs a single page, and -1 tells the caller that there is no second one.
void EBoardView::createFeatureFilterPopup(int, const QString&, int* page, int* secondPage)
{
    *page = d->popups->page(Popups::Filter);
    *secondPage = -1;
}

void EBoardView::createComponentOptionsPopup(int)
{
    d->popups->create(Popups::ComponentOptions);
}

void EBoardView::createSnapPopup(int, const QString&, int* page, SnapCallback callback)
{
    *page = d->popups->page(Popups::SnapMode);
    // Only stored here. It is called when the editor's snap changes, by way of tellSnapMode.
    d->snapCallback = callback;
}

void EBoardView::restoreFeaturePopupPages(int viewerPage, std::initializer_list<int> popupPages)
{
    // The viewer's page goes first, then those of the popups, and the popups are closed last.
    host::removePage(viewerPage);
    for (int page : popupPages)
        host::removePage(page);
    d->popups->close();
}

void EBoardView::featureInfo()
{
    d->withEditor([this](const Editor& editor) {
        // Counts the selected items that lie on layers shown as components. Of three selected
        // items with two such, both popups open. If all three are components, only the component
        // popup opens, and an empty selection opens just the feature popup.
        const size_t components = std::ranges::count_if(
            editor.selection, [&](host::FeatureRef ref) { return editor.layers.showsComponents(ref.layer); });
        if (components > 0)
            d->popups->show(Popups::ComponentInfo);
        if (components == 0 || components < editor.selection.size())
            d->popups->show(Popups::FeatureInfo);
    });
}

void EBoardView::featureFind()
{
    d->popups->show(Popups::Filter);
}

void EBoardView::openComponentOptionsDialog()
{
    d->popups->show(Popups::ComponentOptions);
}

void EBoardView::displaySnap()
{
    d->popups->show(Popups::SnapMode);
}

void EBoardView::openDTM()
{
    d->popups->show(Popups::DrillTools);
}

void EBoardView::toggleMPNPkg()
{
    d->change([this](Editor& editor) {
        // A reference, so that the flip lands in the editor's own settings. The redraw follows
        // from change, after the message has been sent.
        bool& mpn = editor.layers.componentLook.mpnPackage;
        mpn = !mpn;
        d->say(mpn ? "Components have the outline of the manufacturer's part, where it is known."
                   : "Components have the outline of the CAD library.");
    });
}

int EBoardView::getEDASyncMode(EDASyncMode* mode) const
{
    HOST_SEAM();
    // Looks the editor up by its number instead of using the view's pointer, so the call doesn't
    // depend on the view being active, and the status of the lookup is returned.
    return host::withEditor(d->edtNum, [&](const Editor& editor) { *mode = editor.syncMode; });
}

void EBoardView::setEDASyncMode(EDASyncMode mode)
{
    // The mode is kept although nothing acts on it here, so getEDASyncMode can read it back. For
    // any mode but SyncOff the user is told that no tool is there.
    d->withEditor([&](Editor& editor) { editor.syncMode = mode; });
    d->say(mode == SyncOff ? "EDA synchronization is off." : noEdaTool);
}

bool EBoardView::EDASynchronize()
{
    // The user gets the reason as a status message, the caller just the false.
    d->say(noEdaTool);
    return false;
}

void EBoardView::openSharelistItem(const meas_index_struc*)
{
    d->say("No share list is connected.");
}
