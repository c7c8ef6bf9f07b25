/*
 * Lets the user edit the current value of a rule model's parameters on top of the read-only base
 * table. A change is written straight into the ERFParam and then announced, first to the views and
 * then by name and value.
 */
#include "ovx/checklists/ovx_erfparamdatamodel.h"

ErfParamTableModel::ErfParamTableModel(QObject* parent)
    : ErfTableModel({{QT_TR_NOOP("Name"), &ERFParam::getText},
                     {QT_TR_NOOP("ERF Value"), &ERFParam::getValue},
                     {QT_TR_NOOP("Value"), &ERFParam::getCurrentValue}},
                    parent)
{
}

QVariant ErfParamTableModel::data(const QModelIndex& index, int role) const
{
    // The base answers only the display role; without this an editor would open empty.
    return ErfTableModel::data(index, role == Qt::EditRole ? Qt::DisplayRole : role);
}

bool ErfParamTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ERFParam* edited = element(index);
    if (!edited || role != Qt::EditRole || index.column() != valueColumn)
        return false;
    // An unchanged value counts as accepted but emits nothing, so it is not reported as an edit.
    if (value.toString() != edited->getCurrentValue()) {
        edited->setCurrentValue(value.toString());
        emit dataChanged(index, index);
        emit paramValueChanged(edited->getName(), edited->getCurrentValue());
    }
    return true;
}

Qt::ItemFlags ErfParamTableModel::flags(const QModelIndex& index) const
{
    return ErfTableModel::flags(index).setFlag(Qt::ItemIsEditable, index.column() == valueColumn);
}
