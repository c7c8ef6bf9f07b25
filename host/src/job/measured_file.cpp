/*
 * Turns the measured values of a step into lines of text and back. Reading takes one pass: an
 * action, category or layer line opens the place that the lines after it fill, a value goes to the
 * layer last named, and changes or nets go to the value just read. Layers, features, parts and
 * nets are checked against the step, which must therefore hold them before the reading starts.
 * Writing walks the same levels in the same order. The reader throws at a bad line, while the
 * writers return the status of saving.
 */
#include "host/src/job/step_files.h"

#include <algorithm>

namespace host {

namespace {

/// The words that may follow a value's numbers.
enum Addition { OnFeature, OnPart, OldValue, SolvedValue };
// In the order of Addition: the place that choice() finds is cast to it, so "old" at place 2
// becomes OldValue.
constexpr std::array<std::string_view, 4> additionWords{"feature", "part", "old", "solved"};
/// In the order of meas_netlist_enum.
constexpr std::array<std::string_view, 3> netFindingWords{"short", "broken", "plain"};

class MeasuredReader {
public:
    MeasuredReader(const Step& step, const QString& path)
        : mStep(step)
        , mIn(step, path, measuredKind)
    {
    }

    MeasuredActions read();

private:
    void readAction();
    void readCategory();
    void readLayer();
    void readValue();
    Element& freeElement(MeasuredValue& value) const;
    void readNets();
    meas_changes_struc& changes();
    MeasuredDetail& detail();

