#include "host/src/editor/editor_page.h"

#include "host/gui.h"
#include "host/src/dialogs/pages.h"
#include "host/src/editor/canvas.h"
#include "host/wfl.h"

#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace host {

namespace {

constexpr double zoomStep = 2;

} // namespace

EditorPage::EditorPage(Editor& editor)
    : mEditor(&editor)
    , mNumber(addPage(this))
{
    setObjectName("editorPage");
    setWindowTitle(QString("Editor [Job: %1; Step: %2]").arg(Entity::find(editor.step.parent)->name, editor.step.name));
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(QSize(1100, 760).boundedTo(screen()->availableSize() * 0.9));
    setCentralWidget(new Canvas(editor));

    QToolBar* tools = addToolBar("Editor");
    tools->setMovable(false);
    // Queued, so that the button has been released by the time the page is hidden or gone.
    tools->addAction("Open Ovexium", this, &EditorPage::openModule, Qt::QueuedConnection)
        ->setObjectName("actionOpenOvexium");
    tools->addSeparator();
    tools->addAction("Zoom In", &editor, [&editor] { editor.zoom(zoomStep, editor.area().center()); });
    tools->addAction("Zoom Out", &editor, [&editor] { editor.zoom(1 / zoomStep, editor.area().center()); });
    tools->addAction("Zoom Home", &editor, &Editor::zoomHome);
    statusBar()->showMessage("Drag a rectangle or turn the wheel to zoom. Drag with the right button to move.");
}

EditorPage::~EditorPage()
{
    wfl__proxy_add_remove_mainwindow(this, false);
}

void EditorPage::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    wfl__proxy_add_remove_mainwindow(this, visible || mOpeningModule);
}

void EditorPage::openModule()
{
    if (!mEditor || mOpeningModule)
        return;
    // The module hides the page first, and may show a message before it has a window, or get none.
    mOpeningModule = true;
    if (const int status = openModuleWindow(mEditor->step.id); status != 0 && mEditor)
        gui__page_ok_msg_box(mNumber, statusMessage(status));
    mOpeningModule = false;
    setVisible(mEditor && !mEditor->hasBoardView());
}

} // namespace host
