#pragma once

// The two files that describe a step. The readers throw ReadFailure; the writers return a status.

#include "host/src/job/job.h"
#include "host/src/job/records.h"

namespace host {

void readBoard(Step& step);
int writeBoard(const Step& step);
/// The board is read already.
void readMeasured(Step& step);
int writeMeasured(const Step& step);

/// The same for a file of values that is kept elsewhere.
using MeasuredActions = decltype(Step::measured);
MeasuredActions readMeasuredFile(const Step& step, const QString& path);
int writeMeasuredFile(const Step& step, const MeasuredActions& actions, const QString& path);

// What the readers and writers share

constexpr auto boardFile = "/board.txt";
constexpr std::string_view boardKind = "ovexium-board";
constexpr auto measuredFile = "/measured.txt";
constexpr std::string_view measuredKind = "ovexium-measured";

// The words for enumerations, in the order of their values.
constexpr std::array<std::string_view, 3> shapeWords{"round", "rectangle", "line"};
constexpr std::array<std::string_view, 3> sideWords{"none", "top", "bottom"};
constexpr std::array<std::string_view, 5> pointSideWords{"top", "bottom", "through", "inner", "tool"};
constexpr std::array<std::string_view, 2> netlistWords{"cad", "current"};
constexpr std::array<std::string_view, 2> validityWords{"invalid", "valid"};

constexpr std::array<std::string_view, 7> layerKindWords{"copper", "mask",     "paste",    "silk",
                                                         "drill",  "document", "component"};
constexpr std::array<layer_type_enum, 7> layerKinds{LAYER_TYPE_COPPER,   LAYER_TYPE_MASK,  LAYER_TYPE_PASTE,
                                                    LAYER_TYPE_SILK,     LAYER_TYPE_DRILL, LAYER_TYPE_DOCUMENT,
                                                    LAYER_TYPE_COMPONENT};

/// Takes from a line the things that both files name: places, and the layers, features and parts of a step.
class StepRecordReader : public RecordReader {
public:
    StepRecordReader(const Step& step, const QString& path, std::string_view kind);

    QPoint point();
    int layer();
    int feature(int layer) { return index("feature", mStep.layers[layer]->features.size()); }
    FeatureRef feature();
    int part() { return index("part", mStep.components.size()); }

private:
    const Step& mStep;
    WordNumbers mLayers;
    WordNumbers::const_iterator mLastLayer = mLayers.end();
    int mLayersKnown = 0; ///< the step gains layers while its board is read
};

} // namespace host
