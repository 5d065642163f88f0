// The checks on their own thread: they answer for the grid as it was when asked, the newest
// request wins, and the runner can go away while a run is under way.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "checks/ChecksRunner.h"
#include "grid/GridModel.h"
#include "support/GridRows.h"

namespace {

const std::vector<GridRows::Cells> kSurvey = {
    {"C", "ST1", "", "1000", "2000", "50", "1.5"},
    {"E", "P1", "", "90", "0", "1.5", "0"},  // a zero distance
};

TEST(ChecksRunner, AnswersForTheGridAsItWasWhenAsked) {
    GridModel grid;
    GridRows::Fill(grid, kSurvey);
    ChecksRunner runner;
    QSignalSpy finished(&runner, &ChecksRunner::finished);
    const std::uint64_t request = runner.Start(grid, {});
    grid.SetTextMatrix(2, 7, QStringLiteral("10"));  // mended at once: the run keeps its copy
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 10000));
    std::optional<ChecksRunner::Result> result = runner.TakeResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->request, request);
    ASSERT_EQ(result->report.findings.size(), 1u);
    EXPECT_EQ(result->report.findings[0].kind, SurveyChecks::Kind::SlopeDistance);
    EXPECT_FALSE(runner.TakeResult().has_value());  // taken once

    const std::uint64_t next = runner.Start(grid, {});
    EXPECT_GT(next, request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 1; }, 10000));
    result = runner.TakeResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->request, next);
    EXPECT_TRUE(result->report.findings.empty());
}

// Many requests in a burst: the last one is always answered, and the runner is destroyed with
// runs still waiting (it joins its thread).
TEST(ChecksRunner, NewestRequestIsAnsweredAndStopIsClean) {
    GridModel grid;
    GridRows::Fill(grid, kSurvey);
    std::uint64_t last = 0;
    {
        ChecksRunner runner;
        for (int i = 0; i < 20; ++i) {
            last = runner.Start(grid, {});
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const std::optional<ChecksRunner::Result> result = runner.TakeResult();
                return result && result->request == last;
            },
            10000));
        for (int i = 0; i < 5; ++i) {
            runner.Start(grid, {});
        }
    }
    EXPECT_EQ(last, 20u);
}

}  // namespace
