#pragma once

#include <QWidget>

#include <memory>

class ChecklistEditor;
class QTreeWidgetItem;
namespace Ui {
class ChecklistTree;
}

/// Lists the stored checklists below a root that names their place: library or design center.
class ChecklistTree : public QWidget {
    Q_OBJECT

public:
    explicit ChecklistTree(QWidget* parent = nullptr);
    ~ChecklistTree() override;

    /// Gives the tree its context menu.
    void setEditor(ChecklistEditor* editor);
    void fill(const QString& topName, const QStringList& names);
    /// Opens the top item and selects it, as if no checklist were open.
    void selectTop();

    // None of these announces the checklist.
    void addChecklist(const QString& name);
    void removeChecklist(const QString& name);
    void renameChecklist(const QString& oldName, const QString& newName);
    void selectChecklist(const QString& name);

    /// Both are empty when no selected item is in sight; the checklist's name also for the top item.
    void currentSelection(QString& dcName, QString& checklistName) const;
    /// Empty until the tree is filled.
    QString currentTopName() const;

signals:
    /// The user has clicked another checklist than last time.
    void checklistSelected(const QString& dcName, const QString& checklistName);

private slots:
    void on_treeWidget_itemClicked(QTreeWidgetItem* item);

private:
    QTreeWidgetItem* currentTopItem() const;
    QTreeWidgetItem* findChecklistItem(const QString& name) const;

    std::unique_ptr<Ui::ChecklistTree> ui;
    QTreeWidgetItem* mLastSelectedItem = nullptr;
};
