#pragma once

// The host's XML item-model library: a tree model whose rows are the elements of a document.
// Comments and text are no rows, and stay where they are.

#include <QAbstractItemModel>
#include <QDomDocument>

#include <memory>
#include <vector>

/// One element in the model. It owns the items of its child elements, which it makes on first use.
class DomItem {
public:
    DomItem(const QDomElement& node, int row, DomItem* parent);
    virtual ~DomItem() = default;
    Q_DISABLE_COPY_MOVE(DomItem)

    QDomElement node() const { return mNode; }
    DomItem* parent() const { return mParent; }
    int row() const { return mRow; }

    int childCount() { return int(children().size()); }
    /// Null for a row that does not exist.
    DomItem* child(int row);
    /// Puts the element into the document, at that row.
    void insertChild(int row, const QDomElement& element);
    /// Takes the row's element out of the document.
    void removeChild(int row);

protected:
    virtual std::unique_ptr<DomItem> createChild(const QDomElement& node, int row);

private:
    std::vector<std::unique_ptr<DomItem>>& children();
    void renumberFrom(int row);

    QDomElement mNode;
    int mRow;
    DomItem* mParent;
    bool mHasChildItems = false;
    std::vector<std::unique_ptr<DomItem>> mChildren;
};

/// The structure of the model; a subclass supplies columns and data. Indexes point at DomItems.
class DomModel : public QAbstractItemModel {
public:
    DomModel(const QDomDocument& document, QObject* parent);

    QDomDocument document() const { return mDocument; }
    /// Starts afresh on a document that was read again.
    void setDocument(const QDomDocument& document);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    /// The item of the document element, whose children are the top-level rows.
    virtual std::unique_ptr<DomItem> createRootItem(const QDomElement& element) const = 0;
    /// The root item for an invalid index.
    DomItem& itemAt(const QModelIndex& index) const;

private:
    QDomDocument mDocument;
    mutable std::unique_ptr<DomItem> mRootItem;
};
