#pragma once

#include "ovx/data/ovx_types.h"

#include <QWidget>

#include <memory>

class ChecklistEditor;
namespace Ui {
class ChecklistActionList;
}

/// The editor's action table, one action to a row. It announces what the user asks for, and shows only what
/// the editor tells it to.
class ChecklistActionList : public QWidget {
    Q_OBJECT

public:
    enum Column { ActionColumn, ModelColumn, StatusColumn };

    explicit ChecklistActionList(QWidget* parent = nullptr);
    ~ChecklistActionList() override;

    void init(ChecklistEditor* editor, const QList<ActionInfo>& availableActions);
    /// Leaves no row current.
    void clear(int rowCount);
    /// The row's status becomes blank.
    void setRow(int row, const QString& title, const QString& erfModel);
    /// The last row for one beyond it.
    void selectRow(int row);
    void setRunIcon(const QIcon& icon);
    void setStatuses(const QList<int>& statuses);

    // For the table and its delegate

    QStringList actionTitles() const { return mActionTitles; }
    QStringList erfModelNames(int row) const;
    /// Answers false when there is nothing to move. Row -1 is below the last.
    bool moveRow(int fromRow, int toRow);

signals:
    void actionSelected(int actId);
    void actionChanged(int actId, const QString& actionTitle);
    void erfModelChanged(int actId, const QString& erfModel);
    void orderChanged(int oldPos, int newPos);

private slots:
    void on_tableWidget_cellDoubleClicked(int row, int column);

private:
    void activateRow(int row);
    void setStatus(int row, int status);
    void onComboBoxNewOptionChosen(const QString& newValue);

    std::unique_ptr<Ui::ChecklistActionList> ui;
    QStringList mActionTitles;
    ChecklistEditor* mEditor = nullptr;
};
