#pragma once

#include <initializer_list>

class ChecklistEditor;
class QAction;
class QWidget;

/// An action and the operation of the checklist editor that it stands for. Without an action it is a separator.
struct EditorCommand {
    QAction* action = nullptr;
    void (ChecklistEditor::*operation)() = nullptr;
};

/// Appends the commands to the context menu of a widget that shows its own actions there.
void addContextCommands(QWidget& widget, ChecklistEditor& editor, std::initializer_list<EditorCommand> commands);
