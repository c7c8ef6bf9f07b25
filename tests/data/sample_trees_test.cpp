/*
 * Loads the results of a sample job through a board view into the result trees, then checks that
 * each view shows and finds the same ones. `SampleResults` plays two parts: it is the user that
 * the board view reports to and the source that the trees question. Records flow from the board
 * view's collections into the trees, and filter questions go back the same way.
 */
#include "tests/data/result_trees.h"
#include "tests/support/sample_job.h"

#include <QWidget>

namespace {

/// The host's board view on the sample's first step.
class SampleResults : public MeasurementSource, IBoardViewUser {
public:
    SampleResults()
    {
        int editor = -1;
        // The step's editor is opened, hidden, before the board view is built on that step.
        EXPECT_EQ(edt__gpage_show_stp(mStep.id, /*hidden=*/true, &editor), 0);
        // `IBoardViewUser` is a private base, so the conversion has to happen inside this class;
        // `emplace` could not do it.
        mView.emplace(&mBoard, &mNavigator, mStep.id, EBoardView::Select, static_cast<IBoardViewUser*>(this));
    }

    void loadInto(ResultTrees& trees)
    {
        for (const auto& checklist : mStep.checklists) {
            for (int action = 0; action < std::ssize(checklist->actions); ++action)
                loadAction(*checklist, action, trees);
        }
    }

    int getMinDisplayedSeverity(int*) override { return 0; }
    void getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed, bool* ignored,
                           bool* reported, bool* solved, bool* old, ItemDataType, QStringView&, QStringView&) override
    {
        // The two names are left as the caller passed them, and the board view gets null for both
        // features.
        mView->getMeasFilterInfo(key, location, viewed, toBeFixed, ignored, reported, solved, old, nullptr, nullptr);
    }
    double getMeasValue(const meas_index_struc* key) override { return mView->getMeasValue(key); }

private:
    void loadAction(const host::Checklist& checklist, int action, ResultTrees& trees)
    {
        // One record serves the whole loop: the checklist and action fields are set once, the
        // others are overwritten for each result.
        MeasurementRecord r;
        r.chkid = checklist.id;
        r.checklistDisplayName = checklist.name;
        r.actionIndex = action;
        r.actionDisplayName = checklist.actions[action].title;
        QString text;
        QList<categoryInfo> categories;
        int count = 0;
        // Must come before the loop, which looks up each result's category name and key by index
        // in this list.
        mView->getActionCategories(checklist.name, action, text, categories, &count);

        ordered_meas_collection_struc* collection = nullptr;
        mView->setupOrderedMeasCollection(r.chkid, action, &collection);
        bool reported = false;
        while (mView->getMeasInfo(collection, &r.categoryIndex, &r.layerId, r.layerName, &r.layerIndex,
                                  &r.measLayerIndex, &r.severity, &r.viewed, &reported, &r.feature1, &r.feature2)) {
            r.categoryName = categories[r.categoryIndex].name;
            r.innerName = checklist.actions[action].name + '\n' + categories[r.categoryIndex].key + '\n' + text;
            trees.add(r);
        }
        // The collection is released here once the walk has ended.
        mView->deleteOrderedMeasCollection(collection);
    }

    void updateLayers(const lyr_disp_info_struc*, int) override {}
    void updateNetlistLayers(const lyr_disp_info_struc*, int) override {}
    void showMeasurementInfo(const meas_text_info_struc*) override {}
    void showStatusMessage(const QString&) override {}
    void getUnlockedLayers(int**, int*) override {}
    void areaFilterSelected(int, int, int, int) override {}
    void enableMPNPkg(bool) override {}
    void clearNetHighlights() override {}
    QString title() override { return {}; }
    void loadChecklistResults(int, QString, int) override {}

    // Order matters: the step lives in the job, and the view, declared last, is destroyed before
    // the widgets and the job it uses.
    SampleJob mJob;
    host::Step& mStep = mJob.step();
    QWidget mBoard;
    QWidget mNavigator;
    std::optional<EBoardView> mView;
};

TEST(SampleTrees, EveryViewShowsAndFindsTheSameResults)
{
    SampleResults sample;
    ResultTrees trees(sample);
    sample.loadInto(trees);

    QSet<meas_index_struc*> expected;
    for (MeasData& result : trees.measData) {
        // Has to match the severity 1 that is set on the filters below.
        if (result.severity() <= 1)
            expected.insert(result.measIndex());
    }
    // Some results must be shown and some hidden, or the comparison would prove nothing about the
    // filter.
    ASSERT_GT(expected.size(), 0);
    ASSERT_LT(expected.size(), std::ssize(trees.measData));

    for (auto& [view, shown] : trees.views) {
        shown.filter.setSeverity(1);
        shown.filter.applyFilter();
        shown.proxy.sort(0, Qt::DescendingOrder);
        shown.toggleAll();
        QSet<meas_index_struc*> found;
        for (int row = 0; row < shown.proxy.rowCount(); ++row) {
            const QModelIndex top = shown.proxy.index(row, 0);
            // Each key is looked up again from its top row, which tests the walk and the search
            // together. A set is used because a view may list a result more than once.
            for (const meas_index_struc* key : shown.keys(top))
                found.insert(shown.proxy.measIndex(shown.proxy.findMeasurement(top, key)));
        }
        EXPECT_TRUE(found == expected) << "view " << int(view);
    }
}

} // namespace
