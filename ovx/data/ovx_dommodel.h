#pragma once

#include "host/dom.h"

/// A node of the category-weight tree.
class CatWeightDomItem : public DomItem {
public:
    CatWeightDomItem(const QDomElement& node, int row, DomItem* parent);

    /// Names the node in a drag. It is random, so that a drag from another model or process names no node here.
    const quint64 id;

protected:
    std::unique_ptr<DomItem> createChild(const QDomElement& node, int row) override;
};

/// The assessment-area definitions as a tree of names and weights. Every edit changes the document in place.
/// Dragging an action or a category onto another area moves it there.
class CatWeightDomModel : public DomModel {
    Q_OBJECT

public:
    enum Column { NameColumn, WeightColumn, ColumnCount };

    CatWeightDomModel(QDomDocument& document, QObject* parent);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    /// Copy only: the model takes the source away itself, and a view must not do so again.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

    static bool isAreaTabNode(const QModelIndex& index);
    static bool isExcludedChecklistNode(const QModelIndex& index);
    static bool isChecklistNode(const QModelIndex& index);
    static bool isUserAction(const QModelIndex& index);

    /// Adds to the area that holds `at`; nothing when it lies in none.
    void addUserAction(const QModelIndex& at, QModelIndex& added);
    void removeUserAction(const QModelIndex& index);
    void addExcludedChecklist(const QModelIndex& parent, QModelIndex& added);
    void removeExcludedChecklist(const QModelIndex& index);

signals:
    void itemDropped(const QModelIndex& index);

protected:
    std::unique_ptr<DomItem> createRootItem(const QDomElement& element) const override;

private:
    static QDomElement elementOf(const QModelIndex& index);
    static QString tagOf(const QModelIndex& index);
    static QString nameOf(const QModelIndex& index);
    static bool isAction(const QModelIndex& index);
    static bool isDraggable(const QModelIndex& index);
    static void markAsUserAction(const QModelIndex& action);
    static QModelIndex areaIndexOf(const QModelIndex& index);
    static QModelIndex actionIndexOf(const QModelIndex& index);

    QModelIndexList childrenOf(const QModelIndex& parent) const;
    QModelIndex findAction(const QModelIndex& area, const QString& name) const;
    QModelIndex findChild(const QModelIndex& parent, const QString& tag) const;
    QModelIndex findById(quint64 id, const QModelIndex& parent = {}) const;
    QModelIndex draggedIndex(const QMimeData& data) const;

    /// An empty name or weight is left out.
    QModelIndex appendChildElement(const QModelIndex& parent, const QString& tag, const QString& name = {},
                                   const QString& weight = {});
    QModelIndex appendElement(const QModelIndex& parent, const QDomElement& element);
    QModelIndex findOrAppendChild(const QModelIndex& parent, const QString& tag);
    QModelIndex createPartialAction(const QModelIndex& area, const QString& name);
    void removeAndAnnounce(const QModelIndex& index);

    // Each move answers where the node now stands, or an invalid index when nothing changed.
    QModelIndex moveRegularAction(const QModelIndex& source, const QModelIndex& area);
    QModelIndex moveCategory(const QModelIndex& source, const QModelIndex& area);
    QModelIndex addCategory(const QModelIndex& action, const QString& name, const QString& weight);
    void removeCategoryRow(const QModelIndex& category);
};
