/*
 * Lays out copies of one board in a grid and fills a host step with their geometry, netlists and
 * measured values. fillStep() derives the number of copies from the results wanted, addBoards()
 * appends the copies one after another, and addCategory() does the same for the findings. Since
 * the lists hold equal blocks in copy order, Copy can turn an index on the board into one in the
 * step by adding whole blocks. The last copy's findings are thinned out to meet the exact total.
 */
#include "tools/sample/panel.h"

#include "tools/sample/sample.h"

#include <cmath>

using namespace host;

namespace sample {

namespace {

struct LayerKind {
    const char* name;
    layer_type_enum kind;
    layer_side_enum side;
};

// In the order of LayerIndex, as addBoards() looks entries up by it. The position also becomes the
// layer's index in the step, which feature references and findings use.
constexpr std::array<LayerKind, LayerCount> layerKinds{{
    {"comp_+_top", LAYER_TYPE_COMPONENT, LAYER_SIDE_TOP},
    {"silk_top", LAYER_TYPE_SILK, LAYER_SIDE_TOP},
    {"paste_top", LAYER_TYPE_PASTE, LAYER_SIDE_TOP},
    {"mask_top", LAYER_TYPE_MASK, LAYER_SIDE_TOP},
    {"top", LAYER_TYPE_COPPER, LAYER_SIDE_TOP},
    {"inner1", LAYER_TYPE_COPPER, LAYER_SIDE_NONE},
    {"inner2", LAYER_TYPE_COPPER, LAYER_SIDE_NONE},
    {"bottom", LAYER_TYPE_COPPER, LAYER_SIDE_BOTTOM},
    {"mask_bottom", LAYER_TYPE_MASK, LAYER_SIDE_BOTTOM},
    {"paste_bottom", LAYER_TYPE_PASTE, LAYER_SIDE_BOTTOM},
    {"silk_bottom", LAYER_TYPE_SILK, LAYER_SIDE_BOTTOM},
    {"comp_+_bottom", LAYER_TYPE_COMPONENT, LAYER_SIDE_BOTTOM},
    {"drill", LAYER_TYPE_DRILL, LAYER_SIDE_NONE},
}};

QSize cellSize(const Board& board)
{
    // QPolygon's bounding rectangle counts both end coordinates and so is one unit too large,
    // which the -1 makes up for. A board of 72 by 52 mm gets a cell of 76 by 56, which leaves 4 mm
    // between copies.
    return board.profile.boundingRect().size() + QSize(mm(4) - 1, mm(4) - 1);
}

int countFindings(const Survey& survey)
{
    int count = 0;
    for (const Action& action : survey) {
        for (const Category& category : action.categories)
            count += int(category.findings.size());
    }
    return count;
}

Feature withSymbol(Step& step, const Artwork& artwork)
{
    if (!step.symbols.contains(artwork.padstack))
        step.symbols << artwork.padstack;
    // The copy drops the padstack name and the role, so the name has to be in the symbol list by
    // now. That list serves all layers and only grows here, which keeps earlier symbol numbers
    // valid.
    Feature feature = artwork;
    feature.symbol = int(step.symbols.indexOf(artwork.padstack));
    return feature;
}

/// Turns what belongs to the board into what belongs to one copy of it in the step.
struct Copy {
    const Board& board;
    int number;
    QPoint offset;

    QString name(const QString& original) const
    {
        return number == 0 ? original : original + '_' + QString::number(number + 1);
    }
    // A negative index means none and stays -1 in every copy. With 100 nets on the board, net 7
    // becomes 207 in copy number 2. `perCopy` must be the length of the very list that the index
    // counts in.
    int index(int original, std::size_t perCopy) const { return original < 0 ? -1 : original + number * int(perCopy); }

    FeatureRef operator()(FeatureRef ref) const
    {
        return {ref.layer, index(ref.index, board.layers[ref.layer].size())};
    }

    Feature operator()(Feature feature) const
    {
        feature.from += offset;
        feature.to += offset;
        feature.net = index(feature.net, board.cadNets.size());
        feature.component = index(feature.component, board.components.size());
        return feature;
    }

    Component operator()(Component part) const
    {
        part.refdes = name(part.refdes);
        part.body.translate(offset);
        part.mpnBody.translate(offset);
        return part;
    }

    Net operator()(Net net) const
    {
        net.name = name(net.name);
        for (NetPoint& point : net.points)
            point.feature = (*this)(point.feature);
        for (FeatureRef& ref : net.features)
            ref = (*this)(ref);
        return net;
    }

