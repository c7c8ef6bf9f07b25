#pragma once

// The values measured on one copy of the board.

#include "host/src/job/measured.h"
#include "tools/sample/board.h"

#include <optional>
#include <span>

namespace sample {

/// A feature, a component's body or an edge of the board.
struct Item {
    host::Feature shape;
    int layer = -1;
    host::Element element;
};
using Items = std::vector<Item>;

struct Finding {
    int layer = -1;
    host::MeasuredValue value;
    std::optional<meas_changes_struc> changes;
};
using Findings = std::vector<Finding>;

struct Category {
    QString identifier;
    QString title;
    QString quantity;
    Findings findings;
};

struct Action {
    QString name;
    std::vector<Category> categories;
};
using Survey = std::vector<Action>;

/// The features of those layers that have one of the roles.
Items features(const Board& board, std::span<const int> layers, int roles);
Items bodies(const Board& board);
/// A value on the layer of its first item.
Finding finding(const Stretch& measured, const Item& first, const Item& second = {});

Survey survey(const Board& board);
/// The survey of a later revision, which tells old values from new, has those that are solved, and lists the changes.
Survey compare(const Board& earlier, const Survey& earlierSurvey, const Board& later);

} // namespace sample
