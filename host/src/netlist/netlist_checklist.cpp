/*
 * Turns the findings of a compare into results of a checklist on the step. Storing differences
 * first writes the action of all CAD nets, creating the checklist if need be, and then the shorts
 * and the breaks; this order decides where new actions stand. Each action is built as a measured
 * action whose values are grouped by layer, and a report without findings is removed instead. The
 * module can also ask for the CAD nets alone.
 */
#include "host/src/netlist/netlist_checklist.h"

#include "host/src/lowlevel/failure.h"
#include "host/src/netlist/nets.h"

#include <map>

namespace host {

namespace {

constexpr auto checklistName = "pendry_netlist";

/// An action with its one category.
struct NetAction {
    const char* name;
    const char* identifier;
    const char* title;
    const char* quantity;
    erf_range_type_enum range;
};

// Green rather than blue, which the result filter leaves out at first.
constexpr NetAction cadNets{"CAD Nets", "no_issue", "No Issue", "net", ERF_RANGE_ALL_GREEN};
constexpr NetAction shortReport{"Short Net Report", "short", "Shorted Nets", "short", ERF_RANGE_ALL_RED};
constexpr NetAction brokenReport{"Broken Net Report", "broken", "Broken Nets", "break", ERF_RANGE_ALL_RED};

void addValue(MeasuredAction& measured, NetFinding&& finding)
{
    MeasuredValue& value = measured.values.emplace_back();
    value.from = finding.place.p1();
    value.to = finding.place.p2();
    // A finding that was not pin-pointed has both ends at one point and so gets the value 0.
    value.value = qRound(QLineF(finding.place).length());
    for (int end = 0; end < finding.features.size(); ++end)
        value.elements[end] = {Element::Feature, qint16(finding.features[end].layer), finding.features[end].index};
    // The size before the next line adds the entry is that entry's index, so this order matters.
    value.detail = int(measured.details.size());
    measured.details.emplace_back().netlist = std::move(finding.nets);
}

int setResults(Checklist& checklist, const NetAction& action, std::vector<NetFinding> findings)
{
    // Groups by the layer of the first feature, in ascending order, and keeps the order of the
    // findings within a layer. The pointers lead into the parameter, which is not resized while
    // they are used.
    std::map<int, std::vector<NetFinding*>> byLayer;
    for (NetFinding& finding : findings)
        byLayer[finding.features[0].layer].push_back(&finding);

    auto measured = std::make_shared<MeasuredAction>();
    measured->name = action.name;
    measured->values.reserve(findings.size());
    measured->details.reserve(findings.size());
    MeasuredCategory category{action.identifier, action.title, action.quantity, {}};
    for (const auto& [layer, onLayer] : byLayer) {
        // Each layer records where its values start and how many they are, so this must come
        // before they are added. With two findings on layer 1 and three on layer 4, the entries
        // are {1, 0, 2} and {4, 2, 3}.
        category.layers.push_back({layer, int(measured->values.size()), int(onLayer.size())});
        for (NetFinding* finding : onLayer)
            addValue(*measured, std::move(*finding));
    }
    measured->categories.push_back(std::move(category));
    // Must have succeeded before the search below, which uses the action it finds without testing
    // for the end.
    HOST_TRY(setComputedResults(checklist, action.name, measured, {{action.range, {}}}));
    // Trees and the details pane name every action together with its model.
    std::ranges::find(checklist.actions, measured->name, &ChecklistAction::name)->results.model = "netlist";
    return 0;
}

int storeCadNets(Step& step, Checklist** checklist)
{
    *checklist = findChecklist(step, checklistName);
    // Listing the CAD nets is not to count as a change, so the flag is put back after storing; for
    // a new checklist that is false.
    const bool hadChanges = *checklist && (*checklist)->changed;
    if (!*checklist)
        *checklist = &addChecklist(step, checklistName);
    HOST_TRY(setResults(**checklist, cadNets, listCadNets(step)));
    (*checklist)->changed = hadChanges;
    return 0;
}

int storeReport(Checklist& checklist, const NetAction& action, const std::vector<NetFinding>& findings)
{
    // The findings are copied here, because setResults() moves the texts out of its own list while
    // the caller's must stay whole.
    if (!findings.empty())
        return setResults(checklist, action, findings);
    // Only an action that was really there marks the checklist as changed.
    if (std::erase_if(checklist.actions, [&](const ChecklistAction& earlier) { return earlier.name == action.name; }))
        checklist.changed = true;
    return 0;
}

} // namespace

int storeDifferences(Step& step, const NetlistDifferences& differences)
{
    Checklist* checklist = nullptr;
    HOST_TRY(storeCadNets(step, &checklist));
    HOST_TRY(storeReport(*checklist, shortReport, differences.shorts));
    return storeReport(*checklist, brokenReport, differences.breaks);
}

} // namespace host

int dml__short_broken_create_all_cad_nets_checklist(DID stpid, DID* chkId)
{
    HOST_SEAM();
    host::Step* step = nullptr;
    const host::Netlist* netlist = nullptr;
    host::Checklist* checklist = nullptr;
    HOST_TRY(host::findEntity(stpid, &step));
    // Only a check: listCadNets() uses the CAD netlist without testing for null.
    HOST_TRY(host::findNetlist(*step, DML_NETLIST_CAD, &netlist));
    HOST_TRY(host::storeCadNets(*step, &checklist));
    *chkId = checklist->id;
    return 0;
}