    MeasuredValue operator()(MeasuredValue value) const
    {
        value.from += offset;
        value.to += offset;
        for (Element& element : value.elements) {
            const bool isFeature = element.kind == Element::Feature;
            element.index =
                index(element.index, isFeature ? board.layers[element.layer].size() : board.components.size());
        }
        return value;
    }
};

template <class T>
void appendCopies(std::vector<T>& list, const std::vector<T>& originals, const std::vector<Copy>& copies)
{
    // All originals of one copy are appended before those of the next, as Copy::index() expects.
    // The list has to start empty, or the indices would be off.
    list.reserve(originals.size() * copies.size());
    for (const Copy& copy : copies)
        std::ranges::transform(originals, std::back_inserter(list), copy);
}

void addBoards(Step& step, const Board& board, const std::vector<Copy>& copies)
{
    for (const Copy& copy : copies)
        step.profile.push_back(board.profile.translated(copy.offset));
    appendCopies(step.components, board.components, copies);
    for (int index = 0; index < LayerCount; ++index) {
        Layer& layer = *step.layers.emplace_back(std::make_unique<Layer>(step.id, layerKinds[index].name));
        layer.kind = layerKinds[index].kind;
        layer.side = layerKinds[index].side;
        std::vector<Feature> features;
        // Symbols are looked up once for the board, and the copies take over the numbers.
        for (const Artwork& artwork : board.layers[index])
            features.push_back(withSymbol(step, artwork));
        appendCopies(layer.features, features, copies);
    }
    step.cadNetlist = std::make_unique<Netlist>(step.id, cadNetlistName);
    step.currentNetlist = std::make_unique<Netlist>(step.id, currentNetlistName);
    appendCopies(step.cadNetlist->nets, board.cadNets, copies);
    appendCopies(step.currentNetlist->nets, board.currentNets, copies);
}

/// Says yes to `wanted` of `offered` questions, evenly spread.
struct Thinning {
    int wanted;
    int offered;
    int credit = 0;

    // Gathers credit and pays for one yes with `offered`. For 3 of 7 the credit runs 3, 6, 9 (yes,
    // 2 left), 5, 8 (yes, 1 left), 4, 7 (yes, 0 left). The count comes out exact if `wanted` is at
    // most `offered` and all the questions are asked.
    bool keepsNext()
    {
        credit += wanted;
        if (credit < offered)
            return false;
        credit -= offered;
        return true;
    }
};

void addCategory(MeasuredAction& action, const Category& category, const std::vector<Copy>& copies, Thinning& lastCopy)
{
    MeasuredCategory measured{category.identifier, category.title, category.quantity, {}};
    for (int layer = 0; layer < LayerCount; ++layer) {
        // With layers as the outer loop, the values of one layer lie side by side over all copies,
        // so a first index and a count describe them.
        const int first = int(action.values.size());
        for (const Copy& copy : copies) {
            for (const Finding& finding : category.findings) {
                // The order of the tests matters: keepsNext() changes its state, so it may be
                // asked just once for each finding, on the finding's own layer and for the last
                // copy. `lastCopy` is shared by all categories, which spreads the choice over the
                // whole survey.
                if (finding.layer != layer || (&copy == &copies.back() && !lastCopy.keepsNext()))
                    continue;
                action.values.push_back(copy(finding.value));
                if (finding.changes) {
                    action.values.back().detail = int(action.details.size());
                    action.details.push_back({*finding.changes, {}});
                }
            }
        }
        if (const int count = int(action.values.size()) - first; count > 0)
            measured.layers.push_back({layer, first, count});
    }
    if (!measured.layers.empty())
        action.categories.push_back(measured);
}

int mostColumns(const Board& board)
{
    // Rounds down, so that the last column still ends within the coordinate range.
    return maxCoordinate / cellSize(board).width();
}

} // namespace

int mostResults(const Board& board, const Survey& survey)
{
    return mostColumns(board) * (maxCoordinate / cellSize(board).height()) * countFindings(survey);
}

void fillStep(Step& step, const Board& board, const Survey& survey, int results)
{
    const int perCopy = countFindings(survey);
    if (results == oneBoard)
        results = perCopy;
    // Rounds up, so the survey must have at least one finding to divide by. With 100 findings, 250
    // results need 3 copies in 2 columns; the third starts the second row and keeps 250 - 200 = 50
    // values. A request for 0 still gives one board, without values.
    const int count = std::max((results + perCopy - 1) / perCopy, 1);
    const int columns = std::min(int(std::ceil(std::sqrt(count))), mostColumns(board));
    const QSize cell = cellSize(board);
    std::vector<Copy> copies;
    for (int number = 0; number < count; ++number)
        copies.push_back({board, number, {number % columns * cell.width(), number / columns * cell.height()}});
    addBoards(step, board, copies);

    Thinning lastCopy{results - (count - 1) * perCopy, perCopy};
    for (const Action& action : survey) {
        const auto measured = std::make_shared<MeasuredAction>();
        measured->name = action.name;
        for (const Category& category : action.categories)
            addCategory(*measured, category, copies, lastCopy);
        step.measured.insert(action.name, measured);
    }
}

void addReference(Step& step, const Board& earlier)
{
    step.reference = std::make_unique<ReferenceData>(step.id);
    for (int index = 0; index < LayerCount; ++index) {
        if (earlier.layers[index].empty())
            continue;
        // Relies on the step's layers being in the order of LayerIndex, as fillStep() leaves them.
        Layer& reference = addReferenceLayer(step, *step.layers[index]);
        for (const Artwork& artwork : earlier.layers[index]) {
            Feature& feature = reference.features.emplace_back(withSymbol(step, artwork));
            // These numbers would count in the earlier board's lists, and the step holds the nets
            // and components of the later one.
            feature.net = feature.component = -1;
        }
    }
}

} // namespace sample
