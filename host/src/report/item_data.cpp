#include "host/vwr.h"

#include <QSet>

#include <algorithm>

namespace {

/// A large report has the same few names a million times, and a copy of each would be a quarter of its memory.
QString sharedName(const QString& name)
{
    static QSet<QString> names;
    return *names.insert(name);
}

} // namespace

QString RepAttributes::attrValueByName(const QString& name) const
{
    const auto found = std::ranges::find(mAttributes, name, &Attribute::first);
    return found == mAttributes.end() ? QString() : found->second;
}

void RepAttributes::set(const QString& name, const QString& value)
{
    const auto found = std::ranges::find(mAttributes, name, &Attribute::first);
    if (found == mAttributes.end())
        mAttributes.append({sharedName(name), value});
    else
        found->second = value;
}

RepItemData::RepItemData(const QString& tag, const QString& attribute, const QString& value)
    : mTag(tag)
{
    if (!attribute.isEmpty())
        mAttributes.set(attribute, value);
}
