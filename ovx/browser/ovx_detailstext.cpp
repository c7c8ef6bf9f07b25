/*
 * Composes the details of one measurement as plain text whose columns are held by tabs.
 * detailsText puts the labelled lines first, wrapped to the room given, then a blank line and the
 * lines about the two elements. Widths come from the caller's TextWidths, so the text lines up
 * only if it is shown with the same font and tab stops. severityScale stands apart and picks the
 * range of colours to show.
 */
#include "ovx/browser/ovx_detailstext.h"

#include "ovx/bridge/ovx_text.h"

namespace ovx {
namespace {

constexpr Texts translated{"ovx_resdetail"};

/// A line with a value for each element.
struct ElementLine {
    QString label;
    std::array<QString, 2> values;

    bool hasValue() const { return !values[0].isEmpty() || !values[1].isEmpty(); }
};

QString flagsText(int tags)
{
    const std::pair<meas_tag_enum, QString> names[] = {{MEAS_TAG_VIEWED, translated(400, "Viewed")},
                                                       {MEAS_TAG_TO_BE_FIXED, translated(404, "To be fixed")},
                                                       {MEAS_TAG_IGNORED, translated(408, "Ignored")},
                                                       {MEAS_TAG_REPORTED, translated(412, "Reported")}};
    QStringList set;
    for (const auto& [tag, name] : names) {
        // The tags are bits, so several names can apply; they are listed in the order of the
        // table.
        if (tags & tag)
            set.append(name);
    }
    return set.isEmpty() ? translated(259, "None") : set.join("; ");
}

QString changeList(const meas_changes_struc& changes)
{
    const auto section = [](const QString& heading, const QStringList& items) {
        return items.isEmpty() ? QString() : heading + '\t' + items.join("\n\t") + '\n';
    };
    QStringList modified;
    for (const auto& [attribute, oldValue, newValue] : changes.modified)
        modified.append(attribute + '\t' + oldValue + '\t' + newValue);
    // The leading break puts the list below the line of its element. Each section has its heading
    // on the first row only, and the items after it start with a tab to stay in the same column.
    // Empty sections vanish.
    return '\n' + section(translated(336, "Added"), changes.added) + section(translated(344, "Modified"), modified)
        + section(translated(354, "Deleted"), changes.deleted);
}

QString netLabel(bool netSeen, bool partSeen, meas_element_enum firstKind)
{
    // When both kinds occur, the first element decides the order, so that the label reads like the
    // columns below it.
    if (netSeen && partSeen)
        return firstKind == MEAS_ELEMENT_NET ? translated(374, "Net/Part no.") : translated(378, "Part no./Net");
    if (netSeen)
        return translated(388, "Net name");
    return partSeen ? translated(392, "Part number") : QString();
}

std::array<ElementLine, 3> elementLines(const meas_text_info_struc& record)
{
    ElementLine names, nets, makers;
    bool netSeen = false;
    bool partSeen = false;
    // There are two columns, so elements beyond the second are left out.
    for (int i = 0; i < std::min(record.num_elements, 2); ++i) {
        const meas_element_struc& element = record.elements[i];
        names.values[i] = element.name;
        if (element.kind == MEAS_ELEMENT_NET) {
            nets.values[i] = element.text;
            // Only a text that is not empty counts, so a net without a name does not bring up the
            // net label.
            netSeen |= !element.text.isEmpty();
        } else if (element.kind == MEAS_ELEMENT_PART) {
            nets.values[i] = element.text;
            partSeen |= !element.text.isEmpty();
            makers.values[i] = element.mpn;
        } else if (element.kind == MEAS_ELEMENT_CHANGES) {
            nets.values[i] = changeList(element.changes);
        }
    }

    if (names.hasValue())
        names.label = translated(314, "Elements");
    nets.label = netLabel(netSeen, partSeen, record.elements[0].kind);
    if (makers.hasValue())
        makers.label = translated(397, "Mfg/MPN");
    return {names, nets, makers};
}

/// A label and its value, the value broken at spaces into lines that fit the room beside the label. The lines after
/// the first start with the tabs that bring them under the first.
QString labelled(const QString& label, const QString& value, const TextWidths& widths)
{
    // The value starts at the first tab stop behind the label. With stops every 40 and a label 50
    // wide, that is stop 2, at 80; of a room of 300, 220 remain.
    const int stops = widths.of(label) / widths.tabStop + 1;
    const int room = widths.room - stops * widths.tabStop;
    // Without a usable room nothing is wrapped, which also spares a layout that has no width yet.
    if (widths.room <= 0 || room <= 0 || widths.of(value) <= room)
        return label + '\t' + value;
    QStringList lines;
    QString line;
    for (const QString& word : value.split(' ')) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        // A single word wider than the room is not broken and gets a line of its own.
        if (!line.isEmpty() && widths.of(longer) > room) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.append(line);
    return label + '\t' + lines.join('\n' + QString(stops, '\t'));
}

} // namespace

QString categoryLine(const QString& title, const QString& displayName)
{
    // Cuts the title at the first " (", so "Spacing (12)" gives "Spacing".
    return QString("%1\t%2  (%3)").arg(translated(170, "Category"), title.section(" (", 0, 0), displayName);
}

QString measurementLine(const QString& value, int number, int count)
{
    // The arguments go to the markers by rising number: the value to %2, the number to %3, the
    // count to %5. A translation may therefore change their order in the sentence.
    return translated(264, "Measured\t%2\t%3 of %5").arg(value, QString::number(number), QString::number(count));
}

QString detailsText(const meas_text_info_struc& record, const QString& issue, const TextWidths& widths)
{
    // Without an issue its line remains, as a lone tab.
    QStringList lines = {labelled(translated(268, "Range"), record.range, widths),
                         labelled(translated(468, "Layer"), record.layer, widths),
                         labelled(translated(469, "Checklist"), record.checklist, widths),
                         labelled(translated(470, "Action"), record.action, widths),
                         labelled(translated(471, "Model"), record.model, widths),
                         labelled(translated(472, "Flags"), flagsText(record.tags), widths),
                         labelled(issue.isEmpty() ? QString() : translated(462, "Issue"), issue, widths),
                         QString()};

    const std::array<ElementLine, 3> elements = elementLines(record);
    // How many whole tab stops a first value fills. It counts from the start of the value column,
    // which holds as long as the labels all end before the same stop.
    const auto stopsCovered = [&](const ElementLine& line) { return widths.of(line.values[0]) / widths.tabStop; };
    const bool secondElement =
        std::ranges::any_of(elements, [](const auto& line) { return !line.values[1].isEmpty(); });
    // One stop behind the longest first value. If the three cover 2, 0 and 0 stops, the second
    // column is 3 and the paddings are 1, 3 and 3 tabs, so all second values start at the same
    // place.
    const int secondColumn = stopsCovered(std::ranges::max(elements, {}, stopsCovered)) + 1;
    for (const ElementLine& line : elements) {
        // Without any second value no tabs are added, which would only widen the text.
        const QString padding(secondElement ? secondColumn - stopsCovered(line) : 0, '\t');
        lines.append(line.label + '\t' + line.values[0] + padding + line.values[1]);
    }
    return lines.join('\n');
}

SeverityScale severityScale(erf_range_type_enum rangeType, int severity, int colourCount)
{
    // An ordinary range shows at least three colours and more if the severity needs them, but no
    // more than exist: of 5 colours, severity 1 gives 3 and severity 4 gives 5.
    if (rangeType < ERF_RANGE_ALL_RED)
        return {.first = 0, .count = std::min(std::max(severity + 1, 3), colourCount)};
    // From ERF_RANGE_ALL_RED on, each range type stands for a single colour, counted from there,
    // so the order of the enum matters. One beyond the colours at hand gives a count of 0.
    const int only = rangeType - ERF_RANGE_ALL_RED;
    return {.first = only, .count = only < colourCount ? 1 : 0};
}

} // namespace ovx