    const Step& mStep;
    MeasuredActions mActions;
    StepRecordReader mIn;
    // Each takes the lines that follow, and is null until its own line has been read.
    MeasuredAction* mAction = nullptr;
    // This and mLayer point into vectors that may move their elements when they grow, so each is
    // set again from what emplace_back returns, and cleared when a level above it begins anew.
    MeasuredCategory* mCategory = nullptr;
    MeasuredLayer* mLayer = nullptr;
};

MeasuredActions MeasuredReader::read()
{
    while (mIn.next()) {
        const std::string_view keyword = mIn.keyword();
        // Changes and nets belong to the last value read. Right after a new layer line the count
        // is 0, so "added" is refused there instead of changing the last value of the layer
        // before.
        const bool afterValue = mLayer && mLayer->count > 0;
        // A keyword whose level above is not open falls through to the refusal at the end, such as
        // "value" directly after "category".
        if (keyword == "value" && mLayer)
            readValue();
        else if (keyword == "layer" && mCategory)
            readLayer();
        else if (keyword == "category" && mAction)
            readCategory();
        else if (keyword == "action")
            readAction();
        else if (keyword == "added" && afterValue)
            changes().added << mIn.text("the text");
        else if (keyword == "deleted" && afterValue)
            changes().deleted << mIn.text("the text");
        else if (keyword == "modified" && afterValue)
            changes().modified.append(
                {mIn.text("the attribute"), mIn.text("the old value"), mIn.text("the new value")});
        else if (keyword == "nets" && afterValue)
            readNets();
        else
            mIn.refuseKeyword();
    }
    return mActions;
}

void MeasuredReader::readAction()
{
    const auto action = std::make_shared<MeasuredAction>();
    action->name = mIn.plainName("the action's name");
    if (mActions.contains(action->name))
        mIn.refuse(QString("there is an action \"%1\" already").arg(action->name));
    mActions.insert(action->name, action);
    mAction = action.get();
    mCategory = nullptr;
    mLayer = nullptr;
}

void MeasuredReader::readCategory()
{
    const QString identifier = mIn.plainName("the category's identifier");
    if (std::ranges::count(mAction->categories, identifier, &MeasuredCategory::identifier))
        mIn.refuse(QString("the action has a category \"%1\" already").arg(identifier));
    mCategory = &mAction->categories.emplace_back();
    mCategory->identifier = identifier;
    mCategory->title = mIn.text("the title");
    mCategory->quantity = mIn.text("the quantity");
    mLayer = nullptr;
}

void MeasuredReader::readLayer()
{
    const int layer = mIn.layer();
    if (std::ranges::count(mCategory->layers, layer, &MeasuredLayer::layer))
        mIn.refuse(QString("the category has the layer \"%1\" already").arg(mStep.layers[layer]->name));
    // The layer's stretch begins where the action's values end now, and stays in one piece because
    // values go to this layer until another line opens a new one. With 3 values read before and 2
    // on this layer, first is 3 and count becomes 2.
    mLayer = &mCategory->layers.emplace_back(MeasuredLayer{layer, int(mAction->values.size()), 0});
}

void MeasuredReader::readValue()
{
    MeasuredValue& value = mAction->values.emplace_back();
    ++mLayer->count;
    value.value = mIn.number("the value", -maxCoordinate, maxCoordinate);
    value.from = mIn.point();
    value.to = mIn.point();
    // The additions may come in any order. In "value 500 0 0 500 0 feature top 12 part 3 old",
    // elements[0] becomes feature 12 of the layer top, elements[1] becomes part 3, and the
    // revision is Old. Without "old" or "solved" it stays New.
    while (mIn.hasWord()) {
        switch (Addition(mIn.choice("the word after a value's numbers", additionWords))) {
        case OnFeature: {
            const FeatureRef ref = mIn.feature();
            freeElement(value) = {Element::Feature, qint16(ref.layer), ref.index};
            break;
        }
        case OnPart:
            freeElement(value) = {Element::Component, -1, mIn.part()};
            break;
        case OldValue:
            value.revision = MeasuredValue::Old;
            break;
        case SolvedValue:
            value.revision = MeasuredValue::Solved;
            break;
        }
    }
}

Element& MeasuredReader::freeElement(MeasuredValue& value) const
{
    // Fills elements[0] before elements[1], which lets changes() look at the first alone to tell
    // whether the value names anything.
    const auto found = std::ranges::find(value.elements, Element::None, &Element::kind);
    if (found == value.elements.end())
        mIn.refuse("a value is measured on at most two things");
    return *found;
}

void MeasuredReader::readNets()
{
    meas_netlist_struc& nets = detail().netlist;
    nets.kind = meas_netlist_enum(mIn.choice("the kind of finding", netFindingWords));
    nets.text = mIn.text("the text");
    while (mIn.hasWord()) {
        const bool cad = mIn.choice("the netlist", netlistWords) == 0;
        // A step without that netlist counts as having 0 nets, so every index into it is refused.
        const auto& netlist = cad ? mStep.cadNetlist : mStep.currentNetlist;
        (cad ? nets.cad_nets : nets.cur_nets) << mIn.index("net", netlist ? netlist->nets.size() : 0);
    }
}

meas_changes_struc& MeasuredReader::changes()
{
    if (mAction->values.back().elements[0].kind == Element::None)
        mIn.refuse("changes need a value that names a feature or a part");
    return detail().changes;
}

MeasuredDetail& MeasuredReader::detail()
{
    MeasuredValue& value = mAction->values.back();
    // Made at the first line that needs it, and shared by the changes and nets of one value. The
    // returned reference holds only until another value gets a detail, as the vector may then
    // move.
    if (value.detail < 0) {
        value.detail = int(mAction->details.size());
        mAction->details.emplace_back();
    }
    return mAction->details[value.detail];
}

void writeChanges(RecordWriter& out, const meas_changes_struc& changes)
{
    for (const QString& text : changes.added)
        out.line("added", text);
    for (const QString& text : changes.deleted)
        out.line("deleted", text);
    for (const auto& [attribute, before, after] : changes.modified)
        out.line("modified", attribute, before, after);
}

void writeNets(RecordWriter& out, const meas_netlist_struc& nets)
{
    // A detail made for changes alone has no nets to tell of, and gets no line for them.
    if (nets.text.isEmpty() && nets.cad_nets.isEmpty() && nets.cur_nets.isEmpty())
        return;
    out.line("nets", netFindingWords[nets.kind], nets.text);
    for (const int net : nets.cad_nets)
        out.add(netlistWords[0], net);
    for (const int net : nets.cur_nets)
        out.add(netlistWords[1], net);
}

void writeValue(RecordWriter& out, const Step& step, const MeasuredAction& action, const MeasuredValue& value)
{
    out.line("value", value.value, value.from, value.to);
    for (const Element& element : value.elements) {
        if (element.kind == Element::Feature)
            out.add(additionWords[OnFeature], step.layers[element.layer]->name, element.index);
        else if (element.kind == Element::Component)
            out.add(additionWords[OnPart], element.index);
    }
    if (value.revision != MeasuredValue::New)
        out.add(additionWords[value.revision == MeasuredValue::Old ? OldValue : SolvedValue]);
    // Comes last because these begin lines of their own, and add() continues whichever line was
    // begun last.
    if (value.detail >= 0) {
        writeChanges(out, action.details[value.detail].changes);
        writeNets(out, action.details[value.detail].netlist);
    }
}

} // namespace

void readMeasured(Step& step)
{
    step.measured = readMeasuredFile(step, step.folder + measuredFile);
}

int writeMeasured(const Step& step)
{
    return writeMeasuredFile(step, step.measured, step.folder + measuredFile);
}

MeasuredActions readMeasuredFile(const Step& step, const QString& path)
{
    return MeasuredReader(step, path).read();
}

int writeMeasuredFile(const Step& step, const MeasuredActions& actions, const QString& path)
{
    RecordWriter out(measuredKind);
    for (const auto& action : actions) {
        out.line("action", action->name);
        for (const MeasuredCategory& category : action->categories) {
            out.line("category", category.identifier, category.title, category.quantity);
            for (const MeasuredLayer& layer : category.layers) {
                // Layers are stored by name, not by their index in the step; features, parts and
                // nets are stored by index.
                out.line("layer", step.layers[layer.layer]->name);
                for (int index = layer.first; index < layer.first + layer.count; ++index)
                    writeValue(out, step, *action, action->values[index]);
            }
        }
    }
    return out.save(path);
}

} // namespace host
