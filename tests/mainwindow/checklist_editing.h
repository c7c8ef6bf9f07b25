#pragma once

#include "ovx/checklists/ovx_chked.h"
#include "tests/mainwindow/browsing.h"

#include <QTableWidget>
#include <QTreeWidget>

/// A user's hands in the checklist editor.
struct ChecklistEditing : Browsing {
    /// Opens the main window, and the editor from its menu.
    void openEditor();
    /// The same, on a checklist that is stored first.
    void edit(const QByteArray& definition);
    /// No window manager does so after a dialog.
    void activateEditor() const;
    ChecklistEditor& chked() const { return find<ChecklistEditor>("ChecklistEditor"); }
    QTreeWidget& checklistTree() const { return *chked().findChild<QTreeWidget*>(); }
    QTableWidget& table() const { return *chked().findChild<QTableWidget*>(); }
    QTableView& erfTable(const char* name = "paramsTableView") const { return *chked().findChild<QTableView*>(name); }

    /// Clicks an entry of the editor's menu bar.
    void menu(const QString& actionName) const;
    static void clickContextEntry(QAbstractItemView& view, const QString& text);
    static void answerName(const QString& name);
    static void answerFile(const QString& path);

    void clickChecklist(const QString& name, Qt::MouseButton button = Qt::LeftButton) const;
    static void clickCell(QAbstractItemView& view, int row, int column);
    void doubleClickCell(int row, int column) const;
    /// Answers the entries that the cell's combo box offered.
    QStringList chooseInCell(int row, int column, const QString& text) const;
    /// Row -1 is the space below the last.
    void dragRow(int from, int to) const;
    /// Opens the editor of a parameter's value.
    QWidget* editParameter(const QString& label) const;
    void typeParameter(const QString& label, const QString& text, bool pressReturn = true) const;
    static void pick(QWidget* comboBox, const QString& text);

    static QStringList column(const QAbstractItemView& view, int column, int role = Qt::DisplayRole);
    QStringList checklistNames() const;
    /// Each as "title/model".
    QStringList actionRows() const;
    QStringList statuses() const { return column(table(), 2, Qt::ToolTipRole); }
    QString parameter(const QString& label) const;
    QString definitionFile(const QString& name) const;
    QList<host::Checklist*> workingCopies() const;

    QString dcName; ///< empty for the library
};
