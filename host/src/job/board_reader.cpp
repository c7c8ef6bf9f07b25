/*
 * Reads a step's board file line by line into the Step, choosing a method by the first word of
 * each line. What a line means depends on those before it: mLayer and mNetlist point to what takes
 * the features and nets that follow, and the first netlist ends the layers. Marks for each feature
 * and netlist gather in mUses; at the end bindNets() compares them and gives the features their
 * CAD nets. Code after a refuse() relies on it not returning.
 */
#include "host/src/job/step_files.h"

#include <QSet>

#include <algorithm>

namespace host {

namespace {

class BoardReader {
public:
    explicit BoardReader(Step& step)
        : mStep(step)
        , mIn(step, step.folder + boardFile, boardKind)
    {
    }

    void read();

private:
    /// What the netlists have said of one feature: for each of them, the net that holds it and whether as a point.
    struct Use {
        // Index 0 is the CAD netlist, 1 the current one; -1 means that no net holds the feature.
        std::array<int, 2> net{-1, -1};
        std::array<bool, 2> point{};
    };

    void readProfile();
    void readPart();
    QRect readOutline();
    void readLayer();
    void readReference();
    void readFeature(Feature::Shape shape);
    int readSymbol();
    QString readSharedText(const char* what);

    void readNetlist();
    void readNet();
    void readNetPoint();
    void readNetFeatures();
    Use& addToNet(FeatureRef ref);
    void bindNets();
    QString describe(FeatureRef ref) const;

