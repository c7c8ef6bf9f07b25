// The arithmetic and the texts of the panels.

#include "ovx/browser/ovx_areashares.h"
#include "ovx/browser/ovx_detailstext.h"
#include "ovx/browser/ovx_histbins.h"
#include "ovx/browser/ovx_netlisttexts.h"
#include "tests/support/support.h"

namespace {

using testing::DoubleEq;
using testing::ElementsAre;

// The values come sorted in the given direction. A bin closes when a value reaches its end, which
// is its first value plus or minus the width, or reaches the next threshold; the thresholds
// reached so far give the severity. Touching a limit is enough: 1000 already has severity 1, and
// going down from 500 with width 100 the value 400 opens a second bin.
TEST(HistogramBins, EndAtTheWidthAndAtEachThreshold)
{
    // A bin opened by a threshold keeps the end of the bin before it. From 100 with width 1016 the
    // end is 1116; 1050 opens a bin of severity 1, and 1116 opens another, although it is just 66
    // further on. One value can pass several thresholds, as 35 does after 15, from severity 1 to
    // 3. Without thresholds there are no bins, even for existing values.
    const struct {
        const char* what;
        int direction;
        double width;
        QList<int> thresholds;
        QList<double> values;
        QList<std::array<int, 3>> bins; // first, last, severity
    } cases[] = {
        {"two runs", 1, 1016, {1000, 5000}, {100, 200, 300, 1200, 1250}, {{0, 2, 0}, {3, 4, 1}}},
        {"a threshold keeps the old end", 1, 1016, {1000}, {100, 1050, 1116}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 1}}},
        {"a value on a threshold", 1, 1016, {1000}, {999, 1000}, {{0, 0, 0}, {1, 1, 1}}},
        {"thresholds passed at once", 1, 9000, {10, 20, 30}, {15, 35}, {{0, 0, 1}, {1, 1, 3}}},
        {"descending", -1, 100, {300}, {500, 450, 100}, {{0, 1, 0}, {2, 2, 1}}},
        {"descending onto the limits", -1, 100, {300}, {500, 400, 301, 300}, {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}}},
        {"no thresholds", 1, 100, {}, {1, 2}, {}},
        {"no values", 1, 100, {5}, {}, {}},
        {"too many severities", 1, 100, {1, 2, 3, 4, 5}, {0, 4, 5}, {{0, 0, 0}, {1, 1, 4}}},
    };
    for (const auto& each : cases) {
        QList<std::array<int, 3>> bins;
        for (const HistogramBin& bin : ovx::cutIntoBins(each.values, each.thresholds, each.direction, each.width))
            bins.append({bin.first, bin.last, bin.severity});
        EXPECT_EQ(bins, each.bins) << each.what;
    }
    // In the last case the value 5 reaches the fifth threshold and would get severity 5, which is
    // past the limit. It gets no bin and the failed check is logged once, while the bins before it
    // stay.
    EXPECT_EQ(test::log().count("(severity < 5)"), 1);
}

TEST(HistogramBins, HaveAValueAndAHeightForEachEntity)
{
    using enum HistogramEntityType;
    const QList<double> values{1, 10, 20, 60, 500};
    // Both ends belong to the bin, so indices 1 to 3 take 10, 20 and 60: the sum is 90 and the
    // average 30. The neighbours 1 and 500 would spoil the minimum or the maximum if the range
    // were too wide.
    for (const auto& [entity, value] : {std::pair(Number, 3), {Average, 30}, {Min, 10}, {Max, 60}, {Sum, 90}})
        EXPECT_EQ(ovx::binValue(values, {.first = 1, .last = 3}, entity), value);

    // Numbers are drawn on a logarithmic scale, in percent of the highest: log 2 / log 3 is
    // 0.6309. A number of 1 has the logarithm 0, and 1 of 1 would even be 0 / 0, so a height of 2
    // is the least. Sums are linear: 30 of 120 is 25.
    EXPECT_NEAR(ovx::barHeight(2, 3, Number), 63.09, 0.01);
    EXPECT_EQ(ovx::barHeight(1, 3, Number), 2);
    EXPECT_EQ(ovx::barHeight(1, 1, Number), 2);
    EXPECT_EQ(ovx::barHeight(30, 120, Sum), 25);
    EXPECT_EQ(ovx::barHeight(0, 0, Sum), 2);
}

