#include "host/src/job/step_files.h"

#include <algorithm>

namespace host {

namespace {

/// The words that may follow a value's numbers.
enum Addition { OnFeature, OnPart, OldValue, SolvedValue };
constexpr std::array<std::string_view, 4> additionWords{"feature", "part", "old", "solved"};

class MeasuredReader {
public:
    explicit MeasuredReader(Step& step)
        : mStep(step)
        , mIn(step, measuredFile, measuredKind)
    {
    }

    void read();

private:
    void readAction();
    void readCategory();
    void readLayer();
    void readValue();
    Element& freeElement(MeasuredValue& value) const;
    meas_changes_struc& changes();

    Step& mStep;
    StepRecordReader mIn;
    // Each takes the lines that follow, and is null until its own line has been read.
    MeasuredAction* mAction = nullptr;
    MeasuredCategory* mCategory = nullptr;
    MeasuredLayer* mLayer = nullptr;
};

void MeasuredReader::read()
{
    while (mIn.next()) {
        const std::string_view keyword = mIn.keyword();
        const bool afterValue = mLayer && mLayer->count > 0;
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
        else
            mIn.refuseKeyword();
    }
}

void MeasuredReader::readAction()
{
    const auto action = std::make_shared<MeasuredAction>();
    action->name = mIn.plainName("the action's name");
    if (mStep.measured.contains(action->name))
        mIn.refuse(QString("there is an action \"%1\" already").arg(action->name));
    mStep.measured.insert(action->name, action);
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
    mLayer = &mCategory->layers.emplace_back(MeasuredLayer{layer, int(mAction->values.size()), 0});
}

void MeasuredReader::readValue()
{
    MeasuredValue& value = mAction->values.emplace_back();
    ++mLayer->count;
    value.value = mIn.number("the value", -maxCoordinate, maxCoordinate);
    value.from = mIn.point();
    value.to = mIn.point();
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
    const auto found = std::ranges::find(value.elements, Element::None, &Element::kind);
    if (found == value.elements.end())
        mIn.refuse("a value is measured on at most two things");
    return *found;
}

meas_changes_struc& MeasuredReader::changes()
{
    MeasuredValue& value = mAction->values.back();
    if (value.elements[0].kind == Element::None)
        mIn.refuse("changes need a value that names a feature or a part");
    if (value.detail < 0) {
        value.detail = int(mAction->details.size());
        mAction->details.emplace_back();
    }
    return mAction->details[value.detail].changes;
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
    if (value.detail >= 0)
        writeChanges(out, action.details[value.detail].changes);
}

} // namespace

void readMeasured(Step& step)
{
    MeasuredReader(step).read();
}

int writeMeasured(const Step& step)
{
    RecordWriter out(measuredKind);
    for (const auto& action : step.measured) {
        out.line("action", action->name);
        for (const MeasuredCategory& category : action->categories) {
            out.line("category", category.identifier, category.title, category.quantity);
            for (const MeasuredLayer& layer : category.layers) {
                out.line("layer", step.layers[layer.layer]->name);
                for (int index = layer.first; index < layer.first + layer.count; ++index)
                    writeValue(out, step, *action, action->values[index]);
            }
        }
    }
    return out.save(step.folder + measuredFile);
}

} // namespace host
