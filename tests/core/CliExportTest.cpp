/*
 * Runs vellcomm-cli export in a temporary current folder on a small raw download and compares each
 * written file byte for byte, layout by layout. The same fixture drives refusals: exit 2 for usage
 * errors and unusable coordinate systems, and exit 1 for files that cannot be read, created or
 * written. A private settings file lets the tests store a system, then check that export only
 * reads it. A second namespace checks that export, report and import refuse an output that is
 * their own input, whether by name, symbolic link or hard link.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

#include "support/CliRun.h"
#include "support/TestDirs.h"

namespace {

// Prepends the subcommand so that the cases list only its arguments.
CliRun RunExport(const QStringList& args) {
    return RunCli(QStringList{"export"} + args);
}

class CliExport : public ::testing::Test {
protected:
    // The C line is station 1 with code STN, the E line measures point 2, and the A line gives
    // point 4 directly. No expected output contains the D line's point 3, so every summary says "3
    // points".
    void SetUp() override {
        // A raw download file: the instrument's lines as received.
        dir.WriteFile("survey.raw",
                      "C,1,STN,1000,2000,50,1.5\r\nE,2,,90,90,1.5,100\r\nD,3,,90,90\r\n"
                      "A,4,1010,2010,51\r\n");
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;  // must stay untouched
};

// The options go before the input and -o, and `expected` is the whole output file, CRLF line ends
// included.
struct LayoutCase {
    const char* name;
    QStringList options;
    const char* expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class CliExportLayouts : public CliExport, public ::testing::WithParamInterface<LayoutCase> {};

// The output is an absolute path in the test folder. The settings file must still not exist
// afterwards, so exporting never writes settings.
TEST_P(CliExportLayouts, WritesTheFileAsTheDataPageDoes) {
    const QString output = dir.FilePath("out");
    const CliRun run = RunExport(GetParam().options + QStringList{"survey.raw", "-o", output});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ReadFileBytes(output), QByteArray(GetParam().expected));
    EXPECT_TRUE(run.out.contains("3 points")) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(settings.Path()));
}

// Given coordinates keep the text as read (1000), while the measured point 2 is printed with three
// decimals: 90° from the station at 1000, 2000 over 100 m gives 1000.000, 2100.000, with height 50
// + 1.5 − 1.5. Layout 2 swaps X and Y. Layout 5 adds a running number (1, 2, 3) before the names
// 1, 2, 4. CSV ignores the tab separator and adds a header and a kind column.
INSTANTIATE_TEST_SUITE_P(
    Table, CliExportLayouts,
    ::testing::Values(
        LayoutCase{"CommaByDefault",
                   {"--layout", "1"},
                   "1,1000,2000,50,STN\r\n2,1000.000,2100.000,50.000,\r\n4,1010,2010,51,\r\n"},
        LayoutCase{"Space",
                   {"--layout", "2", "--separator", "space"},
                   "1 2000 1000 50 STN\r\n2 2100.000 1000.000 50.000 \r\n4 2010 1010 51 \r\n"},
        LayoutCase{"Tab",
                   {"--separator", "tab", "--layout", "5"},
                   "1\t1\tSTN\t2000\t1000\t50\r\n2\t2\t\t2100.000\t1000.000\t50.000\r\n"
                   "3\t4\t\t2010\t1010\t51\r\n"},
        // The outputs for other programs have separators of their own.
        LayoutCase{"CsvWithHeader",
                   {"--layout", "csv", "--separator", "tab"},
                   "name,code,x,y,z,kind\r\n1,STN,1000.000,2000.000,50.000,station\r\n"
                   "2,,1000.000,2100.000,50.000,measured\r\n"
                   "4,,1010.000,2010.000,51.000,coordinate\r\n"},
        // WGS 84 longitude and latitude: cs2cs gives 10.5291742750, 0.0090195983 for the
        // station's E 2000 N 1000 of EPSG:32633.
        LayoutCase{"GeoJsonUtm33",
                   {"--layout", "geojson", "--crs", "EPSG:32633"},
                   "{\"type\":\"FeatureCollection\",\"features\":[\r\n"
                   "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":"
                   "[10.52917427,0.00901960,50.000]},\"properties\":{\"name\":\"1\",\"code\":"
                   "\"STN\",\"kind\":\"station\"}},\r\n"
                   "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":"
                   "[10.53007020,0.00901961,50.000]},\"properties\":{\"name\":\"2\",\"code\":\"\","
                   "\"kind\":\"measured\"}},\r\n"
                   "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":"
                   "[10.52926387,0.00910980,51.000]},\"properties\":{\"name\":\"4\",\"code\":\"\","
                   "\"kind\":\"coordinate\"}}\r\n]}\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// DXF has one CIRCLE entity per point inside ENTITIES, and the last line has no CRLF after EOF.
TEST_F(CliExport, DxfEndsWithEof) {
    const CliRun run = RunExport({"--layout", "6", "survey.raw", "-o", dir.FilePath("plan.dxf")});
    EXPECT_EQ(run.exitCode, 0);
    const QByteArray drawing = ReadFileBytes(dir.FilePath("plan.dxf"));
    EXPECT_TRUE(drawing.startsWith("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nCIRCLE\r\n"));
    EXPECT_TRUE(drawing.endsWith("0\r\nENDSEC\r\n0\r\nEOF"));
}

// The CgPoint text is X Y Z to three decimals, in the same order as layout 1, and three points
// give three elements.
TEST_F(CliExport, LandXmlHasOneCgPointPerPoint) {
    const CliRun run =
        RunExport({"--layout", "landxml", "survey.raw", "-o", dir.FilePath("plan.xml")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray xml = ReadFileBytes(dir.FilePath("plan.xml"));
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LandXML "));
    EXPECT_TRUE(
        xml.contains("    <CgPoint name=\"2\" code=\"\">1000.000 2100.000 50.000</CgPoint>\r\n"));
    EXPECT_EQ(xml.count("<CgPoint "), 3);
    EXPECT_TRUE(run.out.contains("3 points")) << run.out.toStdString();
}

// Points without numeric coordinates: the summary counts the points written, then says how many
// were left out, why and which.
TEST_F(CliExport, SummarySaysWhatWasLeftOut) {
    // Only the first row has three numbers. P2's X is "abc" and P3's A line has an empty Z, so
    // both are left out and listed by row and name. The first line still reads "1 points".
    dir.WriteFile("bad.raw", "B,1,,1,2,3\r\nB,P2,,abc,2,3\r\nA,P3,1,2,\r\n");
    const QString output = dir.FilePath("plan.dxf");
    const CliRun run = RunExport({"--layout", "6", "bad.raw", "-o", output});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(),
              QFileInfo(output).absoluteFilePath().toStdString() +
                  ": 1 points\n1 point written, 2 left out: X, Y or Z is not a number.\n"
                  "Row 2, point P2\nRow 3, point P3\n");
    EXPECT_EQ(ReadFileBytes(output).count("CIRCLE"), 1);
}

// The coordinate system: --crs, else the stored one, else the local grid; the settings file is
// only read.
TEST_F(CliExport, StoredSystemUnlessCrsSaysOtherwise) {
    // The settings file is written by hand. LandXML then carries its EPSG code, --crs replaces it,
    // and "--crs local" refuses GeoJSON with exit 2. The file's bytes stay the same through all
    // three runs.
    QFile file(settings.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Project]\nCrs=EPSG:32633\n");
    file.close();
    CliRun run = RunExport({"--layout", "landxml", "survey.raw", "-o", dir.FilePath("a.xml")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(
        ReadFileBytes(dir.FilePath("a.xml")).contains("<CoordinateSystem epsgCode=\"32633\""));
    run = RunExport(
        {"--layout", "landxml", "--crs", "EPSG:2056", "survey.raw", "-o", dir.FilePath("b.xml")});
    EXPECT_TRUE(
        ReadFileBytes(dir.FilePath("b.xml")).contains("<CoordinateSystem epsgCode=\"2056\""));
    run = RunExport({"--layout", "geojson", "--crs", "local", "survey.raw", "-o", "out"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(ReadFileBytes(settings.Path()), "[Project]\nCrs=EPSG:32633\n");
}

// A stored system that cannot be used (a hand-edited file) stops the outputs that use one, not
// the others.
TEST_F(CliExport, StoredSystemThatCannotBeUsed) {
    // A bad stored system is exit 1, not 2, because the command line itself was valid. No
    // GeoPackage is created, while CSV, which uses no system, still exports.
    QFile file(settings.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Project]\nCrs=EPSG:4326\n");
    file.close();
    CliRun run = RunExport({"--layout", "gpkg", "survey.raw", "-o", dir.FilePath("a.gpkg")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.startsWith("The settings' coordinate system (Crs=EPSG:4326 in [Project]) "
                           "cannot be used: EPSG:4326 (WGS 84) is a geographic system"))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.FilePath("a.gpkg")));
    run = RunExport({"--layout", "csv", "survey.raw", "-o", dir.FilePath("a.csv")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// "-o site" gains .shp, and the .shx, .dbf and .cpg files sit beside it under the same base name.
TEST_F(CliExport, ShapefileGetsItsExtension) {
    const CliRun run = RunExport({"--layout", "shp", "survey.raw", "-o", dir.FilePath("site")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), dir.FilePath("site.shp").toStdString() + ": 3 points\n");
    for (const char* part : {"site.shp", "site.shx", "site.dbf", "site.cpg"}) {
        EXPECT_TRUE(QFile::exists(dir.FilePath(part))) << part;
    }
    EXPECT_FALSE(QFile::exists(dir.FilePath("site.prj")));  // the local grid
}

// A disk that fills while GDAL writes (a file size limit stands in for it, even for root): the
// system's message with GDAL's reason, the earlier file kept, no temporary folder left.
TEST_F(CliExport, GisFileThatCannotBeWrittenToTheEnd) {
    // 20000 rows make the file large enough to pass the file size limit set below for both GIS
    // layouts.
    QByteArray points;
    for (int i = 1; i <= 20000; ++i) {
        points +=
            QStringLiteral("B,%1,FENCE,%2,%3,1\r\n").arg(i).arg(5000 + i).arg(3000 + i).toLatin1();
    }
    dir.WriteFile("big.raw", points);
    for (const char* layout : {"gpkg", "shp"}) {
        const QString target = dir.FilePath(QStringLiteral("site.") + QLatin1String(layout));
        // The target already holds "good", so a failed write must leave it that way.
        dir.WriteFile(QFileInfo(target).fileName(), "good");
        QProcess cli;
        // With SIGXFSZ ignored, going past the limit makes the write fail with an error instead of
        // killing the process. exec then replaces bash with the CLI: $0 is the CLI path and "$@"
        // the arguments after it.
        cli.start(QStringLiteral("/bin/bash"),
                  {"-c", "trap '' XFSZ; ulimit -f 300; exec \"$0\" \"$@\"",
                   QStringLiteral(VELLCOMM_CLI_PATH), "export", "--layout", layout, "big.raw", "-o",
                   target});
        ASSERT_TRUE(cli.waitForFinished(60000));
        const QByteArray err = cli.readAllStandardError();
        EXPECT_EQ(cli.exitCode(), 1) << layout;
        EXPECT_TRUE(err.startsWith("Write file failed!\n" + target.toUtf8() + "\n")) << err.data();
        // The first message is SQLite's text for the GeoPackage and the second the system's for
        // the shapefile; either one passes.
        EXPECT_TRUE(err.contains("disk I/O error") || err.contains("File too large")) << err.data();
        EXPECT_EQ(ReadFileBytes(target), "good");
    }
    // Hidden entries are listed too. After two failed writes only the inputs and the two untouched
    // targets remain: no temporary folder and no .shx, .dbf or .cpg beside site.shp.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"big.raw", "site.gpkg", "site.shp", "survey.raw"}));
}

struct SystemRefusalCase {
    const char* name;
    QStringList args;
    const char* message;  // after "vellcomm-cli: export: "
};

void PrintTo(const SystemRefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class CliExportSystemRefusals : public CliExport,
                                public ::testing::WithParamInterface<SystemRefusalCase> {};

// A system refused at exit 2 creates no output file.
TEST_P(CliExportSystemRefusals, ExitTwoWithTheReason) {
    const CliRun run = RunExport(GetParam().args + QStringList{"survey.raw", "-o", "out"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith(QByteArray("vellcomm-cli: export: ") + GetParam().message))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.FilePath("out")));
}

// GeoJSON and KML need a place on the earth, so the local grid is refused both when no system is
// stored and when "--crs local" asks for it. An EPSG code is refused if PROJ does not know it or
// if it is geographic, and a name without "EPSG:" is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Table, CliExportSystemRefusals,
    ::testing::Values(
        SystemRefusalCase{"GeoJsonOfTheLocalGrid",
                          {"--layout", "geojson"},
                          "GeoJSON holds WGS 84 longitude and latitude, and the local grid has no "
                          "place on the earth."},
        SystemRefusalCase{"KmlOfTheLocalGrid",
                          {"--layout", "kml", "--crs", "local"},
                          "KML holds WGS 84 longitude and latitude"},
        SystemRefusalCase{"UnknownCode",
                          {"--layout", "gpkg", "--crs", "EPSG:99999"},
                          "EPSG:99999 is not a coordinate system PROJ knows."},
        SystemRefusalCase{"Geographic",
                          {"--layout", "1", "--crs", "EPSG:4326"},
                          "EPSG:4326 (WGS 84) is a geographic system in degrees"},
        SystemRefusalCase{"NotACode",
                          {"--layout", "csv", "--crs", "utm33"},
                          "\"utm33\" is not a coordinate system: write EPSG: and its number"}),
    [](const auto& test) { return std::string(test.param.name); });

struct UsageCase {
    const char* name;
    QStringList args;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class CliExportUsage : public CliExport, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliExportUsage, IsRefusedWithTheUsageText) {
    const CliRun run = RunExport(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Usage:")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.FilePath("out")));
}

// Layout numbers 0 and 7 are refused, while the tests above use 1, 2, 5 and 6. Layout names must
// be lower case, and a usage error creates no output.
INSTANTIATE_TEST_SUITE_P(
    Table, CliExportUsage,
    ::testing::Values(
        UsageCase{"NoLayout", {"survey.raw", "-o", "out"}},
        UsageCase{"LayoutZero", {"--layout", "0", "survey.raw", "-o", "out"}},
        UsageCase{"LayoutSeven", {"--layout", "7", "survey.raw", "-o", "out"}},
        UsageCase{"LayoutNotANumber", {"--layout", "dxf", "survey.raw", "-o", "out"}},
        UsageCase{"LayoutNameInCapitals", {"--layout", "GeoJSON", "survey.raw", "-o", "out"}},
        UsageCase{"UnknownSeparator",
                  {"--layout", "1", "--separator", "semicolon", "survey.raw", "-o", "out"}},
        UsageCase{"NoOutput", {"--layout", "1", "survey.raw"}},
        UsageCase{"NoInput", {"--layout", "1", "-o", "out"}},
        UsageCase{"TwoInputs", {"--layout", "1", "a", "b", "-o", "out"}},
        UsageCase{"UnknownOption", {"--layout", "1", "--fast", "survey.raw", "-o", "out"}}),
    [](const auto& test) { return std::string(test.param.name); });

// --help is not a refusal: exit 0, with the usage text on stdout.
TEST_F(CliExport, HelpPrintsTheUsage) {
    const CliRun run = RunExport({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("vellcomm-cli export --layout N")) << run.out.toStdString();
}

// The input is read before the output is opened, so a missing input leaves no output behind.
TEST_F(CliExport, InputThatCannotBeRead) {
    const CliRun run = RunExport({"--layout", "1", "missing.raw", "-o", dir.FilePath("out")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("Open file failed!")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.FilePath("out")));
}

TEST_F(CliExport, OutputThatCannotBeCreated) {
    // survey.raw is a regular file, so no path can be created beneath it.
    const CliRun run = RunExport({"--layout", "1", "survey.raw", "-o", "survey.raw/out"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("Open file failed!")) << run.err.toStdString();
}

TEST_F(CliExport, FullDiskFailsWithAMessageNamingTheFile) {
    // /dev/full opens but fails every write, which reaches the write error. stdout stays empty
    // because no summary is printed for a failed file.
    const CliRun run = RunExport({"--layout", "6", "survey.raw", "-o", "/dev/full"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("Write file failed!\n/dev/full\n")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace

namespace {

// An output that is the input (by name, or through a hard or symbolic link) is refused and the
// input left as it was, for every command that reads one file and writes another.
TEST_F(CliExport, AnOutputThatIsTheInputIsRefused) {
    // survey.raw's bytes are kept, and the symbolic and hard links to it are made with QFile::link
    // and link(2).
    const QByteArray before = ReadFileBytes(dir.FilePath("survey.raw"));
    ASSERT_TRUE(QFile::link(dir.FilePath("survey.raw"), dir.FilePath("symlink.raw")));
    ASSERT_EQ(::link(dir.FilePath("survey.raw").toLocal8Bit().constData(),
                     dir.FilePath("hardlink.raw").toLocal8Bit().constData()),
              0);
    // Three commands, each ending in -o so that the output name can be appended.
    const QList<QStringList> commands = {{"export", "--layout", "1", "survey.raw", "-o"},
                                         {"report", "da", "survey.raw", "-o"},
                                         {"import", "--layout", "1", "survey.raw", "-o"}};
    for (const QStringList& command : commands) {
        // Each of the nine runs must fail with exit 1 and leave survey.raw unchanged, so the
        // same-file test compares files, not names.
        for (const QString output : {"survey.raw", "symlink.raw", "hardlink.raw"}) {
            SCOPED_TRACE((command.join(' ') + ' ' + output).toStdString());
            const CliRun run = RunCli(command + QStringList{output});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.startsWith("The output is the same file as the input"));
            EXPECT_EQ(ReadFileBytes(dir.FilePath("survey.raw")), before);
        }
    }
}

}  // namespace