FlagCounts counts(std::array<int, 3> totals, int viewedRed = 0)
{
    FlagCounts counts;
    for (int level = 0; level < 3; ++level)
        counts.setTotal(level, totals[level]);
    counts.setViewed(0, viewedRed);
    return counts;
}

TEST(AreaShares, WeighRedAndYellowResultsOnly)
{
    // Counts are multiplied by the weight of their entry and become percentages of the grand
    // total. Etch has 2*100 + 2*50 = 300 red and 2*100 = 200 yellow, Undefined has 10*50 = 500,
    // Solder nothing: 1000 together. The viewed reds weigh 100 + 50 = 150, which is 15 percent.
    // The 900 of level 2 do not enter the total.
    const AreaShares shares = ovx::areaShares({{AssessmentArea::Etch, 100, counts({2, 2, 900}, 1)},
                                               {AssessmentArea::Etch, 50, counts({2, 0, 0}, 1)},
                                               {AssessmentArea::Undefined, 50, counts({0, 10, 0})},
                                               {AssessmentArea::Solder, 0, counts({70, 70, 0})}});
    EXPECT_THAT(shares[AssessmentArea::Etch].weighted, ElementsAre(DoubleEq(30), DoubleEq(20)));
    EXPECT_THAT(shares[AssessmentArea::Etch].weightedViewed, ElementsAre(DoubleEq(15), 0));
    EXPECT_DOUBLE_EQ(shares[AssessmentArea::Undefined].sum(), 50);
    EXPECT_EQ(shares[AssessmentArea::Solder].sum(), 0);

    // Here the total is 0, and the share must be 0 too instead of the result of dividing by it.
    EXPECT_EQ(ovx::areaShares({{AssessmentArea::Etch, 100, counts({0, 0, 5})}})[AssessmentArea::Etch].sum(), 0);
}

QString details(const meas_text_info_struc& record, const QString& issue = {})
{
    // Text is measured in characters, so the expected tabs do not depend on a font.
    return ovx::detailsText(record, issue, {.tabStop = 8, .of = [](const QString& text) { return int(text.size()); }});
}

TEST(DetailsText, ListsTheResultAndTakesNamesAsTheyStand)
{
    meas_text_info_struc record;
    record.layer = "top";
    // This looks like a place marker of QString::arg, and chained calls of arg could replace it
    // with a later field.
    record.checklist = "%9";
    record.action = "Spacing";
    record.model = "fine";
    record.range = "red < 4";
    EXPECT_EQ(details(record),
              "Range\tred < 4\nLayer\ttop\nChecklist\t%9\nAction\tSpacing\nModel\tfine\nFlags\tNone\n\t\n\n\t\n\t\n\t");

    record.tags = MEAS_TAG_REPORTED | MEAS_TAG_IGNORED | MEAS_TAG_VIEWED;
    EXPECT_THAT(details(record, "Too near"), Holds("Flags\tViewed; Ignored; Reported\nIssue\tToo near\n"));

    // The text is cut at its first parenthesis and the second argument follows in its own pair.
    // The blank before the cut stays, hence the two blanks.
    EXPECT_EQ(ovx::categoryLine("Pad to %3 (12) (x)", "Pads"), "Category\tPad to %3  (Pads)");
    EXPECT_EQ(ovx::measurementLine("3.5 mil", 2, 40), "Measured\t3.5 mil\t2 of 40");
}

TEST(DetailsText, LinesUpTheElements)
{
    const meas_element_struc net{"r20", MEAS_ELEMENT_NET, "GND", {}, {}};
    const meas_element_struc part{"U1", MEAS_ELEMENT_PART, "PN-12345678", "M1", {}};
    const meas_element_struc wholeStop{"12345678", MEAS_ELEMENT_NONE, {}, {}, {}};
    const meas_element_struc changed{"R5", MEAS_ELEMENT_CHANGES, {}, {}, {{"a", "b"}, {"d"}, {{"x", "1", "2"}}}};
    // A column is as many tab stops wide as its longest text needs. "PN-12345678" runs past the
    // stop at 8, so "U1" above it takes two tabs. "12345678" ends exactly on the stop, and its tab
    // leads on to 16, so the empty cells below it take two as well. A count of 3 still shows two
    // elements, since the array holds no more.
    const struct {
        int count;
        std::array<meas_element_struc, 2> elements;
        QString text;
    } cases[] = {
        {1, {net, part}, "Elements\tr20\nNet name\tGND\n\t"},
        {2, {net, net}, "Elements\tr20\tr20\nNet name\tGND\tGND\n\t\t"},
        {3, {net, part}, "Elements\tr20\tU1\nNet/Part no.\tGND\tPN-12345678\nMfg/MPN\t\tM1"},
        {2, {part, net}, "Elements\tU1\t\tr20\nPart no./Net\tPN-12345678\tGND\nMfg/MPN\tM1\t\t"},
        {2, {wholeStop, part}, "Elements\t12345678\tU1\nPart number\t\t\tPN-12345678\nMfg/MPN\t\t\tM1"},
        {1, {changed, {}}, "Elements\tR5\n\t\nAdded\ta\n\tb\nModified\tx\t1\t2\nDeleted\td\n\n\t"},
    };
    for (const auto& each : cases) {
        meas_text_info_struc record;
        record.num_elements = each.count;
        record.elements = each.elements;
        // Skips the eight lines from Range to the empty one, which are the same for each case.
        EXPECT_EQ(details(record).section('\n', 8), each.text);
    }
}

