#pragma once

// The two views of the definitions that the customization dialog shows. All indexes are the proxy's own.

#include <QSortFilterProxyModel>

class CatWeightDomModel;

/// The assessment areas with their actions and categories.
class AaSortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setModel(CatWeightDomModel* model);
    bool isUserAction(const QModelIndex& index) const;
    void addUserAction(const QModelIndex& index, QModelIndex& added);
    void removeUserAction(const QModelIndex& index);

signals:
    void itemDropped(const QModelIndex& itemIndex);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void sourceModel_itemDropped(const QModelIndex& sourceIndex);

    CatWeightDomModel* mModel = nullptr;
};

/// The excluded checklists, by name only.
class ExChkSortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setModel(CatWeightDomModel* model);
    bool canDelete(const QModelIndex& index) const;
    void addChecklist(const QModelIndex& index, QModelIndex& added);
    void removeChecklist(const QModelIndex& index);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;

private:
    CatWeightDomModel* mModel = nullptr;
};
