#pragma once

#include <QTableWidget>

class ChecklistActionList;

/// A table whose rows can be dragged. It moves nothing itself, but tells its owner what the user asked for.
class ActionsTableWithDnD : public QTableWidget {
    Q_OBJECT

public:
    explicit ActionsTableWithDnD(QWidget* parent = nullptr);

    /// Without an owner it is a plain table.
    void setOwner(ChecklistActionList* owner) { mOwner = owner; }

protected:
    void dropEvent(QDropEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;

private:
    ChecklistActionList* mOwner = nullptr;
};
