/*
 * Makes the popups on demand and keeps one dialog per kind for reuse. Both page() and show() go
 * through create(), which picks the title and content from a table indexed by kind and wraps the
 * content in a tool dialog with a Close button. After close() the editor pointer is empty, which
 * makes create() answer null from then on.
 */
#include "host/src/editor/popups.h"

#include "host/src/dialogs/pages.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace host {

namespace {

struct PopupType {
    const char* title;
    QWidget* (*newContent)(Editor&);
};

/// By Popups::Kind.
constexpr PopupType popupTypes[] = {
    {"Feature Info", newFeatureTable},
    {"Component Info", newComponentTable},
    {"Feature Filter", newFilterForm},
    {"Component Options", newComponentForm},
    {"Snap", newSnapForm},
    {"Drill Tools", newDrillTable},
};

} // namespace

Popups::Popups(Editor& editor, QWidget* widget)
    : mEditor(&editor)
    , mWidget(widget)
{
}

Popups::~Popups()
{
    close();
}

QDialog* Popups::create(Kind kind)
{
    if (!mEditor || !mWidget)
        return nullptr;
    QPointer<QDialog>& popup = mPopups[kind];
    // The pointer turns null if the dialog was deleted elsewhere, for instance with its parent
    // window, and the popup is then made anew.
    if (popup)
        return popup;

    const PopupType& type = popupTypes[kind];
    popup = new QDialog(mWidget->window(), Qt::Tool);
    popup->setObjectName(type.title);
    popup->setWindowTitle(mOwnerTitle.isEmpty() ? QString(type.title) : mOwnerTitle + " - " + type.title);
    // Room for the title between the frame's buttons.
    constexpr int frameButtonsWidth = 140;
    popup->setMinimumWidth(popup->fontMetrics().horizontalAdvance(popup->windowTitle()) + frameButtonsWidth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Rejecting only hides the dialog, so its content is still there the next time.
    QObject::connect(buttons, &QDialogButtonBox::rejected, popup, &QDialog::reject);
    QWidget* content = type.newContent(*mEditor);
    // The content must already have its layout at this point.
    content->layout()->setContentsMargins({});
    auto* layout = new QVBoxLayout(popup);
    layout->addWidget(content);
    layout->addWidget(buttons);
    return popup;
}

int Popups::page(Kind kind)
{
    QDialog* popup = create(kind);
    return popup ? addPage(popup) : -1;
}

void Popups::show(Kind kind)
{
    if (QDialog* popup = create(kind)) {
        popup->show();
        popup->raise();
    }
}

void Popups::close()
{
    mEditor.clear();
    // The map is emptied before the first dialog is deleted, so code that runs during the deletion
    // finds no half-deleted entries.
    for (const auto& [kind, popup] : std::exchange(mPopups, {}))
        delete popup;
}

} // namespace host
