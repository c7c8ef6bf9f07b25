/*
 * Checks what the board view reports about the three results of `SmallBoard`: the collection's
 * order and content, tags, texts, and histogram data. `collect` flattens a whole walk into lines
 * and `filterInfo` gathers one result's answers, so that tests can compare them as plain values.
 * Several tests then change the stored results, the checklists or the units and ask again.
 */
#include "tests/host/board_fixture.h"

using testing::ElementsAre;

namespace {

class BoardResults : public SmallBoard {
protected:
    /// One line for each result that the collection delivers.
    QStringList collect(const std::function<void()>& afterEach = [] {}) const
    {
        // The collection is created and released here, also when `afterEach` removes the checklist
        // during the walk.
        ordered_meas_collection_struc* collection = nullptr;
        view().setupOrderedMeasCollection(checklist->id, 0, &collection);
        QStringList lines;
        int category = 0, layerId = 0, layer = 0, index = 0, severity = 0;
        bool viewed = false, reported = false;
        QString layerName;
        sres_meas_feature_info_struc features[2];
        while (view().getMeasInfo(collection, &category, &layerId, layerName, &layer, &index, &severity, &viewed,
                                  &reported, &features[0], &features[1])) {
            // The line starts with category, layer and index, so "0.1.0 bottom s2" is the first
            // result on the second layer of category 0, with severity 2.
            QString line = QString("%1.%2.%3 %4 s%5").arg(category).arg(layer).arg(index).arg(layerName).arg(severity);
            line += QString(viewed ? " viewed" : "") + (reported ? " reported" : "");
            for (const auto& f : features) {
                // An absent feature adds no brackets, which is why the part-to-edge result has one
                // pair.
                if (f.present)
                    line += QString(" [%1|%2|%3|%4|%5|%6]")
                                .arg(f.name, f.net, f.refdes, f.package, f.part_number, f.comp_type);
            }
            lines.append(line);
            afterEach();
        }
        view().deleteOrderedMeasCollection(collection);
        return lines;
    }

    struct FilterInfo {
        // Starting values are the opposite of a neutral answer, so a field that the view leaves
        // untouched is noticed.
        QPoint location{1, 1};
        std::array<bool, 6> flags{true, true, true, true, true, true};
        sres_meas_feature_info_struc first{true, u"x", u"x", u"x", u"x", u"x", u"x"};
    };

