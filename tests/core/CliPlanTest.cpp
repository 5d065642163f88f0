/*
 * Drives the plan command on a four-line grid file and checks the picture it writes: the size in a
 * PNG's header, and an SVG's view box, shape count and well-formed XML. A parameterised fixture
 * reuses the same file to check that bad arguments end with exit 2 and the usage text and create
 * no output. A last test checks that open failures and an output equal to the input end with exit
 * 1 and leave the input unchanged.
 */
#include <gtest/gtest.h>

#include <QSize>
#include <QXmlStreamReader>
#include <QtEndian>

#include "support/CliRun.h"
#include "support/TestDirs.h"

namespace {

class CliPlan : public ::testing::Test {
protected:
    void SetUp() override {
        // Three lines have coordinates: the C station, the E observation and A point 4. A point 3
        // has abc where a number belongs, which the program counts as one record without
        // coordinates.
        dir.WriteFile("survey.raw",
                      "C,1,STN,1000,2000,50,1.5\r\nE,2,,90,90,1.5,100\r\nA,3,abc,2010,51\r\n"
                      "A,4,1010,2010,51\r\n");
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;  // must stay untouched
};

// The width and height in a PNG's header.
QSize PngSize(const QByteArray& png) {
    // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type.
    // So the width sits at bytes 16 to 19 and the height at 20 to 23, big-endian. A file shorter
    // than 24 bytes or without the signature gives an invalid size, which fails any comparison.
    if (png.size() < 24 || !png.startsWith("\x89PNG\r\n\x1a\n")) {
        return {};
    }
    return QSize(static_cast<int>(qFromBigEndian<quint32>(png.constData() + 16)),
                 static_cast<int>(qFromBigEndian<quint32>(png.constData() + 20)));
}

TEST_F(CliPlan, WritesAPngOfTheGivenSize) {
    const QString output = dir.FilePath("plan.png");
    const CliRun run =
        RunCli({"plan", "survey.raw", "-o", output, "--size", "320x240", "--no-labels"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PngSize(ReadFileBytes(output)), QSize(320, 240));
    EXPECT_TRUE(run.out.contains(": 3 points, 1 record without coordinates"))
        << run.out.toStdString();
    // Running plan must not create the settings file.
    EXPECT_FALSE(QFile::exists(settings.Path()));
}

TEST_F(CliPlan, WritesAnSvgAtTheDefaultSize) {
    // The upper-case extension still selects SVG output.
    const QString output = dir.FilePath("plan.SVG");
    const CliRun run = RunCli({"plan", "survey.raw", "-o", output});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray svg = ReadFileBytes(output);
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    // With no --size the picture is 1600 by 1200.
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 1600 1200\"")) << svg.left(400).toStdString();
    // Each kind's shape once, a reference per point, and a file an XML reader takes whole.
    EXPECT_EQ(svg.count("<use "), 3);
    EXPECT_EQ(svg.count("<circle "), 1);
    // Reading to the end makes the reader report any malformed markup through hasError.
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

struct UsageCase {
    const char* name;
    QStringList args;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

// Inherits CliPlan so each case gets the same current folder and survey.raw.
class CliPlanUsage : public CliPlan, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliPlanUsage, RefusedWithTheUsageText) {
    const CliRun run = RunCli(QStringList{"plan"} + GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Usage:")) << run.err.toStdString();
    // Refused arguments must not create the output file.
    EXPECT_FALSE(QFile::exists(dir.FilePath("out.png")));
}

// Each case lacks a required part or gives a size the parser refuses: no output, no input, an
// extension other than png or svg, a zero side, a single number, or a 99999-wide picture.
INSTANTIATE_TEST_SUITE_P(
    Table, CliPlanUsage,
    ::testing::Values(UsageCase{"NoOutput", {"survey.raw"}},
                      UsageCase{"NoInput", {"-o", "out.png"}},
                      UsageCase{"OtherExtension", {"survey.raw", "-o", "out.jpg"}},
                      UsageCase{"ZeroSize", {"survey.raw", "-o", "out.png", "--size", "0x10"}},
                      UsageCase{"SizeNotWxH", {"survey.raw", "-o", "out.png", "--size", "800"}},
                      UsageCase{"HugeSize", {"survey.raw", "-o", "out.png", "--size", "99999x2"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CliPlan, FailuresLeaveNothingBehind) {
    // A missing input must not leave an empty out.png behind.
    CliRun run = RunCli({"plan", "missing.raw", "-o", dir.FilePath("out.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Open file failed!")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.FilePath("out.png")));

    // Written over its own input, the grid would be lost.
    dir.WriteFile("survey.png", "A,1,5,5,5\r\n");
    run = RunCli({"plan", "survey.png", "-o", dir.FilePath("survey.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ReadFileBytes(dir.FilePath("survey.png")), QByteArray("A,1,5,5,5\r\n"));

    // A folder that is a file: the system's message, the path below it.
    run = RunCli({"plan", "survey.raw", "-o", dir.FilePath("survey.raw/out.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Open file failed!")) << run.err.toStdString();
}

}  // namespace
