/*
 * Writes a step as the lines that readBoard() takes back, in an order the reader depends on: the
 * reference state before any reference layer, and all layers before the netlists that point into
 * them. Layers and padstacks are named in these lines, but features and components are given by
 * index, so their order must be kept.
 */
#include "host/src/job/step_files.h"

#include <algorithm>

namespace host {

namespace {

void writePart(RecordWriter& out, const Component& part)
{
    out.line("part", part.refdes, part.package, part.partNumber, part.mpn, part.type, sideWords[part.side],
             part.body.topLeft(), part.body.bottomRight());
    // Left out when null; the reader then leaves mpnBody null too.
    if (!part.mpnBody.isNull())
        out.add(part.mpnBody.topLeft(), part.mpnBody.bottomRight());
}

void writeFeatures(RecordWriter& out, const Step& step, const Layer& layer)
{
    for (const Feature& feature : layer.features) {
        out.line(shapeWords[feature.shape], feature.from);
        if (feature.shape == Feature::Line)
            out.add(feature.to);
        out.add(feature.width);
        if (feature.shape == Feature::Rectangle)
            out.add(feature.height);
        out.add(step.symbols[feature.symbol]);
        if (feature.component >= 0)
            out.add(feature.component);
    }
}

void writeLayer(RecordWriter& out, const Step& step, const Layer& layer)
{
    // The kind must be one of layerKinds, as the position found there picks the word.
    const auto kind = std::ranges::find(layerKinds, layer.kind) - layerKinds.begin();
    out.line("layer", layer.name, layerKindWords[kind], sideWords[layer.side]);
    writeFeatures(out, step, layer);
    if (layer.reference) {
        out.line("reference");
        writeFeatures(out, step, *layer.reference);
    }
}

void writeNetlist(RecordWriter& out, const Step& step, std::string_view which, const Netlist* netlist)
{
    if (!netlist)
        return;
    out.line("netlist", which);
    for (const Net& net : netlist->nets) {
        out.line("net", net.name);
        int layer = -1;
        for (const FeatureRef ref : net.features) {
            // Starts a line whenever the layer changes: the refs (0,4), (0,7), (2,1) give one line
            // for layer 0 with 4 and 7, and one for layer 2 with 1.
            if (std::exchange(layer, ref.layer) != ref.layer)
                out.line("features", step.layers[layer]->name);
            out.add(ref.index);
        }
        // The points come after the features, so that reading back keeps the order of
        // net.features.
        for (const NetPoint& point : net.points)
            out.line("point", step.layers[point.feature.layer]->name, point.feature.index, pointSideWords[point.side]);
    }
}

} // namespace

int writeBoard(const Step& step)
{
    RecordWriter out(boardKind);
    if (step.reference)
        out.line("reference-data", validityWords[step.reference->valid]);
    for (const QPolygon& outline : step.profile) {
        out.line("profile");
        for (const QPoint corner : outline)
            out.add(corner);
    }
    for (const Component& part : step.components)
        writePart(out, part);
    for (const auto& layer : step.layers)
        writeLayer(out, step, *layer);
    writeNetlist(out, step, netlistWords[0], step.cadNetlist.get());
    writeNetlist(out, step, netlistWords[1], step.currentNetlist.get());
    return out.save(step.folder + boardFile);
}

} // namespace host
