// vellcomm-cli check: the findings as lines or JSON, the exit status, and the tolerances from
// the settings file or the command line.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "settings/SettingsStore.h"
#include "support/CliRun.h"
#include "support/TestDirs.h"

namespace {

// A backsight measured 0.034 m from its given position, and a target height of 15 m.
constexpr char kFaulty[] =
    "C,ST2,,1000,2000,50,1.5\r\nB,P17,,1010,2000,50\r\nE,P17,,90,0,1.5,10.034\r\n"
    "E,P18,,90,90,15,20\r\n";
// Station ST1 and one observation 10 m away with a 1.5 m target height, which no check flags.
constexpr char kClean[] = "C,ST1,,1000,2000,50,1.5\r\nE,P1,,90,0,1.5,10\r\n";

// Each test runs in its own temporary current folder, so the relative names "faulty.raw" and
// "clean.raw" resolve there. The settings file at settings.Path() is the one
// SettingsStore::SaveValue writes and the CLI reads, as StoredTolerancesAndOptions relies on.
class CliCheck : public ::testing::Test {
protected:
    // Both inputs exist before every test, so a usage case naming clean.raw is refused for its
    // options alone, never for a missing file.
    void SetUp() override {
        dir.WriteFile("faulty.raw", kFaulty);
        dir.WriteFile("clean.raw", kClean);
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
};

TEST_F(CliCheck, CleanSurveyPassesWithExitZero) {
    const CliRun run = RunCli({"check", "clean.raw"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "All checks passed\n");
}

// P17 is 0.034 m off, above the 0.020 m tolerance, so it is an error and spans its B and E rows, 2
// and 3. P18's 15 m target height is above 5 m, so it is a warning. An error makes the exit status
// 1, and the count line uses the plural.
TEST_F(CliCheck, OneLinePerFindingAndExitOneOnErrors) {
    const CliRun run = RunCli({"check", "faulty.raw"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(),
              "error: rows 2, 3: Point P17 measured from station ST2 is 0.034 m from its given "
              "position (tolerance 0.020 m) and 0.000 m from its given height (tolerance 0.030 "
              "m)\n"
              "warning: row 4: Target height 15 m of point P18 is outside 0.000-5.000 m\n"
              "2 checks need a look\n");
}

// The JSON holds the same two findings, in the same order as the lines. Rows come as a number
// array and measured values under "figures". A clean survey gives an empty array, not the pass
// sentence.
TEST_F(CliCheck, JsonReadsBackAsAnArrayOfFindings) {
    const CliRun run = RunCli({"check", "faulty.raw", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    const QJsonArray findings = json.array();
    ASSERT_EQ(findings.size(), 2);
    const QJsonObject first = findings.at(0).toObject();
    EXPECT_EQ(first["kind"].toString(), QStringLiteral("known-point"));
    EXPECT_EQ(first["severity"].toString(), QStringLiteral("error"));
    EXPECT_EQ(first["point"].toString(), QStringLiteral("P17"));
    EXPECT_EQ(first["rows"].toArray(), (QJsonArray{2, 3}));
    EXPECT_DOUBLE_EQ(first["figures"].toObject()["horizontal"].toDouble(), 0.034);
    const QJsonObject second = findings.at(1).toObject();
    EXPECT_EQ(second["kind"].toString(), QStringLiteral("target-height"));
    EXPECT_EQ(second["severity"].toString(), QStringLiteral("warning"));
    EXPECT_DOUBLE_EQ(second["figures"].toObject()["value"].toDouble(), 15);

    const CliRun clean = RunCli({"check", "clean.raw", "--json"});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(clean.out).array().size(), 0) << clean.out.toStdString();
}

// The stored [Checks] values hold unless an option says otherwise; the file is not written.
TEST_F(CliCheck, StoredTolerancesAndOptions) {
    // With 0.040 m stored, P17's 0.034 m passes and only the warning is left. The exit status is
    // 0, so warnings alone do not fail the run, and the count line becomes singular.
    SettingsStore::SaveValue(QStringLiteral("Checks"), QStringLiteral("HorizontalTolerance"),
                             QStringLiteral("0.040"));
    // Kept so the last step can prove that none of the runs rewrote the settings file.
    const QByteArray stored = ReadFileBytes(settings.Path());
    const CliRun fromFile = RunCli({"check", "faulty.raw"});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.out.toStdString();
    EXPECT_EQ(fromFile.out.toStdString(),
              "warning: row 4: Target height 15 m of point P18 is outside 0.000-5.000 m\n"
              "1 check needs a look\n");

    // 0.034 equals the measured offset and still passes. --max-height=15 admits the 15 m target
    // and shows the "=" form. A zero vertical tolerance passes the 0.000 m height difference.
    const CliRun options = RunCli({"check", "faulty.raw", "--tolerance-xy", "0.034",
                                   "--max-height=15", "--tolerance-z", "0"});
    EXPECT_EQ(options.exitCode, 0) << options.out.toStdString();
    EXPECT_EQ(options.out, "All checks passed\n");

    // 0.033 is just under the offset, so the error returns even though the stored 0.040 would pass
    // it: the option wins over the file.
    const CliRun tighter = RunCli({"check", "faulty.raw", "--tolerance-xy", "0.033"});
    EXPECT_EQ(tighter.exitCode, 1);
    EXPECT_EQ(ReadFileBytes(settings.Path()), stored);
}

struct UsageCase {
    const char* name;
    QStringList args;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class CliCheckUsage : public CliCheck, public ::testing::WithParamInterface<UsageCase> {};

// A refusal gives exit 2, with the usage text on stderr and nothing on stdout.
TEST_P(CliCheckUsage, RefusedWithTheUsageText) {
    const CliRun run = RunCli(QStringList{"check"} + GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Usage:")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

// Each name becomes the test's suffix through the lambda. "2cm" carries a unit, "inf" is not
// finite, min-height 2 above max-height 1 is an empty range, --json accepts no value, and
// --tolerance is not an option.
INSTANTIATE_TEST_SUITE_P(
    Table, CliCheckUsage,
    ::testing::Values(UsageCase{"NoInput", {}}, UsageCase{"TwoInputs", {"clean.raw", "faulty.raw"}},
                      UsageCase{"NotANumber", {"clean.raw", "--tolerance-xy", "2cm"}},
                      UsageCase{"Negative", {"clean.raw", "--max-distance", "-1"}},
                      UsageCase{"Infinite", {"clean.raw", "--tolerance-z", "inf"}},
                      UsageCase{"RangeUpsideDown",
                                {"clean.raw", "--min-height", "2", "--max-height", "1"}},
                      UsageCase{"JsonTakesNoValue", {"clean.raw", "--json=yes"}},
                      UsageCase{"Unknown", {"clean.raw", "--tolerance", "1"}}),
    [](const auto& test) { return std::string(test.param.name); });

// A missing input is a run-time failure, exit 1, not a usage error.
TEST_F(CliCheck, MissingInputFails) {
    const CliRun run = RunCli({"check", "missing.raw"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Open file failed!")) << run.err.toStdString();
}

}  // namespace
