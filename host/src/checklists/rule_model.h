#pragma once

// A rule model as read from its text (docs/erf-format.md).

#include "host/src/checklists/checklist.h"

#include <optional>

namespace host {

/// Parameter values by name, written as in a model: lengths with their unit.
using ParameterValues = QMap<QString, QString>;

/// "4mil" or "100um" in internal units.
std::optional<int> parseLength(const QString& text);
/// As the user reads it.
QString unitName(qor_units_enum units);

struct RuleParameter {
    enum Type { Set, Integer, Real, Length, Text, Choice, Suggestion, Layers };

    QString name;
    QString label;
    Type type = Text;
    QString value;
    QStringList choices;
    double minimum = 0; ///< of a length: in internal units
    double maximum = 0;

    bool accepts(const QString& candidate) const;
    /// A value as the user sees it, and back: a length is a bare number in the display units.
    QString displayed(const QString& stored, qor_units_enum units) const;
    QString stored(const QString& typed, qor_units_enum units) const;
};

struct RuleVariable {
    QString name;
    QString value;
};

struct RuleRange {
    QString category;
    std::optional<erf_range_type_enum> type; ///< none when the category is switched off
    QStringList thresholds;                  ///< lengths, or names of parameters and variables
    QString name;
    QString area;
    QString class1;
    QString class2;
    QString sides;
};

struct RuleModel {
    QList<RuleParameter> parameters;
    QList<RuleVariable> variables;
    QList<RuleRange> ranges;

    /// These three answer null for a name that the model lacks.
    const RuleParameter* parameter(const QString& name) const;
    const RuleVariable* variable(const QString& name) const;
    const RuleRange* range(const QString& category) const;

    /// Fails unless the model has the parameter and the value fits it.
    int check(const QString& name, const QString& value) const;
    /// Those of the values that would pass the check.
    ParameterValues accepted(const ParameterValues& values) const;
    /// A range that is not switched off, with the given accepted values in place of the model's own.
    Grading grading(const RuleRange& range, const ParameterValues& values) const;
};

int parseRuleModel(const QByteArray& text, const QString& source, RuleModel* model);
/// The text of a model file, unpacked if it is gzipped.
int readRuleModelText(const QString& path, QByteArray* text);

} // namespace host