    FilterInfo filterInfo(const meas_index_struc* key) const
    {
        FilterInfo info;
        bool* flags = info.flags.data();
        // The flags are viewed, to be fixed, ignored, reported, solved and old, in that order.
        // Null stands in for the second feature, which is not wanted.
        view().getMeasFilterInfo(key, info.location, flags, flags + 1, flags + 2, flags + 3, flags + 4, flags + 5,
                                 &info.first, nullptr);
        return info;
    }
};

TEST_F(BoardResults, TheCollectionDeliversWhatTheLastRunFound)
{
    view().setViewedTag(&redOnTop, true);
    view().setReportedTag(&yellowComponent, true);
    EXPECT_THAT(collect(),
                ElementsAre("0.0.0 top s0 viewed [round|A|U1|SO8|PN-1|IC] [round|B||||]",
                            "0.1.0 bottom s2 [round|B||||] [trace|A||||]",
                            "1.0.0 components s1 reported [||U1|SO8|PN-1|IC]"));

    // State 1 belongs to the value of 205 mil on the bottom layer. Once it is no longer found, the
    // collection skips it, but the action still lists both categories.
    results().states[1].severity = host::ResultState::notFound;
    EXPECT_THAT(collect(), ElementsAre(Holds("top"), Holds("components")));
    QString model;
    QList<categoryInfo> categories;
    int count = 0;
    ASSERT_EQ(view().getActionCategories("checks", 0, model, categories, &count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[1].key, "spacing:edge;");
    EXPECT_EQ(categories[1].name, "Part to edge");
    // There is just one action, so index 1 does not exist.
    EXPECT_EQ(view().getActionCategories("checks", 1, model, categories, &count), QOR_ERR_NOT_FOUND);
}

TEST_F(BoardResults, ACollectionEndsWhenItsChecklistGoes)
{
    // The checklist is destroyed after the first result, and the walk must then end instead of
    // reading on. The fixture's `checklist` pointer must not be used after this.
    EXPECT_EQ(collect([&] { step.checklists.clear(); }).size(), 1);
}

TEST_F(BoardResults, EachTagIsItsOwnAndOnlyAChangeMarksTheChecklist)
{
    // Clearing a tag that isn't set is no change: the call returns false and the checklist stays
    // unmarked.
    EXPECT_FALSE(view().setIgnoredTag(&redOnTop, false));
    EXPECT_FALSE(checklist->changed);

    int flag = 0;
    // The setters are listed in the order of the flags in `FilterInfo`, because `flag` counts
    // along with them.
    for (auto set : {&EBoardView::setViewedTag, &EBoardView::setToBeFixedTag, &EBoardView::setIgnoredTag,
                     &EBoardView::setReportedTag}) {
        EXPECT_TRUE((view().*set)(&redOnTop, true));
        EXPECT_FALSE((view().*set)(&redOnTop, true));
        std::array<bool, 6> expected{};
        expected[flag++] = true;
        EXPECT_EQ(filterInfo(&redOnTop).flags, expected);
        EXPECT_TRUE((view().*set)(&redOnTop, false));
    }
    EXPECT_TRUE(checklist->changed);
    // Solved comes from the measured value's revision, not from a tag.
    EXPECT_THAT(filterInfo(&greenOnBottom).flags, ElementsAre(false, false, false, false, /*solved=*/true, false));
    // The location is the middle of the measured line: halfway between y 230 and 380 is 305.
    EXPECT_EQ(filterInfo(&redOnTop).location, mil(200, 305));
}

TEST_F(BoardResults, StaleAndInvalidKeysGetNeutralAnswers)
{
    results().states[1].severity = host::ResultState::notFound;
    // A result that is no longer found, a default key, and a key that carries the step's id where
    // a checklist's belongs.
    std::vector<meas_index_struc> keys{greenOnBottom, {}, {step.id, 0, 0, -1, 0, 0}};
    for (auto field : {&meas_index_struc::action_ind, &meas_index_struc::category_ind, &meas_index_struc::layer_ind,
                       &meas_index_struc::meas_layer_ind}) {
        // Neither index exists for any of the four fields: there is one action, and there are two
        // categories, two layers in category 0 and one result on its first layer.
        for (int index : {-1, 2})
            keys.emplace_back(redOnTop).*field = index;
    }
    EBoardView::Keys pointers{nullptr};
    // Pointers are taken after the last key is added, since a growing vector moves its elements.
    for (meas_index_struc& key : keys)
        pointers.append(&key);

    // Showing invalid keys must not move the visible area.
    const QRect before = window->visible();
    for (const meas_index_struc* key : pointers) {
        const FilterInfo info = filterInfo(key);
        EXPECT_TRUE(info.location.isNull() && !info.first.present && info.first.name.isEmpty());
        EXPECT_THAT(info.flags, testing::Each(false));
        EXPECT_FALSE(view().setViewedTag(key, true));
        EXPECT_EQ(view().getMeasValue(key), 0);
        int severity = 0, layer = 0;
        view().getMeasSeverityAndLayerId(key, &severity, &layer);
        // The layer starts at 0, so -1 proves that the call wrote it.
        EXPECT_EQ(layer, -1);
        view().displayOneMeasurment(key, EBoardView::AutoZoom, false);
    }
    view().showAllMeas(pointers);
    EXPECT_EQ(window->visible(), before);
    EXPECT_FALSE(checklist->changed);
}

TEST_F(BoardResults, TextsFollowTheUnits)
{
    meas_text_info_struc record;
    QString x, y;
    view().getOneMeasInfo(&redOnTop, &record, x, y);
    EXPECT_EQ((QStringList{record.value, x, y, record.layer, record.checklist, record.action}.join('|')),
              "150 mil|200 mil|305 mil|top|checks|Spacing");
    ASSERT_EQ(record.num_elements, 2);
    EXPECT_EQ(record.elements[1].kind, MEAS_ELEMENT_NET);
    EXPECT_EQ(record.elements[1].text, "B");

    qor_units_enum units = QOR_UNITS_MIL;
    view().toggleUnits(&units);
    EXPECT_EQ(units, QOR_UNITS_MICRON);
    // The record is used again, so its element count has to drop from 2 to 1. The value of 100 mil
    // becomes 100 × 25.4 = 2540 µm.
    view().getOneMeasInfo(&yellowComponent, &record, x, y);
    EXPECT_EQ(record.value, "2540 µm");
    ASSERT_EQ(record.num_elements, 1);
    const meas_element_struc& part = record.elements[0];
    EXPECT_EQ(part.kind, MEAS_ELEMENT_PART);
    EXPECT_THAT((QStringList{part.name, part.text, part.mpn}), ElementsAre("U1", "PN-1", "MPN-1"));
}

TEST_F(BoardResults, HistogramThresholdsGiveEachValueItsSeverity)
{
    const std::pair<host::Grading, int> cases[] = {
        {{ERF_RANGE_ASCENDING, {mil(160, 0).x(), mil(205, 0).x()}}, 1},
        {{ERF_RANGE_DESCENDING, {mil(200, 0).x(), mil(150, 0).x(), mil(10, 0).x()}}, -1},
        {{ERF_RANGE_ASCENDING, {}}, 1},
        {{ERF_RANGE_ALL_RED, {}}, 1},
        {{ERF_RANGE_ALL_GREEN, {}}, 1},
        {{ERF_RANGE_ALL_BLUE, {}}, 1},
    };
    for (const auto& [grading, expectedDirection] : cases) {
        ASSERT_EQ(host::setComputedResults(*checklist, "Spacing", results().measured, {grading}), 0);
        QList<double> values;
        qor_units_enum units;
        QString title;
        QList<int> thresholds;
        int direction = 0;
        QList<QColor> colours;
        view().getMeasurementHistogramInfo({&redOnTop, &greenOnBottom}, values, &units, title, thresholds, &direction,
                                           colours);
        EXPECT_EQ(direction, expectedDirection);
        // Gradings without limits of their own must still supply thresholds that lead to their
        // fixed severity.
        EXPECT_FALSE(thresholds.isEmpty());
        ASSERT_EQ(values.size(), 2);
        for (double value : values) {
            // A value's severity is the number of thresholds it has reached, counted in the
            // grading's direction, and equality counts as reached. Descending limits of 200, 150
            // and 10 give 150 mil severity 2 and 205 mil severity 0. Ascending limits of 160 and
            // 205 give 205 mil severity 2.
            EXPECT_EQ(std::ranges::count_if(thresholds, [&](int limit) { return direction * (value - limit) >= 0; }),
                      grading.severity(int(value)))
                << "range type " << grading.type;
        }
    }
}

} // namespace
