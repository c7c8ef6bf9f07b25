/*
 * Parses the text of a rule model into parameters, variables and ranges, and answers questions
 * about values for them. Statements are added one at a time and checked against the model so far,
 * so a range can name as threshold only what was stated before it. Callers test their values with
 * check or accepted, and grading then turns a range's thresholds into numbers, relying on the
 * checks made while parsing.
 */
#include "host/src/checklists/rule_model.h"

#include "host/src/checklists/statements.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace host {

namespace {

// The pointer leads into the list itself and is good only until that list changes or goes away.
template <class T>
const T* named(const QList<T>& list, const QString& name, QString T::*member)
{
    const auto found = std::ranges::find(list, name, member);
    return found == list.end() ? nullptr : &*found;
}

std::optional<double> parseNumber(RuleParameter::Type type, const QString& text)
{
    if (type == RuleParameter::Length)
        return parseLength(text);
    bool ok = false;
    const double number = type == RuleParameter::Integer ? text.toInt(&ok) : text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// A word is tried as a parameter, then as a variable, then as a length. A given value replaces a
// parameter's own: with "gap" at "4mil" and a given "5mil" the threshold is 5 mil. Variables have
// no such override, and a parameter of another type gives none.
std::optional<int> thresholdValue(const RuleModel& model, const QString& word, const ParameterValues& values)
{
    if (const RuleParameter* parameter = model.parameter(word))
        return parameter->type == RuleParameter::Length ? parseLength(values.value(word, parameter->value))
                                                        : std::nullopt;
    const RuleVariable* variable = model.variable(word);
    return parseLength(variable ? variable->value : word);
}

double takeLimit(Statement& statement, RuleParameter::Type type, const QString& option, double fallback)
{
    if (!statement.options.contains(option))
        return fallback;
    // The limit is read like a value of the same type, so "min=4mil" of a length is kept in
    // internal units.
    if (const auto limit = parseNumber(type, statement.options.take(option)))
        return *limit;
    throw BadStatement{QString("\"%1\" does not fit the parameter's type").arg(option)};
}

RuleParameter parseParameter(Statement& statement)
{
    // The position in this list is cast to RuleParameter::Type, so both must keep the same order:
    // "length" is at 3, as is Length.
    const QStringList typeNames{"set", "integer", "real", "length", "text", "choice", "suggestion", "layers"};
    const qsizetype typeIndex = typeNames.indexOf(statement.words[2]);
    if (typeIndex < 0)
        throw BadStatement{QString("unknown type \"%1\"").arg(statement.words[2])};

    RuleParameter parameter;
    parameter.name = statement.words[1];
    parameter.type = RuleParameter::Type(typeIndex);
    // An empty label that is given stays empty. The name steps in only when the option is absent.
    parameter.label = statement.options.contains("label") ? statement.options.take("label") : parameter.name;
    parameter.value = statement.options.take("value");
    switch (parameter.type) {
    case RuleParameter::Integer:
    case RuleParameter::Real:
    case RuleParameter::Length:
        // These fallbacks hold for real numbers too: without a "max" of its own, a parameter
        // refuses 3e9.
        parameter.minimum = takeLimit(statement, parameter.type, "min", -INT_MAX);
        parameter.maximum = takeLimit(statement, parameter.type, "max", INT_MAX);
        break;
    case RuleParameter::Set:
    case RuleParameter::Choice:
    case RuleParameter::Suggestion:
        parameter.choices = listItems(statement.options.take("choices"));
        break;
    case RuleParameter::Text:
    case RuleParameter::Layers:
        break;
    }
    // This has to follow the switch, since accepts reads the limits and choices set there. A
    // number without a value is refused, because empty text is no number.
    if (!parameter.accepts(parameter.value))
        throw BadStatement{QString("the value \"%1\" does not fit the parameter").arg(parameter.value)};
    return parameter;
}

void checkThresholds(const RuleModel& model, const RuleRange& range)
{
    // A category that is switched off has no type. It counts as not graded and may have no
    // thresholds, like one of a single colour.
    const bool graded = range.type && *range.type < ERF_RANGE_ALL_RED;
    if (graded ? range.thresholds.isEmpty() || range.thresholds.size() > 3 : !range.thresholds.isEmpty())
        throw BadStatement{"ascending and descending ranges take one to three thresholds, the others none"};

    std::optional<int> previous;
    for (const QString& word : range.thresholds) {
        // No values are given, so the order is tested with the model's own.
        const auto value = thresholdValue(model, word, {});
        if (!value)
            throw BadStatement{
                QString("the threshold \"%1\" is no length in mil, um or mm, nor a length's name").arg(word)};
        // Equal neighbours pass in both directions. Ascending takes 4mil 6mil 6mil but not 6mil
        // 4mil.
        if (previous && (range.type == ERF_RANGE_ASCENDING ? *value < *previous : *value > *previous))
            throw BadStatement{QString("the threshold \"%1\" is out of order").arg(word)};
        previous = value;
    }
}

RuleRange parseRange(Statement& statement)
{
    // The position is cast to erf_range_type_enum, so the order must match it. The word "off" is
    // kept out of the list and leaves the type empty.
    const QStringList typeNames{"ascending", "descending", "red", "yellow", "green", "blue"};
    RuleRange range;
    range.category = statement.words[1];
    if (const qsizetype typeIndex = typeNames.indexOf(statement.words[2]); typeIndex >= 0)
        range.type = erf_range_type_enum(typeIndex);
    else if (statement.words[2] != "off")
        throw BadStatement{QString("unknown grading \"%1\"").arg(statement.words[2])};
    range.thresholds = statement.words.mid(3);
    range.name = statement.options.take("name");
    range.area = statement.options.take("area");
    range.class1 = statement.options.take("class1");
    range.class2 = statement.options.take("class2");
    range.sides = statement.options.take("sides");
    return range;
}

void addStatement(RuleModel& model, Statement& statement)
{
    const QString name = statement.words.value(1);
    const bool isRange = statement.words[0] == "range" && statement.words.size() >= 3;
    // Parameters and variables share one set of names, because a threshold may mean either.
    // Categories are a set of their own, so a range may be called like a parameter.
    if (isRange ? model.range(name) != nullptr : model.parameter(name) || model.variable(name))
        throw BadStatement{QString("\"%1\" is given twice").arg(name)};

    if (isRange) {
        model.ranges << parseRange(statement);
        // The range is already in the model when this throws, so after a failure the model is
        // filled in part.
        checkThresholds(model, model.ranges.last());
    } else if (statement.is("parameter", 3)) {
        model.parameters << parseParameter(statement);
    } else if (statement.is("variable", 3)) {
        model.variables << RuleVariable{name, statement.words[2]};
    } else {
        throw BadStatement{"expected \"parameter NAME TYPE\", \"variable NAME VALUE\" or \"range CATEGORY GRADING\""};
    }
}

} // namespace

std::optional<int> parseLength(const QString& text)
{
    // A unit is required, and a bare number gives none. "0.1mm" and "100um" both come to 100
    // microns.
    constexpr std::pair<const char*, double> units[] = {
        {"mil", QOR_PIXELS_PER_MIL}, {"um", QOR_PIXELS_PER_MICRON}, {"mm", 1000.0 * QOR_PIXELS_PER_MICRON}};
    for (const auto& [unit, scale] : units) {
        if (!text.endsWith(unit))
            continue;
        bool ok = false;
        const double length = text.chopped(qstrlen(unit)).toDouble(&ok) * scale;
        // The test comes before the rounding because a double beyond the range of int cannot be
        // converted. Infinity and NaN fail it too.
        if (ok && std::abs(length) < INT_MAX)
            return qRound(length);
    }
    return std::nullopt;
}

QString unitName(qor_units_enum units)
{
    // For display only: parseLength knows "um" but not "µm".
    return units == QOR_UNITS_MIL ? "mil" : "µm";
}

bool RuleParameter::accepts(const QString& candidate) const
{
    switch (type) {
    case Integer:
    case Real:
    case Length: {
        const auto number = parseNumber(type, candidate);
        // Both limits are themselves allowed.
        return number && *number >= minimum && *number <= maximum;
    }
    case Set:
        return std::ranges::all_of(listItems(candidate), [&](const QString& item) { return choices.contains(item); });
    case Choice:
        return choices.contains(candidate);
    // A suggestion's choices are hints, so other text is accepted, as it is for text and layers.
    default:
        return true;
    }
}

QString RuleParameter::displayed(const QString& stored, qor_units_enum units) const
{
    // A stored length that cannot be parsed is shown as zero.
    return type == Length ? dml__data_qor_pixels2str(parseLength(stored).value_or(0), units) : stored;
}

QString RuleParameter::stored(const QString& typed, qor_units_enum units) const
{
    if (type != Real && type != Length)
        return typed;
    // Numbers are written with a point in every locale.
    const QString number = typed.trimmed();
    // "4" becomes "4mil" or "4um", depending on the display units. Text that is no number gets
    // through here and is refused by accepts.
    return type == Real ? number : number + (units == QOR_UNITS_MIL ? "mil" : "um");
}

const RuleParameter* RuleModel::parameter(const QString& name) const
{
    return named(parameters, name, &RuleParameter::name);
}

const RuleVariable* RuleModel::variable(const QString& name) const
{
    return named(variables, name, &RuleVariable::name);
}

const RuleRange* RuleModel::range(const QString& category) const
{
    return named(ranges, category, &RuleRange::category);
}

int RuleModel::check(const QString& name, const QString& value) const
{
    const RuleParameter* found = parameter(name);
    if (!found)
        return fail(QOR_ERR_NOT_FOUND, QString("The rule model has no parameter \"%1\".").arg(name));
    if (!found->accepts(value))
        return fail(QOR_ERR_ARGUMENT, QString("\"%1\" is no valid value for \"%2\".").arg(value, found->label));
    return 0;
}

ParameterValues RuleModel::accepted(const ParameterValues& values) const
{
    ParameterValues kept;
    for (const RuleParameter& parameter : parameters) {
        // Values for unknown parameters and values that do not fit are dropped without a failure,
        // unlike in check.
        if (values.contains(parameter.name) && parameter.accepts(values[parameter.name]))
            kept[parameter.name] = values[parameter.name];
    }
    return kept;
}

Grading RuleModel::grading(const RuleRange& range, const ParameterValues& values) const
{
    Grading grading{range.type.value(), {}};
    for (const QString& word : range.thresholds)
        grading.thresholds << thresholdValue(*this, word, values).value();
    return grading;
}

int parseRuleModel(const QByteArray& text, const QString& source, RuleModel* model)
{
    *model = {};
    HOST_TRY(forEachStatement(text, source, [&](Statement& statement) { addStatement(*model, statement); }));
    // A text without a single statement would otherwise pass as a model that grades nothing.
    if (model->parameters.isEmpty() && model->variables.isEmpty() && model->ranges.isEmpty())
        return fail(QOR_ERR_FORMAT, source + ": the rule model is empty");
    return 0;
}

int readRuleModelText(const QString& path, QByteArray* text)
{
    QByteArray content;
    HOST_TRY(readFile(path, &content));
    *text = content;
    bool compressed = false;
    qint64 plainLength = 0;
    // The text is already set to the plain content, and unpacking replaces it. The second call
    // runs only for packed content and needs the length that the first one found.
    if (qor__compress_test_buffer(content, &compressed, &plainLength)
        || (compressed && qor__compress_gunzip_buffer(content, plainLength, text)))
        return fail(QOR_ERR_COMPRESSION, path + ": the packed rule model is damaged");
    return 0;
}

} // namespace host
