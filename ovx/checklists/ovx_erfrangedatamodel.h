#pragma once

#include "host/edt.h"
#include "ovx/checklists/ovx_erftablemodel.h"

/// The ranges of a rule model.
class ErfRangeTableModel : public ErfTableModel<ERFRange> {
    Q_OBJECT

public:
    static constexpr int valueColumn = 6;

    explicit ErfRangeTableModel(QObject* parent = nullptr);

    void setRanges(const QList<ERFRange*>& ranges) { setRows(ranges); }
    /// The distinct texts of a column, ordered by their character codes.
    QStringList columnValues(int column) const;
    /// Invalid for a type of range that has no picture.
    QVariant rangeIcon(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

public slots:
    void modelSelectionChanged(int col, const QString& regex) { emit selectionChanged(col, regex); }

signals:
    /// The user has chosen a filter for a column.
    void selectionChanged(int col, const QString& regex);
};
