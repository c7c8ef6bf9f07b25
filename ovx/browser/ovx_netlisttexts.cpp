/*
 * Reads the layers and feature numbers at fault out of a compare result's text. featuresNamedIn
 * picks the parser by the text's opening words; both parsers answer layers first and numbers after
 * them, and it sorts these tokens by their count.
 */
#include "ovx/browser/ovx_netlisttexts.h"

#include "ovx/bridge/ovx_check.h"

#include <QStringDecoder>

namespace ovx {
namespace {

/// Cuts a name to the length that the host allows.
QString layerName(const QString& token, const QByteArray& which)
{
    constexpr int longestName = 64;
    const QByteArray bytes = token.toUtf8();
    // The limit counts UTF-8 bytes, not characters. A longer name is logged and cut, not refused:
    // 70 ASCII letters become the first 64.
    if (bytes.size() > longestName) {
        const QByteArray condition = "((ba.data())?(int)strlen(ba.data()):0) <= (sizeof(" + which + ")-1)";
        logFailedCheck(condition.constData(), __FILE__, __LINE__);
    }
    // QString::fromUtf8 would drop a byte-order mark in front, which is the first character of such a name.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes.left(longestName));
}

} // namespace

QStringList parseShortedFeatures(const QString& text)
{
    constexpr int leadingWords = 4;
    const QString line = text.section('\n', 1, 1);
    const auto opens = [simplified = line.simplified()](const char* opening) { return simplified.startsWith(opening); };
    if (!opens("Shorted Features in Layer ") && !opens("Shorted Features in Layers ")
        && !opens("Shorted Drills in Layer "))
        return {};

    QStringList tokens = line.split(' ').mid(leadingWords);
    // Each token has its own ending to cut off. "top: 12, 34." splits into "top:", "12," and
    // "34.", which become top, 12 and 34. A line whose token count differs from its separators is
    // refused below.
    QStringList separators = {":", ",", "."};
    if (tokens.value(0).endsWith("(f)and"))
        separators = {"(f)and", "(d):", "(f),", "(d)."};
    else if (tokens.size() == 2)
        separators = {":", "(f)."};
    if (tokens.size() != separators.size())
        return {};

    for (int i = 0; i < tokens.size(); ++i)
        tokens[i] = tokens[i].section(separators[i], 0, 0);
    return tokens;
}

QStringList parseBrokenFeature(const QString& text)
{
    const QStringList words = text.simplified().split(' ');
    if (words.size() < 8 || words.size() > 12 || words[0] != "Broken" || words[1] != "Net" || words[3] != "in"
        || words[4] != "Layer")
        return {};

    QString index;
    // The search starts behind the layer at word 5, so a layer called "Feature" is not taken for
    // the keyword. A missing number gives an empty string.
    if (const qsizetype feature = words.indexOf("Feature", 6); feature >= 0)
        index = words.value(words.value(feature + 1) == "divided" ? feature + 2 : feature + 1);
    if (index.endsWith('.'))
        index.remove('.');
    return index.isEmpty() ? QStringList{words[5]} : QStringList{words[5], index};
}

NamedFeatures featuresNamedIn(const QString& text)
{
    QStringList tokens;
    if (text.startsWith("Shorted Nets: "))
        tokens = parseShortedFeatures(text);
    else if (text.startsWith("Broken Net "))
        tokens = parseBrokenFeature(text);
    if (tokens.size() < 2)
        return {};

    NamedFeatures features;
    features.layer1 = layerName(tokens.takeFirst(), "layer1");
    // Three tokens left after the first layer mean a second layer and two numbers; two mean two
    // numbers on one layer. If a number fails to parse, the whole result is dropped.
    if (tokens.size() == 3)
        features.layer2 = layerName(tokens.takeFirst(), "layer2");
    bool isNumber = false;
    features.index1 = tokens[0].toInt(&isNumber);
    if (isNumber && tokens.size() == 2)
        features.index2 = tokens[1].toInt(&isNumber);
    return isNumber ? features : NamedFeatures();
}

} // namespace ovx
