#pragma once

// The two yardsticks share the tree they build: checklist, action, category, layer and features above the results.

#include "bench/synthetic_results.h"

#include <QStandardItemModel>

#include <memory>

/// Where a result row of a stock tree keeps its severity.
constexpr int stockSeverityRole = Qt::UserRole;

/// The tree as a Qt programmer writes it first.
std::unique_ptr<QStandardItemModel> loadStockTree(const SyntheticResults& results);

/// Throws std::runtime_error unless both have the same rows, labels and severities, in the same order.
void requireSameTree(const QAbstractItemModel& expected, const QAbstractItemModel& actual);
