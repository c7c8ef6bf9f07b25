#include "host/src/netlist/netlist_checklist.h"

#include "host/src/lowlevel/failure.h"
#include "host/src/netlist/nets.h"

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

int setResults(Checklist& checklist, const NetAction& action, std::vector<NetFinding> findings)
{
    const auto layerOf = [](const NetFinding& finding) { return finding.features[0].layer; };
    std::ranges::stable_sort(findings, {}, layerOf);

    auto measured = std::make_shared<MeasuredAction>();
    measured->name = action.name;
    std::vector<MeasuredLayer> layers;
    for (NetFinding& finding : findings) {
        const int index = int(measured->values.size());
        if (layers.empty() || layers.back().layer != layerOf(finding))
            layers.push_back({.layer = layerOf(finding), .first = index});
        ++layers.back().count;

        MeasuredValue& value = measured->values.emplace_back();
        value.from = finding.place.p1();
        value.to = finding.place.p2();
        value.value = qRound(QLineF(finding.place).length());
        value.detail = index;
        for (int end = 0; end < finding.features.size(); ++end)
            value.elements[end] = {Element::Feature, qint16(finding.features[end].layer), finding.features[end].index};
        measured->details.push_back({{}, std::move(finding.nets)});
    }
    measured->categories.push_back({action.identifier, action.title, action.quantity, std::move(layers)});
    HOST_TRY(setComputedResults(checklist, action.name, measured, {{action.range, {}}}));
    // Trees and the details pane name every action together with its model.
    std::ranges::find(checklist.actions, measured->name, &ChecklistAction::name)->results.model = "netlist";
    return 0;
}

int storeCadNets(Step& step, Checklist** checklist)
{
    *checklist = findChecklist(step, checklistName);
    const bool hadChanges = *checklist && (*checklist)->changed;
    if (!*checklist)
        *checklist = &addChecklist(step, checklistName);
    HOST_TRY(setResults(**checklist, cadNets, listCadNets(step)));
    (*checklist)->changed = hadChanges;
    return 0;
}

int storeReport(Checklist& checklist, const NetAction& action, const std::vector<NetFinding>& findings)
{
    if (!findings.empty())
        return setResults(checklist, action, findings);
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
    HOST_TRY(host::findNetlist(*step, DML_NETLIST_CAD, &netlist));
    HOST_TRY(host::storeCadNets(*step, &checklist));
    *chkId = checklist->id;
    return 0;
}
