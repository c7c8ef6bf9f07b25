/*
 * Turns a list of commands into a widget's actions, in the order given, and connects each one to
 * its operation on the editor.
 */
#include "ovx/checklists/ovx_editormenu.h"

#include "ovx/checklists/ovx_chked.h"

void addContextCommands(QWidget& widget, ChecklistEditor& editor, std::initializer_list<EditorCommand> commands)
{
    for (const auto& [action, operation] : commands) {
        if (action) {
            widget.addAction(action);
            QObject::connect(action, &QAction::triggered, &editor, operation);
        } else {
            widget.addAction(QString())->setSeparator(true);
        }
    }
}
