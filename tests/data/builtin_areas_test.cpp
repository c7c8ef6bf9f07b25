// The installed area file, descriptions and pictures, held against the sample's results.

#include "ovx/data/ovx_aaman.h"
#include "tests/support/sample_job.h"
#include "tests/support/support.h"

#include <QImage>

#include <set>

namespace {

// Groups the result severities of each step by assessment area, through the same area lookup the
// program uses, and expects the full range in every area up to the step's last one.
TEST(BuiltInAreas, TheSampleHasEverySeverityInEveryArea)
{
    QString path;
    bool exists = false;
    AaManager areas;
    ASSERT_EQ(qor__pendry_get_dir(QOR_LOCATION_BUILT_IN, AaManager::fileName, &path, &exists), 0);
    ASSERT_TRUE(areas.load(path));
    for (const char* action : {"Short Net Report", "Broken Net Report", "CAD Nets"})
        EXPECT_EQ(areas.areaTypeOfAction(action, "any"), AssessmentArea::Netlist);

    const SampleJob sample;
    for (const auto& step : sample.job().steps) {
        std::map<int, std::set<int>> severities;
        for (const auto& checklist : step->checklists) {
            for (const host::ChecklistAction& action : checklist->actions) {
                if (!action.results.measured)
                    continue;
                for (const host::MeasuredCategory& category : action.results.measured->categories) {
                    std::set<int>& inArea = severities[areas.areaTypeOfAction(action.name, category.identifier)];
                    // Layers are taken to lie back to back, so the category spans from its first
                    // layer's start to its last layer's end. A last layer with first 40 and count
                    // 5 gives an end of 45, and 44 is the last value read.
                    const int end = category.layers.back().first + category.layers.back().count;
                    for (int value = category.layers.front().first; value < end; ++value)
                        inArea.insert(action.results.states[value].severity);
                }
            }
        }
        const int lastArea = step->reference ? AssessmentArea::LayerCompare : AssessmentArea::Handling;
        // The map is sorted by area, so its last key is the highest area met. This has to come
        // before the loop below, whose operator[] would add a missing area.
        EXPECT_EQ(severities.rbegin()->first, lastArea);
        for (int area = AssessmentArea::Undefined; area <= lastArea; ++area)
            EXPECT_THAT(severities[area], testing::ElementsAre(0, 1, 2, 3)) << "area " << area;
    }
}

TEST(BuiltInAreas, AllCategoriesButOneHaveADescriptionAndAPicture)
{
    bool latin1 = true;
    const QString descriptions = test::readFile(qor__nls_categories_desc_path(&latin1));
    const QString picture = qor__pendry_get_epath() + "/erfem/resources/icons/Categories/%1/%2.png";
    const SampleJob sample;
    QStringList missing;
    for (const auto& action : sample.revisionStep().measured) {
        for (const host::MeasuredCategory& category : action->categories) {
            // The leading line break and the trailing "=" pin the whole key, so a longer
            // identifier that starts alike does not count as a match.
            if (!descriptions.contains(QString("\n%1.%2=").arg(action->name, category.identifier)))
                missing << category.identifier + " description";
            // QImage is null when the file is absent and also when it cannot be decoded.
            if (QImage(picture.arg(action->name, category.identifier)).isNull())
                missing << category.identifier + " picture";
        }
    }
    // The comparison is exact, so a new gap fails the test, and so does filling the known one.
    EXPECT_THAT(missing, testing::ElementsAre("short_track description", "short_track picture"));
}

} // namespace
