/*
 * Drives the board view with a sample job and checks what a user would get from it. Keys of
 * existing results come from firstResults, go to the view of a window opened by step id, and the
 * effect is read back from grabbed pixels, output arguments or the job after saving and reopening.
 */
#include "tests/host/board_fixture.h"

#include "host/src/editor/results.h"
#include "tests/support/sample_job.h"

namespace {

/// The first result of each category of the step.
std::vector<meas_index_struc> firstResults(const host::Step& step)
{
    // Index combinations are probed with findResult, so a category without a result adds no key.
    // The order is checklist, action, category; back() is thus the last category that has one, and
    // needs a list that is not empty.
    std::vector<meas_index_struc> keys;
    for (const auto& checklist : step.checklists) {
        for (int action = 0; action < std::ssize(checklist->actions); ++action) {
            for (int category = 0; category < std::ssize(checklist->actions[action].results.gradings); ++category) {
                if (const meas_index_struc key{checklist->id, action, category, -1, 0, 0}; host::findResult(&key))
                    keys.push_back(key);
            }
        }
    }
    return keys;
}

TEST(SampleBoard, TheMarkerSurroundsTheResultOfEveryCategory)
{
    const SampleJob sample;
    for (const host::Step* step : {&sample.step(), &sample.revisionStep()}) {
        const BoardWindow window(step->id);
        const std::vector<meas_index_struc> keys = firstResults(*step);
        ASSERT_GT(keys.size(), 10);
        for (const meas_index_struc& key : keys) {
            const host::Result result = host::findResult(&key);
            window.view->displayOneMeasurment(&key, EBoardView::AutoZoom, false);
            const QImage picture = window.canvas->grab().toImage();
            const QPoint location = window.pixel(result.value->location());
            const QColor colour = host::severityColours()[result.state->severity];
            for (const QPoint& direction : {QPoint(-1, 0), QPoint(0, 1)}) {
                bool found = false;
                // The marker's size is left open: one pixel of the exact severity colour between
                // 20 and 99 pixels left of the result, and another below it, is enough.
                for (int distance = 20; distance < 100; ++distance)
                    found |= picture.pixelColor(location + direction * distance) == colour;
                EXPECT_TRUE(found) << result.action->name.toStdString() << " " << key.category_ind;
            }
        }
    }
}

TEST(SampleBoard, TagsSurviveSavingAndReopening)
{
    SampleJob sample;
    const meas_index_struc key = firstResults(sample.step()).back();
    // This window is gone at the end of the statement, so the tag must reach the job itself.
    BoardWindow(sample.step().id).view->setToBeFixedTag(&key, true);
    EXPECT_TRUE(host::hasUnsavedChanges(sample.job()));
    ASSERT_EQ(host::saveJob(sample.job()), 0);
    sample.reopen();

    // The flags start as the opposite of what is expected, so a getter that writes nothing fails.
    bool viewed = true, toBeFixed = false, ignored = true;
    BoardWindow(sample.step().id).view->getMeasTags(&key, &viewed, &toBeFixed, &ignored);
    EXPECT_TRUE(!viewed && toBeFixed && !ignored);
}

TEST(SampleBoard, ReportPicturesShowEachSideWhateverIsDisplayed)
{
    const SampleJob sample;
    const BoardWindow window(sample.step().id);
    QImage top, bottom, topLater;
    window.view->addCompLayerImages(nullptr, top, bottom);
    EXPECT_FALSE(bottom.isNull());
    EXPECT_NE(top, bottom);

    window.view->displayOneMeasurment(firstResults(sample.step()).data(), EBoardView::AutoZoom, false);
    // The bottom picture is fetched again just to fill the argument; the top one must not follow
    // the zoom and layers of the displayed result.
    window.view->addCompLayerImages(nullptr, topLater, bottom);
    EXPECT_EQ(topLater, top);

    int x = 0, y = 0, width = 0, height = 0;
    window.view->getSharelistSquare(&x, &y, &width, &height);
    EXPECT_EQ(width, height);
    EXPECT_EQ(QRect(x, y, width, height).center(), window.canvas->geometry().center());
    EXPECT_GT(height, window.canvas->height() / 2);
}

} // namespace
