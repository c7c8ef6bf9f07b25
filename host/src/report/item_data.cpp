#include "host/vwr.h"

#include <algorithm>

QString RepAttributes::attrValueByName(const QString& name) const
{
    const auto found = std::ranges::find(mAttributes, name, &Attribute::first);
    return found == mAttributes.end() ? QString() : found->second;
}

void RepAttributes::set(const QString& name, const QString& value)
{
    const auto found = std::ranges::find(mAttributes, name, &Attribute::first);
    if (found == mAttributes.end())
        mAttributes.append({name, value});
    else
        found->second = value;
}

RepItemData::RepItemData(const QString& tag, const QString& attribute, const QString& value)
    : mTag(tag)
{
    if (!attribute.isEmpty())
        mAttributes.set(attribute, value);
}
