/*
 * Turns the index keys of measured results into pointers to the live data, and those into records
 * of names and texts. findMeasured() walks from checklist to action, category, layer and value,
 * and gives an empty Result as soon as one step fails; findResult() narrows that to the values
 * that count as found. The methods of Result then read or tag what was found, with itemAt()
 * guarding the indices that may point nowhere.
 */
#include "host/src/editor/results.h"

namespace host {

namespace {

/// Null for an index outside the list.
template <class List>
auto* itemAt(List& list, int index)
{
    // The cast turns a negative index into a huge number, so one comparison rejects both ends: -1
    // never passes, and 3 fails in a list of three.
    return size_t(index) < list.size() ? list.data() + index : nullptr;
}

sres_meas_feature_info_struc namesOf(const Step& step, const Element& element)
{
    sres_meas_feature_info_struc names;
    names.present = element.kind != Element::None;
    // Stays -1 for an element of kind None and for a feature without component; itemAt() then
    // finds nothing and the component fields keep their defaults.
    int componentIndex = element.kind == Element::Component ? element.index : -1;
    if (element.kind == Element::Feature) {
        const Feature& feature = step.feature({element.layer, element.index});
        names.name = step.symbols[feature.symbol];
        if (const Net* net = netOf(step, feature))
            names.net = net->name;
        componentIndex = feature.component;
    }
    if (const Component* component = itemAt(step.components, componentIndex)) {
        names.refdes = component->refdes;
        names.package = component->package;
        names.part_number = component->partNumber;
        names.comp_type = component->type;
    }
    return names;
}

meas_element_struc elementInWords(const Step& step, const Element& element)
{
    // A component is described as a part. Every other element is described by its symbol and net,
    // which are blank for kind None.
    if (element.kind == Element::Component) {
        const Component& component = step.components[element.index];
        return {component.refdes, MEAS_ELEMENT_PART, component.partNumber, component.mpn, {}};
    }
    const sres_meas_feature_info_struc names = namesOf(step, element);
    return {names.name.toString(), MEAS_ELEMENT_NET, names.net.toString(), {}, {}};
}

} // namespace

bool Result::setTag(meas_tag_enum tag, bool on) const
{
    // An empty result has no tags, but setting one on it must fail too, hence the separate test of
    // the state.
    if (!state || has(tag) == on)
        return false;
    // The tag is known to differ from what is wanted, so flipping it is enough both to set and to
    // clear.
    state->tags ^= tag;
    checklist->changed = true;
    return true;
}

void Result::describeElements(sres_meas_feature_info_struc* first, sres_meas_feature_info_struc* second) const
{
    // The step is looked up only for a result that has a value, because step() goes through the
    // checklist, which is null in an empty result. The records asked for are then reset to blank
    // ones.
    const Step* board = value && (first || second) ? &step() : nullptr;
    if (first)
        *first = board ? namesOf(*board, value->elements[0]) : sres_meas_feature_info_struc();
    if (second)
        *second = board ? namesOf(*board, value->elements[1]) : sres_meas_feature_info_struc();
}

// Call this only on a result that was found: the value, checklist, action and state are used
// without a check.
meas_text_info_struc Result::inWords(qor_units_enum units) const
{
    meas_text_info_struc record;
    record.layer = onLayer() ? onLayer()->name : QString();
    record.value = lengthText(value->value, units);
    record.checklist = checklist->name;
    record.action = qor__nls_nlst_lumeq(qUtf8Printable(action->title));
    record.model = modelOf(*action);
    record.range = grading().text(units);
    record.severity = state->severity;
    record.tags = state->tags;
    for (const Element& element : value->elements) {
        // Elements of kind None are skipped and the others move up, so a lone second element lands
        // in the first slot of the record.
        if (element.kind != Element::None)
            record.elements[record.num_elements++] = elementInWords(step(), element);
    }

    if (const MeasuredDetail* detail = itemAt(action->results.measured->details, value->detail)) {
        record.netlist = detail->netlist;
        const meas_changes_struc& changes = detail->changes;
        if (!changes.added.isEmpty() || !changes.deleted.isEmpty() || !changes.modified.isEmpty()) {
            // Netlist changes take over the kind of the first element but leave its names in
            // place. The count is raised to at least 1, so that the changes are counted even when
            // the value had no elements.
            record.elements[0].kind = MEAS_ELEMENT_CHANGES;
            record.elements[0].changes = changes;
            record.num_elements = std::max(record.num_elements, 1);
        }
    }
    return record;
}

Result findMeasured(const meas_index_struc* key)
{
    Checklist* checklist = key ? entity<Checklist>(key->chkid) : nullptr;
    ChecklistAction* action = checklist ? itemAt(checklist->actions, key->action_ind) : nullptr;
    const MeasuredAction* measured = action ? action->results.measured.get() : nullptr;
    const MeasuredCategory* category = measured ? itemAt(measured->categories, key->category_ind) : nullptr;
    const MeasuredLayer* layer = category ? itemAt(category->layers, key->layer_ind) : nullptr;
    // The last index of the key counts within the layer's own run of values. With first 40 and
    // count 5, index 3 leads to value 43, while 5 is refused though a value 45 may exist for
    // another layer.
    if (!layer || key->meas_layer_ind < 0 || key->meas_layer_ind >= layer->count)
        return {};
    const int index = layer->first + key->meas_layer_ind;
    // States run parallel to the values: the same index must stand for the same measurement in
    // both lists.
    ResultState& state = action->results.states[index];
    return {checklist, action, &measured->values[index], &state, key->category_ind, layer->layer};
}

Result findResult(const meas_index_struc* key)
{
    const Result result = findMeasured(key);
    return result && result.state->severity != ResultState::notFound ? result : Result();
}

ChecklistAction* findAction(DID checklistId, int actionIndex)
{
    Checklist* checklist = entity<Checklist>(checklistId);
    return checklist ? itemAt(checklist->actions, actionIndex) : nullptr;
}

const Grading* findGrading(DID checklistId, int actionIndex, int categoryIndex)
{
    const ChecklistAction* action = findAction(checklistId, actionIndex);
    return action ? itemAt(action->results.gradings, categoryIndex) : nullptr;
}

QString modelOf(const ChecklistAction& action)
{
    // Results keep the model they were graded with, so editing the action's model does not relabel
    // them.
    return action.results.measured ? action.results.model : action.model;
}

const Net* netOf(const Step& step, const Feature& feature)
{
    // Covers both a step without a CAD netlist and a feature whose net index lies outside the
    // list.
    return step.cadNetlist ? itemAt(step.cadNetlist->nets, feature.net) : nullptr;
}

QString lengthText(double length, qor_units_enum units)
{
    return dml__data_qor_pixels2str(length, units) + (units == QOR_UNITS_MIL ? " mil" : " µm");
}

const QList<QColor>& severityColours()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const QList<QColor> colours{QColor(0xf0413c), QColor(0xf7cb2e), QColor(0x46c05c), QColor(0x4a93f0)};
    return colours;
}

} // namespace host
