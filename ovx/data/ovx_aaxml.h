#pragma once

// The names used in the area file. Those of the area elements come from AssessmentArea::elementName.

#include <QDomElement>
#include <QList>

namespace aaxml {

inline const QString root = QStringLiteral("aaOVXRoot");
inline const QString assessmentAreas = QStringLiteral("AssessmentAreas");
inline const QString regularAction = QStringLiteral("RegularAction");
inline const QString partialAction = QStringLiteral("PartialAction");
inline const QString excludedCategories = QStringLiteral("ExcludedCategories");
inline const QString weightOverwrite = QStringLiteral("WeightOverwrite");
inline const QString categories = QStringLiteral("Categories");
inline const QString category = QStringLiteral("Category");
inline const QString excludedChecklists = QStringLiteral("ExcludedChecklists");
inline const QString checklist = QStringLiteral("Checklist");

inline const QString name = QStringLiteral("name");
inline const QString weight = QStringLiteral("weight");

/// All descendants with that tag, as they stand in the file. A null node has none.
QList<QDomElement> elementsBelow(const QDomNode& node, const QString& tag);

} // namespace aaxml
