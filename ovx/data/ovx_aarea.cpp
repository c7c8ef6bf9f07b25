/*
 * Keeps the actions of one area by name and passes a question about a category on to the action of
 * that name. Reading adds to what is there, so an area that is read again has to be cleared first.
 * A table links each type to its element in the area file and to its text for the user.
 */
#include "ovx/data/ovx_aarea.h"

#include "ovx/bridge/ovx_text.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_aaxml.h"

namespace {

constexpr ovx::Texts translated{"ovx_aarea"};

struct AreaNames {
    AssessmentArea::AssessmentAreaType type;
    const char* element;
    int textId;
    const char* text;
};

// The second column is matched against tags in the area file, so changing an entry there stops
// existing files from being recognised. The last column is display text only.
constexpr AreaNames areaNames[] = {
    {AssessmentArea::Undefined, "", 475, "Undefined"},
    {AssessmentArea::Etch, "Etch", 476, "Etch"},
    {AssessmentArea::Solder, "Solder", 477, "Solder"},
    {AssessmentArea::Mechanical, "Mechanical", 478, "Mechanical"},
    {AssessmentArea::ComponentPlacement, "ComponentPlacement", 479, "Component Placement"},
    {AssessmentArea::Quality, "Quality", 480, "Quality"},
    {AssessmentArea::ProcessSetup, "ProcessSetup", 481, "Process Setup"},
    {AssessmentArea::Handling, "Handling", 482, "Handling"},
    {AssessmentArea::LayerCompare, "LayerCompare", 483, "Layer Compare"},
    {AssessmentArea::Netlist, "Netlist", 484, "Netlist"},
    {AssessmentArea::Basic, "Basic", 485, "Basic"},
};

AreaNames namesOf(AssessmentArea::AssessmentAreaType type)
{
    const auto* found = std::ranges::find(areaNames, type, &AreaNames::type);
    // A value outside the enum gets an empty element name and a text id of its own, 486 instead of
    // 475.
    return found != std::end(areaNames) ? *found : AreaNames{type, "", 486, "Undefined"};
}

} // namespace

AssessmentArea::AssessmentArea(AssessmentAreaType type)
    : mType(type)
{
}

QString AssessmentArea::displayName(AssessmentAreaType type)
{
    const AreaNames names = namesOf(type);
    return translated(names.textId, names.text);
}

QString AssessmentArea::elementName(AssessmentAreaType type)
{
    return namesOf(type).element;
}

template <class Action>
bool AssessmentArea::readActions(const QDomElement& area, const QString& tag, const char* kind)
{
    for (const QDomElement& element : aaxml::elementsBelow(area, tag)) {
        auto action = std::make_unique<Action>();
        if (!action->read(element)) {
            return AaManager::reportError(QString("Cannot define assessment area at line %1. Error reading %2 action")
                                              .arg(QString::number(mLine), kind));
        }
        const QString name = action->name();
        // A repeated name replaces the earlier action. Since partial actions are read after
        // regular ones, a partial action wins over a regular one of the same name.
        mActions[name] = std::move(action);
    }
    return true;
}

bool AssessmentArea::read(const QDomNode& areaElement)
{
    // Stored first because the messages of readActions quote it.
    mLine = areaElement.lineNumber();
    return readActions<AssessmentAreaRegularAction>(areaElement.toElement(), aaxml::regularAction, "regular")
        && readActions<AssessmentAreaPartialAction>(areaElement.toElement(), aaxml::partialAction, "partial");
}

bool AssessmentArea::contains(const QString& action, const QString& category) const
{
    // The action name must match in letter case too, unlike the category.
    const auto found = mActions.find(action);
    return found != mActions.end() && found->second->includesCategory(category);
}

int AssessmentArea::weight(const QString& action, const QString& category) const
{
    if (mType == Undefined)
        return AssessmentAreaAction::defaultWeight;
    const auto found = mActions.find(action);
    // An action that the area does not list gives -1, the same answer as a category outside the
    // area.
    return found != mActions.end() ? found->second->categoryWeight(category) : AssessmentAreaAction::notWeighted;
}
