/*
 * Matches a text against a pattern from left to right, one character or set at a time, and goes
 * back to the last star when the rest does not fit. Only when that fails are the two compared
 * literally.
 */
#include "ovx/bridge/ovx_wildcard.h"

namespace ovx {

namespace {

bool inSet(QStringView set, QChar c)
{
    const bool negated = set.size() > 1 && set.front() == u'^';
    bool found = false;
    for (qsizetype i = negated ? 1 : 0; i < set.size() && !found; ++i) {
        const QChar low = set[i];
        // In "a-c" low is "a" and i moves on to "c"; a hyphen at the end of the set has nothing
        // behind it and stands for itself.
        if (i + 2 < set.size() && set[i + 1] == u'-')
            i += 2;
        found = low.toCaseFolded() <= c && c <= set[i].toCaseFolded();
    }
    return found != negated;
}

/// How much of the pattern's start matches the character; 0 when it does not.
qsizetype matchOne(QStringView pattern, QChar c)
{
    c = c.toCaseFolded();
    // The search starts at 2, so a set has at least one character, and "[]a]" is the set of "]"
    // and "a".
    const qsizetype close = pattern.front() == u'[' ? pattern.indexOf(u']', 2) : -1;
    if (close > 0)
        return inSet(pattern.sliced(1, close - 1), c) ? close + 1 : 0;
    return pattern.front() == u'?' || pattern.front().toCaseFolded() == c ? 1 : 0;
}

bool matchesAsPattern(QStringView pattern, QStringView text)
{
    qsizetype p = 0;
    qsizetype t = 0;
    // Where to go on when the rest fails: behind the last star, which then takes one more character.
    qsizetype afterStar = -1;
    qsizetype starEnd = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            afterStar = ++p;
            starEnd = t;
        } else if (const qsizetype length = p < pattern.size() ? matchOne(pattern.sliced(p), text[t]) : 0) {
            p += length;
            ++t;
        } else if (afterStar >= 0) {
            p = afterStar;
            // For "*ab" and "aab", the "b" fails at the second "a"; the star then takes the first
            // "a" and the rest fits.
            t = ++starEnd;
        } else {
            return false;
        }
    }
    // Stars left over at the end match the empty rest.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool wildcardMatches(QStringView pattern, QStringView text)
{
    return matchesAsPattern(pattern, text)
        || (pattern.size() == text.size() && pattern.compare(text, Qt::CaseInsensitive) == 0);
}

} // namespace ovx
