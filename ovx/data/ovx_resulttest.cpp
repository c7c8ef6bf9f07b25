/*
 * Decides whether a result passes the filter, and refreshes its viewed and reported tags on the
 * way. Severity and layer are checked first, as they need no call to the source; only then is the
 * source asked for the remaining facts, which must pass as well.
 */
#include "ovx/data/ovx_resulttest.h"

#include "ovx/bridge/ovx_wildcard.h"

namespace {

bool revisionPasses(RevisionCompareMode mode, bool solved, bool old)
{
    switch (mode) {
    case RevisionCompareMode::Current:
        return !solved;
    case RevisionCompareMode::New:
        return !solved && !old;
    case RevisionCompareMode::Unsolved:
        return !solved && old;
    case RevisionCompareMode::Solved:
        return solved;
    }
    return true;
}

bool flagPasses(FlagFilterOptions option, bool flag)
{
    return option == FlagFilterOptions::NoFilter
        || option == (flag ? FlagFilterOptions::Set : FlagFilterOptions::NotSet);
}

} // namespace

ResultTest::ResultTest(MeasurementSource& source, const FilterData& filter)
    : mSource(source)
    , mFilter(filter)
    // QRect::normalized would drop the edges of a rectangle that it turns over.
    , mArea(filter.area.isNull() ? QRect() : QRect::span(filter.area.topLeft(), filter.area.bottomRight()))
    , mMatchesNames(filter.entityPattern != u"*")
{
}

bool ResultTest::layerPasses(int layerId) const
{
    // With no layers listed, every result passes while the layer filter is off and none while it
    // is on.
    if (mFilter.layerIds.isEmpty())
        return !mFilter.layerFilterOn;
    // A negative layer id passes whichever layers are listed.
    return layerId < 0 || mFilter.layerIds.contains(layerId);
}

bool ResultTest::namePasses(QStringView name) const
{
    return !mMatchesNames || ovx::wildcardMatches(mFilter.entityPattern, name);
}

bool ResultTest::measurementPassesFilter(ResultEntry& entry) const
{
    if (entry.data->severity() > mFilter.severity || !layerPasses(entry.data->layerId()))
        return false;

    QPoint location;
    bool toBeFixed = false;
    bool ignored = false;
    bool solved = false;
    bool old = false;
    QStringView name1;
    QStringView name2;
    // The call writes both tags straight into the entry, so they are refreshed even if a test
    // below fails.
    mSource.getMeasFilterInfo(entry.data->measIndex(), location, &entry.viewed, &toBeFixed, &ignored, &entry.reported,
                              &solved, &old, mMatchesNames ? mFilter.entityDataType : ItemDataType::Measurement, name1,
                              name2);

    // A null area sets no limit, and one matching name of the two is enough.
    return revisionPasses(mFilter.revCmpMode, solved, old) && (mArea.isNull() || mArea.contains(location))
        && flagPasses(mFilter.viewedOption, entry.viewed) && flagPasses(mFilter.ignoredOption, ignored)
        && flagPasses(mFilter.toBeFixedOption, toBeFixed) && flagPasses(mFilter.reportedOption, entry.reported)
        && (namePasses(name1) || namePasses(name2));
}