TEST(SeverityScale, ShowsThreeBoxesOrMoreForARangeAndOneForAFixedSeverity)
{
    using Scale = ovx::SeverityScale;
    EXPECT_EQ(ovx::severityScale(ERF_RANGE_ASCENDING, 1, 4), (Scale{0, 3}));
    EXPECT_EQ(ovx::severityScale(ERF_RANGE_DESCENDING, 3, 4), (Scale{0, 4}));
    EXPECT_EQ(ovx::severityScale(ERF_RANGE_ASCENDING, 0, 2), (Scale{0, 2}));
    EXPECT_EQ(ovx::severityScale(ERF_RANGE_ALL_GREEN, 0, 4), (Scale{2, 1}));
    EXPECT_EQ(ovx::severityScale(ERF_RANGE_ALL_BLUE, 0, 3).count, 0);
}

TEST(NetlistTexts, NameFeaturesOnlyInTheKnownForms)
{
    const QString shorted = "Shorted Nets: A, B\n";
    const std::pair<QString, ovx::NamedFeatures> cases[] = {
        {shorted + "Shorted Features in Layer top: 12(f).", {"top", 12, {}, -1}},
        {shorted + "Shorted Features in Layer top: 12, 34.", {"top", 12, {}, 34}},
        {shorted + "Shorted Drills in Layer drill: 1, 2.\nmore", {"drill", 1, {}, 2}},
        {shorted + "Shorted Features in Layers top(f)and drill(d): 12(f), 34(d).", {"top", 12, "drill", 34}},
        {shorted + "Shorted Features in Layers top(f)and drill(d): 12(f),", {}},
        {shorted + "Shorted Features in Layer top: 12, x.", {}},
        {shorted + "Shorted Features in Layer top:  12, 34.", {}},
        {shorted + "shorted features in layer top: 12, 34.", {}},
        {shorted + "Shorted Features in Layer ", {}},
        {"Shorted Nets: A, B", {}},
        {"Nets: A, B\nShorted Features in Layer top: 12, 34.", {}},
        {"Broken Net GND in Layer top Feature 7.", {"top", 7, {}, -1}},
        {"Broken Net GND in Layer \uFEFFtop Feature 7.", {QStringLiteral("\uFEFFtop"), 7, {}, -1}},
        {"Broken Net GND in  Layer top\nFeature divided 7. in two pieces", {"top", 7, {}, -1}},
        {"Broken Net GND in Layer top Feature divided 7. in two small pieces", {}},
        {"Broken Net GND in Layer top Feature", {}},
        {"Broken Net GND in Layer top Feature divided", {}},
        {"Broken Net GND in Layer top near 7.", {}},
        {"Broken Net GND on Layer top Feature 7.", {}},
        {"", {}},
    };
    for (const auto& [text, features] : cases)
        EXPECT_EQ(ovx::featuresNamedIn(text), features) << qPrintable(text);
    EXPECT_THAT(test::log(), testing::Not(Holds("INTERNAL")));

    // A layer name is cut to the 64 characters its field can hold, and the failed length check is
    // logged.
    EXPECT_EQ(ovx::featuresNamedIn("Broken Net A in Layer " + QString(65, 'x') + " Feature 7.").layer1,
              QString(64, 'x'));
    EXPECT_THAT(test::log(), Holds("<= (sizeof(layer1)-1)"));
}

} // namespace
