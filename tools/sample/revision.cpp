/*
 * Compares two revisions of the board by what was measured on them. compare() surveys the later
 * board, marks its findings as old or new and appends those that have gone as solved. It then adds
 * an action of its own for copper and parts that differ. Findings are matched by place and value,
 * parts by reference designator. Results taken from the earlier board lose their elements, whose
 * indices would point at the wrong things in the later one.
 */
#include "tools/sample/survey.h"

#include <algorithm>
#include <set>

using host::Component;
using host::MeasuredValue;

namespace sample {

namespace {

/// What makes something the same in both revisions.
using Identity = std::array<int, 6>;

// Leaves out the elements, as their indices can differ between revisions for the same finding.
// Anything that moves or changes its value counts as one finding gone and another one new.
Identity identity(const Finding& f)
{
    return {f.layer, f.value.value, f.value.from.x(), f.value.from.y(), f.value.to.x(), f.value.to.y()};
}

std::set<Identity> identities(const Findings& findings)
{
    std::set<Identity> all;
    for (const Finding& found : findings)
        all.insert(identity(found));
    return all;
}

/// The findings that `others` lacks.
Findings without(Findings findings, const Findings& others)
{
    const std::set<Identity> known = identities(others);
    std::erase_if(findings, [&](const Finding& found) { return known.contains(identity(found)); });
    return findings;
}

/// Findings of the earlier revision name nothing, as elements count in the later one.
Findings detached(Findings findings)
{
    for (Finding& found : findings)
        found.value.elements = {};
    return findings;
}

void markRevisions(Findings& later, const Findings& earlier)
{
    const std::set<Identity> known = identities(earlier);
    for (Finding& found : later)
        found.value.revision = known.contains(identity(found)) ? MeasuredValue::Old : MeasuredValue::New;
    // Compares identities, which the marks just set do not affect. The list is complete before the
    // first push_back, so the solved findings do not take part in the comparison.
    for (Finding& found : detached(without(earlier, later))) {
        found.value.revision = MeasuredValue::Solved;
        later.push_back(found);
    }
}

Stretch diagonal(const host::Feature& shape)
{
    return stretch(shape.bounds().topLeft(), shape.bounds().bottomRight());
}

Findings copperOf(const Board& board)
{
    Findings findings;
    // `~0` asks for every role. Lines are measured from end to end and other shapes across their
    // bounds, so a change of width alone does not show on a line.
    for (const Item& item : features(board, copperLayers, ~0))
        findings.push_back(finding(item.shape.shape == item.shape.Line ? stretch(item.shape.from, item.shape.to)
                                                                       : diagonal(item.shape),
                                   item));
    return findings;
}

/// Of a part that a revision lacks, every attribute is empty.
QList<std::pair<QString, QString>> attributes(const Component& part)
{
    const auto millimetres = [&](int length) {
        return part.body.isNull() ? "" : QString("%1 mm").arg(double(length) / mm(1));
    };
    return {{"Package", part.package},
            {"Part number", part.partNumber},
            {"MPN", part.mpn},
            {"X", millimetres(part.body.center().x())},
            {"Y", millimetres(part.body.center().y())}};
}

meas_changes_struc changes(const Component& earlier, const Component& later)
{
    meas_changes_struc found;
    const auto before = attributes(earlier);
    // Both lists have the same names in the same order, so one iterator can follow the loop. It
    // has to advance before the `continue`, or later attributes would be compared with the wrong
    // ones. An empty value that becomes "XRS603-103" is an addition, and the reverse is a
    // deletion.
    for (auto old = before.begin(); const auto& [name, value] : attributes(later)) {
        const QString oldValue = (old++)->second;
        if (oldValue == value)
            continue;
        if (oldValue.isEmpty())
            found.added << name + " = " + value;
        else if (value.isEmpty())
            found.deleted << name + " = " + oldValue;
        else
            found.modified.append({name, oldValue, value});
    }
    return found;
}

Component partNamed(const Board& board, const QString& refdes)
{
    const auto found = std::ranges::find(board.components, refdes, &Component::refdes);
    // A missing part comes back with a null body, which the callers use as the sign that it is not
    // there.
    return found == board.components.end() ? Component() : *found;
}

Action revisionChanges(const Board& earlier, const Board& later)
{
    Findings moved;
    Findings changed;
    for (const Item& body : bodies(later)) {
        const Component& part = later.components[body.element.index];
        const Component old = partNamed(earlier, part.refdes);
        if (attributes(old) == attributes(part))
            continue;
        // A part that is new has no old place and so goes to the changed ones. One that has moved
        // and changed is listed as moved, but its changes still name both.
        const bool hasMoved = !old.body.isNull() && old.body.center() != part.body.center();
        Finding found = finding(hasMoved ? stretch(old.body.center(), part.body.center()) : diagonal(body.shape), body);
        found.changes = changes(old, part);
        (hasMoved ? moved : changed).push_back(found);
    }
    Findings removed;
    for (const Item& body : bodies(earlier)) {
        if (partNamed(later, earlier.components[body.element.index].refdes).body.isNull())
            removed.push_back(finding(diagonal(body.shape), body));
    }
    const Findings before = copperOf(earlier);
    const Findings after = copperOf(later);
    // Copper that was shifted shows up twice, as removed at the old place and added at the new
    // one.
    return {"revision_changes",
            {{"added_copper", "Added copper", "length", without(after, before)},
             {"removed_copper", "Removed copper", "length", detached(without(before, after))},
             {"moved_part", "Moved parts", "distance", moved},
             {"changed_part", "New and changed parts", "size", changed},
             {"removed_part", "Removed parts", "size", detached(removed)}}};
}

} // namespace

Survey compare(const Board& earlier, const Survey& earlierSurvey, const Board& later)
{
    Survey compared = survey(later);
    // Actions and categories are paired by position, so `earlierSurvey` must list them in the same
    // order as survey() does. The revision changes are appended after the loop because the earlier
    // survey has no counterpart for them.
    for (std::size_t action = 0; action < compared.size(); ++action) {
        for (auto old = earlierSurvey[action].categories.begin(); Category & category : compared[action].categories)
            markRevisions(category.findings, (old++)->findings);
    }
    compared.push_back(revisionChanges(earlier, later));
    return compared;
}

} // namespace sample
