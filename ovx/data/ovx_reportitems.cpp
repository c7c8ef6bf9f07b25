/*
 * Builds the report items for levels and measurements and reads a measurement's key back from its
 * name, so the format in measurementName and the pattern in measurementKey must change together.
 */
#include "ovx/data/ovx_reportitems.h"

#include <QRegularExpression>

namespace report {

RepItemData levelData(const QString& levelName, const QString& levelType)
{
    RepItemData data(levelTag, name, levelName);
    data.addAttribute(type, levelType);
    return data;
}

QString measurementName(const meas_index_struc& key)
{
    return QString::asprintf("%d-%d-%d-%d-%d-%d", key.chkid, key.action_ind, key.category_ind, key.meas_ind,
                             key.layer_ind, key.meas_layer_ind);
}

RepItemData measurementData(const meas_index_struc& key)
{
    return {measurementTag, name, measurementName(key)};
}

std::optional<meas_index_struc> measurementKey(const RepItem& item)
{
    // The optional minus signs let negative numbers through: "7--1-0-2-3-4" gives 7, -1, 0, 2, 3
    // and 4.
    static const QRegularExpression sixNumbers(R"(^(-?\d+)-(-?\d+)-(-?\d+)-(-?\d+)-(-?\d+)-(-?\d+)$)");
    const QRegularExpressionMatch match = sixNumbers.match(item.attribute(name));
    if (!match.hasMatch())
        return {};
    const auto number = [&](int n) { return match.capturedView(n).toInt(); };
    return meas_index_struc{number(1), number(2), number(3), number(4), number(5), number(6)};
}

} // namespace report
