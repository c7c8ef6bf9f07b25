/*
 * Reads an action element of the area file and then answers whether a category belongs to the
 * action and what it weighs. A weight comes from the category itself, else from its group, else
 * from the action, which starts at defaultWeight. Attributes are read before groups, because a
 * group starts from the action's weight and messages quote its line. Both kinds of action look
 * names up through CategoryWeights.
 */
#include "ovx/data/ovx_aaaction.h"

#include "ovx/bridge/ovx_wildcard.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_aaxml.h"

void CategoryWeights::insert(const QString& name, int weight)
{
    // The lower-case key makes "Abc" and "abc" one entry, where the later weight replaces the
    // earlier.
    mWeights.insert(name.toLower(), weight);
    mHasWildcard |= name.contains(u'*');
}

std::optional<int> CategoryWeights::find(const QString& category) const
{
    if (const auto equal = mWeights.find(category.toLower()); equal != mWeights.end())
        return *equal;
    // Patterns are tried only when no name is equal, and in the map's key order, not the file's.
    // With "a*" at 10 and "ab*" at 20, "abc" gets 10.
    if (mHasWildcard) {
        for (auto entry = mWeights.begin(); entry != mWeights.end(); ++entry) {
            if (entry.key().contains(u'*') && ovx::wildcardMatches(entry.key(), category))
                return *entry;
        }
    }
    return std::nullopt;
}

bool AssessmentAreaAction::readAttributes(const QDomElement& element)
{
    mLine = element.lineNumber();
    if (!element.hasAttribute(aaxml::name))
        return AaManager::reportError(QString(R"(Missing required attribute of action: "name" at line %1)").arg(mLine));
    mName = element.attribute(aaxml::name);
    if (mName.isEmpty())
        return AaManager::reportError(
            QString(R"(Cannot define action at line %1. Error reading string attribute "name")").arg(mLine));
    return readWeight(element, "action", mWeight);
}

/// Leaves the weight as it is when the element has none.
bool AssessmentAreaAction::readWeight(const QDomElement& element, const QString& label, int& weight) const
{
    if (!element.hasAttribute(aaxml::weight))
        return true;
    const QString text = element.attribute(aaxml::weight);
    bool isNumber = true;
    // An empty attribute means 0 and succeeds. Text that is not an int also sets 0, but ends in a
    // logged failure.
    weight = text.isEmpty() ? 0 : text.toInt(&isNumber);
    return isNumber
        || AaManager::reportError(QString(R"(Cannot define action at line %1. Error reading %2 int attribute "weight")")
                                      .arg(QString::number(mLine), label));
}

bool AssessmentAreaAction::readGroups(const QDomElement& element, const QString& groupTag, const QString& groupLabel,
                                      CategoryWeights& weights) const
{
    for (const QDomElement& group : aaxml::elementsBelow(element, groupTag)) {
        // With an action at 50 and a group at 70, a category without a weight gets 70 and one with
        // weight 20 keeps 20.
        int groupWeight = mWeight;
        if (!readWeight(group, groupLabel, groupWeight))
            return false;
        for (const QDomElement& category : aaxml::elementsBelow(group, aaxml::category)) {
            if (!category.hasAttribute(aaxml::name)) {
                return AaManager::reportError(QString("Cannot define %1 at line %2. Name for category in %3 missing")
                                                  .arg(element.tagName(), QString::number(mLine), groupTag));
            }
            int weight = groupWeight;
            if (!readWeight(category, "category", weight))
                return false;
            weights.insert(category.attribute(aaxml::name), weight);
        }
    }
    return true;
}

bool AssessmentAreaRegularAction::read(const QDomNode& element)
{
    if (!readAttributes(element.toElement()))
        return false;
    // Only the first such child is read. Without one the element is null, the loop finds nothing
    // and no category is excluded.
    const QDomElement excluded = element.firstChildElement(aaxml::excludedCategories);
    for (const QDomElement& category : aaxml::elementsBelow(excluded, aaxml::category)) {
        if (!category.hasAttribute(aaxml::name)) {
            return AaManager::reportError(
                QString("Cannot define RegularAction at line %1. Excluded category name missing").arg(line()));
        }
        // The number stored here is not used: includesCategory asks only whether the name is
        // found.
        mExcludedCategories.insert(category.attribute(aaxml::name), notWeighted);
    }
    return readGroups(element.toElement(), aaxml::weightOverwrite, aaxml::weightOverwrite, mCategoryWeights);
}

bool AssessmentAreaRegularAction::includesCategory(const QString& category) const
{
    return !mExcludedCategories.find(category);
}

int AssessmentAreaRegularAction::categoryWeight(const QString& category) const
{
    // An exclusion beats an overwritten weight. A category that is neither excluded nor
    // overwritten weighs what the action weighs.
    return includesCategory(category) ? mCategoryWeights.find(category).value_or(weight()) : notWeighted;
}

bool AssessmentAreaPartialAction::read(const QDomNode& element)
{
    return readAttributes(element.toElement())
        && readGroups(element.toElement(), aaxml::categories, aaxml::partialAction, mCategoryWeights);
}

bool AssessmentAreaPartialAction::includesCategory(const QString& category) const
{
    return mCategoryWeights.find(category).has_value();
}

int AssessmentAreaPartialAction::categoryWeight(const QString& category) const
{
    return mCategoryWeights.find(category).value_or(notWeighted);
}
