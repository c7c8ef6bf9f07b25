/*
 * Shows the name and value of each variable; rows, texts and translated headers all come from the
 * base table.
 */
#pragma once

#include "host/edt.h"
#include "ovx/checklists/ovx_erftablemodel.h"

/// The variables of a rule model.
class ErfVarTableModel : public ErfTableModel<ERFVar> {
    Q_OBJECT

public:
    explicit ErfVarTableModel(QObject* parent = nullptr)
        : ErfTableModel({{QT_TR_NOOP("Name"), &ERFVar::getName}, {QT_TR_NOOP("Value"), &ERFVar::getValue}}, parent)
    {
    }

    void setVars(const QList<ERFVar*>& vars) { setRows(vars); }
};
