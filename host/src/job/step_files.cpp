/*
 * Takes places, layers and features from the lines of a step's files, turning layer names into
 * indexes and refusing what the step does not have.
 */
#include "host/src/job/step_files.h"

namespace host {

StepRecordReader::StepRecordReader(const Step& step, const QString& path, std::string_view kind)
    : RecordReader(path, kind)
    , mStep(step)
{
}

QPoint StepRecordReader::point()
{
    const int x = number("x", -maxCoordinate, maxCoordinate);
    return {x, number("y", -maxCoordinate, maxCoordinate)};
}

int StepRecordReader::layer()
{
    // Catches up with layers the step has gained since the last call: with 3 known and 5 in the
    // step, only those at 3 and 4 are added.
    for (; mLayersKnown < std::ssize(mStep.layers); ++mLayersKnown) {
        mLayers.emplace(mStep.layers[mLayersKnown]->name.toStdString(), mLayersKnown);
        mLastLayer = mLayers.end(); // a rehash moves the entries
    }

    const std::string_view name = word("the layer");
    // Lines that name layers mostly name the one before again.
    if (mLastLayer != mLayers.end() && mLastLayer->first == name)
        return mLastLayer->second;
    const auto found = mLayers.find(name);
    if (found == mLayers.end())
        refuse(QString("there is no layer \"%1\"").arg(wordText(name)));
    mLastLayer = found;
    return found->second;
}

FeatureRef StepRecordReader::feature()
{
    const int onLayer = layer();
    return {onLayer, feature(onLayer)};
}

} // namespace host
