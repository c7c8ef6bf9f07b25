#pragma once

#include <QItemDelegate>

class ChecklistActionList;

/// The combo boxes of the action table. A choice is only announced: the cell shows it once the checklist has taken it.
class OptionMenuDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit OptionMenuDelegate(ChecklistActionList* list);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

signals:
    void newOptionChosen(const QString& newValue);

private:
    const ChecklistActionList* mList;
};
