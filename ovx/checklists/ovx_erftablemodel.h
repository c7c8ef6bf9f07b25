#pragma once

#include <QAbstractTableModel>
#include <QCoreApplication>

/// A table with one row for each element of a rule model and one text of the element in each column.
/// The elements belong to their ERFData, so the table must be cleared before that goes.
template <class Element>
class ErfTableModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(mRows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(mColumns.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        return element(index) && role == Qt::DisplayRole ? QVariant(text(index.row(), index.column())) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= mColumns.size())
            return {};
        return QCoreApplication::translate(metaObject()->className(), mColumns[section].header);
    }

    void clear()
    {
        if (mRows.isEmpty())
            return;
        beginRemoveRows({}, 0, rowCount() - 1);
        mRows.clear();
        endRemoveRows();
    }

protected:
    struct Column {
        const char* header;
        QString (Element::*text)() const;
    };

    ErfTableModel(const QList<Column>& columns, QObject* parent)
        : QAbstractTableModel(parent)
        , mColumns(columns)
    {
    }

    void setRows(const QList<Element*>& rows)
    {
        clear();
        if (rows.isEmpty())
            return;
        beginInsertRows({}, 0, int(rows.size()) - 1);
        mRows = rows;
        endInsertRows();
    }

    /// Null for an index outside the table.
    Element* element(const QModelIndex& index) const { return mRows.value(index.row()); }
    QString text(int row, int column) const { return (mRows[row]->*mColumns[column].text)(); }

private:
    const QList<Column> mColumns;
    QList<Element*> mRows;
};
