#pragma once

// What an editor shows of nets.

#include "host/src/job/board.h"

#include <map>

namespace host {

/// One set of highlights.
struct NetHighlight {
    std::vector<Feature> shapes;
    std::vector<Feature> points;
    std::array<int, 2> margins{}; ///< in pixels, by edt_highlight_enum
};

/// A scratch layer that goes with a board layer. It is no part of the job.
struct NetLayer : Layer {
    NetLayer(const Layer& boardLayer, int boardIndex)
        : Layer(boardLayer.parent, boardLayer.name + "+net")
        , boardIndex(boardIndex)
    {
    }

    void clear()
    {
        features.clear();
        surface.clear();
    }

    const int boardIndex;
    QList<QPolygon> surface; ///< lies under the features
    bool displayed = false;
};

struct NetDisplay {
    std::array<NetHighlight, EDT_HIGHLIGHT_PLANES.size()> highlights;
    std::map<int, NetLayer> layers; ///< by the index of their board layer; made on first use

    bool isShown() const;
};

class Editor;

/// The board layers whose net layer is displayed, with their colours.
QList<lyr_disp_info_struc> netLayerRecords(const Editor& editor);

} // namespace host
