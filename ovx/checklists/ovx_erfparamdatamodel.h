#pragma once

#include "host/edt.h"
#include "ovx/checklists/ovx_erftablemodel.h"

/// The parameters of a rule model, each with the model's value and the action's. The latter can be edited.
class ErfParamTableModel : public ErfTableModel<ERFParam> {
    Q_OBJECT

public:
    static constexpr int valueColumn = 2;

    explicit ErfParamTableModel(QObject* parent = nullptr);

    void setParams(const QList<ERFParam*>& params) { setRows(params); }
    ERFParam* param(int row) const { return element(index(row, 0)); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void paramValueChanged(const QString& name, const QString& value);
};
