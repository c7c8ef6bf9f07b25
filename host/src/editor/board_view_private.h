#pragma once

#include "host/src/editor/canvas.h"
#include "host/src/editor/navigator.h"
#include "host/src/editor/popups.h"

/// The context of the view's connections to its editor.
struct EBoardView::Private : QObject {
    /// Calls the user, if the view is still active. An exception is logged and goes no further.
    void tell(const std::function<void(IBoardViewUser&)>& call) const;
    void tellLayers() const;
    void tellNetLayers() const;
    void tellSnapMode() const;
    void say(const QString& text) const;

    /// Hands the editor to the action, if the view is still active.
    template <class Action>
    void withEditor(Action action) const
    {
        if (editor)
            action(*editor);
    }
    /// The same, and redraws.
    template <class Action>
    void change(Action action) const
    {
        withEditor(action);
        withEditor(std::mem_fn(&host::Editor::redraw));
    }
    qor_units_enum units() const { return editor ? editor->units : QOR_UNITS_MIL; }

    /// Those that still exist.
    QList<host::BoardPane*> panes() const;

    /// Displays these layers, and of the others only those that the user has locked.
    void displayOnly(const QList<int>& wanted) const;

    DID stepId = -1;
    DID jobId = -1;
    int edtNum = -1;
    IBoardViewUser* user = nullptr;
    SnapCallback snapCallback = nullptr;
    QPointer<host::Editor> editor; ///< null once the view is deactivated or the editor closed
    bool editorIsDead = false;

    // The module's widgets own these, and may go before the view.
    QPointer<host::Canvas> canvas;
    QPointer<host::Navigator> navigator;
    std::unique_ptr<host::Popups> popups;
};