    Step& mStep;
    StepRecordReader mIn;
    Layer* mLayer = nullptr;     ///< takes the features that follow
    Netlist* mNetlist = nullptr; ///< takes the nets that follow
    int mNetlistIndex = 0;
    QSet<QString> mNetNames;
    QSet<QString> mTexts;
    WordNumbers mSymbols;
    std::vector<std::vector<Use>> mUses; ///< by layer and feature
};

void BoardReader::read()
{
    while (mIn.next()) {
        const std::string_view keyword = mIn.keyword();
        const auto shape = std::ranges::find(shapeWords, keyword);
        const bool inNet = mNetlist && !mNetlist->nets.empty();
        // The shape words stand in the order of Feature::Shape, so the position found is the
        // value. After a netlist line mLayer is null, and no more features are taken.
        if (shape != shapeWords.end() && mLayer)
            readFeature(Feature::Shape(shape - shapeWords.begin()));
        else if (keyword == "point" && inNet)
            readNetPoint();
        else if (keyword == "features" && inNet)
            readNetFeatures();
        else if (keyword == "net" && mNetlist)
            readNet();
        else if (keyword == "part")
            readPart();
        else if (keyword == "profile")
            readProfile();
        else if (keyword == "layer" && !mNetlist)
            readLayer();
        else if (keyword == "reference" && mLayer)
            readReference();
        else if (keyword == "netlist")
            readNetlist();
        else if (keyword == "reference-data" && !mStep.reference) {
            mStep.reference = std::make_unique<ReferenceData>(mStep.id);
            mStep.reference->valid = mIn.choice("the state", validityWords);
        } else
            mIn.refuseKeyword();
    }
    if (mStep.profile.empty())
        mIn.refuse("the board has no profile");
    bindNets();
}

void BoardReader::readProfile()
{
    QPolygon& outline = mStep.profile.emplace_back();
    while (mIn.hasWord())
        outline << mIn.point();
    if (outline.size() < 3)
        mIn.refuse("a profile needs at least three corners");
}

void BoardReader::readPart()
{
    Component& part = mStep.components.emplace_back();
    part.refdes = mIn.text("the reference designator");
    part.package = readSharedText("the package");
    part.partNumber = readSharedText("the part number");
    part.mpn = readSharedText("the manufacturer's part number");
    part.type = readSharedText("the type");
    part.side = layer_side_enum(mIn.choice("the side", sideWords));
    if (part.side == LAYER_SIDE_NONE)
        mIn.refuse("a part must be on the top or the bottom");
    part.body = readOutline();
    if (mIn.hasWord())
        part.mpnBody = readOutline();
}

QRect BoardReader::readOutline()
{
    const QPoint corner = mIn.point();
    // span() takes two opposite corners in either order and includes both: (0,0) and (99,49) give
    // a width of 100.
    return QRect::span(corner, mIn.point());
}

QString BoardReader::readSharedText(const char* what)
{
    // insert() returns the element already in the set when there is one, so parts and nets with
    // equal texts share one string buffer.
    return *mTexts.insert(mIn.text(what));
}

void BoardReader::readLayer()
{
    const QString name = mIn.plainName("the layer's name");
    if (std::ranges::any_of(mStep.layers, [&](const auto& layer) { return layer->name == name; }))
        mIn.refuse(QString("there is a layer \"%1\" already").arg(name));
    // The size is the index that the new layer will get, so the largest value of Element::layer is
    // still allowed.
    if (std::ssize(mStep.layers) > std::numeric_limits<decltype(Element::layer)>::max())
        mIn.refuse("there are too many layers");
    // The layer lives on the heap, so mLayer stays valid when the vector grows.
    mLayer = mStep.layers.emplace_back(std::make_unique<Layer>(mStep.id, name)).get();
    mLayer->kind = layerKinds[mIn.choice("the kind", layerKindWords)];
    mLayer->side = layer_side_enum(mIn.choice("the side", sideWords));
}

void BoardReader::readReference()
{
    // Taken from the step and not from mLayer, which points to the reference layer after a first
    // "reference" line; so a second one is noticed.
    Layer& layer = *mStep.layers.back();
    if (!mStep.reference)
        mIn.refuse("a reference layer needs a line \"reference-data\" before it");
    if (layer.reference)
        mIn.refuse("the layer has a reference already");
    mLayer = &addReferenceLayer(mStep, layer);
}

void BoardReader::readFeature(Feature::Shape shape)
{
    if (mLayer->kind == LAYER_TYPE_COMPONENT)
        mIn.refuse("a component layer has no features");
    Feature feature;
    feature.shape = shape;
    feature.from = mIn.point();
    feature.to = shape == Feature::Line ? mIn.point() : feature.from;
    feature.width = mIn.number("the width", 0, maxFeatureSize);
    feature.height = shape == Feature::Rectangle ? mIn.number("the height", 0, maxFeatureSize) : feature.width;
    feature.symbol = readSymbol();
    if (mIn.hasWord())
        feature.component = mIn.part();
    mLayer->features.push_back(feature);
}

// Numbers the padstacks in order of first use, so that the number in mSymbols is also the index in
// Step::symbols: the names a, b, a give 0, 1, 0.
int BoardReader::readSymbol()
{
    const std::string_view name = mIn.word("the padstack");
    if (const auto found = mSymbols.find(name); found != mSymbols.end())
        return found->second;
    mStep.symbols << wordText(name);
    return mSymbols.emplace(name, int(mSymbols.size())).first->second;
}

void BoardReader::readNetlist()
{
    mNetlistIndex = mIn.choice("the netlist", netlistWords);
    std::unique_ptr<Netlist>& netlist = mNetlistIndex == 0 ? mStep.cadNetlist : mStep.currentNetlist;
    if (netlist)
        mIn.refuse("the board has this netlist already");
    netlist = std::make_unique<Netlist>(mStep.id, mNetlistIndex == 0 ? cadNetlistName : currentNetlistName);
    mNetlist = netlist.get();
    mNetNames.clear();
    // No feature may be added from here on, as the sizes taken for mUses below must stay right.
    mLayer = nullptr;
    // The first netlist makes a Use for each feature; the second finds them all there and adds
    // nothing, so the marks of the first survive for bindNets().
    while (mUses.size() < mStep.layers.size())
        mUses.emplace_back(mStep.layers[mUses.size()]->features.size());
}

void BoardReader::readNet()
{
    const QString name = readSharedText("the net's name");
    if (mNetNames.contains(name))
        mIn.refuse(QString("there is a net \"%1\" already").arg(name));
    mNetNames.insert(name);
    mNetlist->nets.emplace_back().name = name;
}

void BoardReader::readNetPoint()
{
    const FeatureRef ref = mIn.feature();
    // addToNet() also puts the feature into the net, so a point needs no "features" line, and one
    // named in both ways is still listed once.
    if (std::exchange(addToNet(ref).point[mNetlistIndex], true))
        mIn.refuse(describe(ref) + " is a point already");
    mNetlist->nets.back().points.push_back({ref, NetPoint::Side(mIn.choice("the side", pointSideWords))});
}

void BoardReader::readNetFeatures()
{
    const int layer = mIn.layer();
    while (mIn.hasWord())
        addToNet({layer, mIn.feature(layer)});
}

// Puts the feature into the last net of the netlist being read, which must have one. Naming it
// again in the same net changes nothing, and a second net of this netlist is refused. The other
// netlist has its own slot.
BoardReader::Use& BoardReader::addToNet(FeatureRef ref)
{
    Use& use = mUses[ref.layer][ref.index];
    int& net = use.net[mNetlistIndex];
    const int lastNet = int(mNetlist->nets.size()) - 1;
    if (net < 0) {
        net = lastNet;
        mNetlist->nets.back().features.push_back(ref);
    } else if (net != lastNet) {
        mIn.refuse(QString("%1 belongs to the net \"%2\" already").arg(describe(ref), mNetlist->nets[net].name));
    }
    return use;
}

void BoardReader::bindNets()
{
    // With a single netlist the other's point marks are all false, and every point would be
    // refused.
    const bool hasBoth = mStep.cadNetlist && mStep.currentNetlist;
    for (int layer = 0; layer < std::ssize(mUses); ++layer) {
        for (int index = 0; index < std::ssize(mUses[layer]); ++index) {
            const Use& use = mUses[layer][index];
            if (hasBoth && use.point[0] != use.point[1])
                mIn.refuse(describe({layer, index}) + " is a point of only one of the two netlists");
            // Without a CAD netlist this stays -1, even if the current netlist holds the feature.
            // Reference layers are not in mUses, so their features keep -1.
            mStep.layers[layer]->features[index].net = use.net[0];
        }
    }
}

QString BoardReader::describe(FeatureRef ref) const
{
    return QString("feature %1 of layer \"%2\"").arg(QString::number(ref.index), mStep.layers[ref.layer]->name);
}

} // namespace

void readBoard(Step& step)
{
    BoardReader(step).read();
}

} // namespace host
