#pragma once

#include "host/src/editor/spatial_index.h"
#include "host/src/job/job.h"

#include <optional>

namespace host {

/// What the components of a component layer look like.
struct ComponentLook {
    enum Label { NoLabel, Refdes, Package, PartNumber };

    Label label = Refdes;
    bool filled = true;
    bool mpnPackage = false; ///< the manufacturer's outline in place of the library's, where it is known

    bool operator==(const ComponentLook&) const = default;
};

/// The layers of a step as its editor shows them: the step's own under their indexes, then the reference layers.
/// A FeatureRef into a component layer names a component of the step, so that all things are found and drawn alike.
class EditorLayers {
public:
    explicit EditorLayers(const Step& step);

    const Layer& operator[](int layer) const { return *mLayers[layer].layer; }
    QColor colour(int layer) const { return mLayers[layer].colour; }
    bool showsComponents(int layer) const { return (*this)[layer].kind == LAYER_TYPE_COMPONENT; }
    bool isReference(int layer) const { return layer >= std::ssize(mStep.layers); }

    // These answer -1 when there is no such layer.
    int withId(DID id) const;
    int referenceOf(int layer) const;
    int componentsOf(layer_side_enum side) const;
    DID idOf(int layer) const { return layer < 0 ? -1 : (*this)[layer].id; }

    bool isDisplayed(int layer) const { return mLayers[layer].displayed; }
    void setDisplayed(int layer, bool displayed);
    /// From top to bottom.
    QList<int> displayed() const;
    /// The displayed layers, the one that is drawn last at the end.
    QList<int> drawingOrder() const;
    QList<lyr_disp_info_struc> displayRecords() const;

    /// The feature, or a component's outline as a rectangle.
    Feature shape(FeatureRef ref) const;
    /// Built on first use.
    const SpatialIndex& index(int layer) const;

    int work = -1; ///< drawn over the other artwork, and picked first
    int snap = -1; ///< -1: snap to all displayed layers
    ComponentLook componentLook;

private:
    struct Entry {
        const Layer* layer;
        QColor colour;
        bool displayed = false;
        mutable std::optional<SpatialIndex> index = {};
    };

    const Step& mStep;
    std::vector<Entry> mLayers;
};

} // namespace host
