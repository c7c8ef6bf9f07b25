/*
 * Adds to the base table what the range view needs: a picture for the kind of range in the value
 * column, and the distinct texts of a column for the header's filters. Both are worked out from
 * the current rows at each call, so the filters must be refreshed after the rows change.
 */
#include "ovx/checklists/ovx_erfrangedatamodel.h"

#include <QIcon>
#include <QMap>

ErfRangeTableModel::ErfRangeTableModel(QObject* parent)
    : ErfTableModel({{QT_TR_NOOP("Category"), &ERFRange::getCategory},
                     {QT_TR_NOOP("Name"), &ERFRange::getName},
                     {QT_TR_NOOP("Area"), &ERFRange::getArea},
                     {QT_TR_NOOP("Class1"), &ERFRange::getClass1},
                     {QT_TR_NOOP("Class2"), &ERFRange::getClass2},
                     {QT_TR_NOOP("Side(s)"), &ERFRange::getSides},
                     {QT_TR_NOOP("Value"), &ERFRange::getRangeDescription}},
                    parent)
{
}

QStringList ErfRangeTableModel::columnValues(int column) const
{
    QStringList values;
    for (int row = 0; row < rowCount(); ++row)
        values << text(row, column);
    // Texts that differ only in case stay apart: "b", "A", "b", "B" becomes "A", "B", "b".
    values.removeDuplicates();
    values.sort();
    return values;
}

QVariant ErfRangeTableModel::rangeIcon(const QModelIndex& index) const
{
    static const QMap<ERFRange::RangeType, QString> files{
        {ERFRange::AllRed, "all_red_range.png"},     {ERFRange::AllYellow, "all_yellow_range.png"},
        {ERFRange::AllGreen, "all_green_range.png"}, {ERFRange::AllBlue, "all_blue_range.png"},
        {ERFRange::Increasing, "incr_range.png"},    {ERFRange::Decreasing, "decr_range.png"},
        {ERFRange::Blank, "blank_range.png"},
    };
    // An index outside the table and a type without an entry both give an empty name, and so no
    // picture.
    const QString file = element(index) ? files.value(element(index)->getType()) : QString();
    if (file.isEmpty())
        return {};
    return QIcon(QPixmap(qor__pendry_get_epath() + "/erfem/resources/icons/" + file));
}

QVariant ErfRangeTableModel::data(const QModelIndex& index, int role) const
{
    // Only the value column has a picture; everything else is left to the base.
    if (role == Qt::DecorationRole && index.column() == valueColumn)
        return rangeIcon(index);
    return ErfTableModel::data(index, role);
}
