// The tour of the program, with each host function failing once in each stage that calls it.

#include "tests/mainwindow/tour.h"

namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

/// The failures are shared out among this many tests.
constexpr int shares = 8;

struct HostFailures : Tour, testing::WithParamInterface<int> {
    HostFailures()
    {
        // A first use calls the most: it installs the settings and the library.
        homeFiles.removeIf([](auto file) { return !file.key().startsWith("share/"); });
    }

    void begin()
    {
        rewind();
        sampleJob.reopen();
    }

    /// This test's share of the functions that each stage calls.
    QList<QStringList> functionsToFail()
    {
        begin();
        QList<QStringList> chosen;
        int count = 0;
        for (const Stage& stage : stages) {
            host::resetSeam();
            EXPECT_TRUE((this->*stage.take)()) << stage.name;
            QStringList& ofStage = chosen.emplace_back();
            for (const QString& function : host::calledFunctions()) {
                if (count++ % shares == GetParam())
                    ofStage << function;
            }
        }
        return chosen;
    }

    /// Answers whether the failure came: one in an earlier stage may have changed what this one calls.
    bool takeWithFailure(const Stage& stage, const QString& function)
    {
        SCOPED_TRACE(std::string(stage.name) + ", failing " + function.toStdString());
        const QSet<QString> tagsBefore = tags();
        const qsizetype messagesBefore = messages().size();

        if (!function.isEmpty())
            host::failOnce(function, QOR_ERR_UNAVAILABLE);
        const bool reached = (this->*stage.take)();
        const bool delivered = !function.isEmpty() && !host::failurePending();
        host::resetSeam();
        expectAtRest();

        const QStringList told = messages().sliced(messagesBefore);
        EXPECT_THAT(told, Not(Contains(Holds("will be reset"))));
        if (!reached) {
            if (delivered) {
                EXPECT_THAT(told, Not(IsEmpty())) << "it failed without a word";
            }
            EXPECT_TRUE((this->*stage.take)()) << "a second try does not help";
        }
        EXPECT_THAT(tagsBefore - tags(), IsEmpty()) << "tags were lost";
        return delivered;
    }
};

TEST_P(HostFailures, AreToldCostNoWorkAndLeaveTheProgramAtRest)
{
    // One tour takes a failure in every stage, so there are far fewer tours than failures.
    QList<QStringList> due = functionsToFail();
    while (!HasFailure() && !std::ranges::all_of(due, &QStringList::isEmpty)) {
        begin();
        const QList<QStringList> dueBefore = due;
        for (int index = 0; index < stages.size(); ++index) {
            if (takeWithFailure(stages[index], due[index].value(0)))
                due[index].removeFirst();
        }
        expectSavedWorkAgrees();
        ASSERT_NE(due, dueBefore) << "these are no longer called";
    }
}

INSTANTIATE_TEST_SUITE_P(Share, HostFailures, testing::Range(0, shares));

TEST_F(Tour, ALoadThatMissesAChecklistOrAnActionKeepsTheReport)
{
    open();
    const int count = tagged(MEAS_TAG_REPORTED);
    for (const char* query : {"dml__act_get_info", "getActionCategories"}) {
        for (int skip = 0; !host::failurePending(); ++skip) {
            host::failOnce(query, QOR_ERR_UNAVAILABLE, skip);
            window().reloadAllResults();
            expectReported(count);
        }
        host::resetSeam();
    }
}

} // namespace
