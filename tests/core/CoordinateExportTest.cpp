/*
 * Checks the coordinate export against grids filled the way a download leaves them. Each record
 * row becomes one CR LF terminated line in a text layout, or DXF entities, and measurement rows
 * are reduced to coordinates from the latest station row. FillGrid builds a grid, Export and Lines
 * give the actual and expected bytes, and ExportFixture supplies one mixed grid shared by the
 * layout, DXF and device tests. Further tables cover the reduction arithmetic, point numbering and
 * trimming. The failure tests run a FillingDevice, /dev/full, a missing folder and a file size
 * limit against the shared BigGrid.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <vector>

#include <sys/resource.h>

#include "convert/CoordinateExport.h"
#include "convert/Dxf.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "support/TestDirs.h"

namespace {

// Vectors, not initializer lists: the test tables keep their rows beyond one expression.
using Cells = std::vector<const char*>;
using Rows = std::vector<Cells>;

// A grid as a download leaves it: titles in row 0, one record per row from row 1.
void FillGrid(GridModel& grid, const Rows& rows) {
    // Records start at row 1 because row is incremented before use, so row 0 keeps whatever
    // ClearAndReset leaves there.
    GridLayout::ClearAndReset(grid);
    int row = 0;
    for (const Cells& cells : rows) {
        ++row;
        // The grid grows only when the next record would fall past its end: for the tenth record
        // row is 10, so a grid of 10 rows is set to 11.
        if (row >= grid.Rows()) {
            grid.SetRows(row + 1);
        }
        int col = 0;
        for (const char* text : cells) {
            // Cells go to columns 1 onward, so the kind letter lands in column 1 and column 0 is
            // never written by the fill.
            grid.SetTextMatrix(row, ++col, QString::fromUtf8(text));
        }
    }
}

// The separator defaults to a comma, which the reduction and numbering tables below expect.
QByteArray Export(const GridModel& grid, PointLayout layout, const QString& separator = ",") {
    return CoordinateExport::Format(grid, {layout, separator});
}

// Lines joined with CR LF, '|' standing for the separator.
QByteArray Lines(const std::vector<const char*>& lines, const QByteArray& separator) {
    QByteArray out;
    for (const char* line : lines) {
        // Every line ends with CR LF, the last one included, matching an export that also
        // terminates its final record.
        out += QByteArray(line).replace('|', separator) + "\r\n";
    }
    return out;
}

// Station, B, A and measurement rows, rows that are skipped for their kind letter, and rows
// without point numbers.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // After the kind letter come point number, code, X, Y, Z and a seventh cell. A rows have
        // no code cell, so their X, Y and Z sit one column left. E rows carry V, Hz, a target
        // height and a distance in place of coordinates, as the expected records show. The "c "
        // row is neither written nor used as a station, while "  b" is written.
        FillGrid(m_grid, {
                             {"C", "ST1", "STN", "1000", "2000", "50", "1.5"},
                             {"B", "B7", "TREE", " 1010.5", "2020.25", "51", "ignored"},
                             {"A", "A3", "1030", "2040", "52", "ignored", "ignored"},
                             {"E", "E2", "WALL", "90", "90", "1.5", "100"},
                             {"D", "D1", "", "90", "90", "", ""},
                             {"", "N1", "", "1", "2", "3", ""},
                             {"  b", "", "CODE ", "1", "2", "3", ""},
                             {"c ", "C9", "", "9", "9", "9", "9"},
                             {"X", "X1", "", "1", "2", "3", ""},
                             {"e", " ", "", "0", "0", "1.5", "100"},
                         });
    }

    // SetUp rebuilds the grid for each test, so no test sees another's changes.
    GridModel m_grid;
};

struct LayoutCase {
    const char* name;
    PointLayout layout;
    std::vector<const char*> lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryLayout : public ExportFixture, public ::testing::WithParamInterface<LayoutCase> {};

// One expected table serves all three separators because Lines substitutes each one for '|'.
// Records with an empty code still end in a trailing separator, a space or a tab included.
TEST_P(EveryLayout, WithEverySeparator) {
    for (const char* separator : {",", " ", "\t"}) {
        SCOPED_TRACE(::testing::Message() << "separator '" << separator << "'");
        EXPECT_EQ(Export(m_grid, GetParam().layout, QString::fromLatin1(separator)),
                  Lines(GetParam().lines, separator));
    }
}

// Records in grid order: the station, B and A rows copied (X of the B row without its leading
// space), the measurement reduced from the station, the "  b" row numbered 4 (four records
// before it), the "e" row (V 0, straight up) numbered 5.
INSTANTIATE_TEST_SUITE_P(
    Fixture, EveryLayout,
    ::testing::Values(LayoutCase{"PtXYZCode",
                                 PointLayout::PtXYZCode,
                                 {"ST1|1000|2000|50|STN", "B7|1010.5|2020.25|51|TREE",
                                  "A3|1030|2040|52|", "E2|1000.000|2100.000|50.000|WALL",
                                  "4|1|2|3|CODE", "5|1000.000|2000.000|150.000|"}},
                      LayoutCase{"PtYXZCode",
                                 PointLayout::PtYXZCode,
                                 {"ST1|2000|1000|50|STN", "B7|2020.25|1010.5|51|TREE",
                                  "A3|2040|1030|52|", "E2|2100.000|1000.000|50.000|WALL",
                                  "4|2|1|3|CODE", "5|2000.000|1000.000|150.000|"}},
                      LayoutCase{"PtCodeXYZ",
                                 PointLayout::PtCodeXYZ,
                                 {"ST1|STN|1000|2000|50", "B7|TREE|1010.5|2020.25|51",
                                  "A3||1030|2040|52", "E2|WALL|1000.000|2100.000|50.000",
                                  "4|CODE|1|2|3", "5||1000.000|2000.000|150.000"}},
                      LayoutCase{"PtCodeYXZ",
                                 PointLayout::PtCodeYXZ,
                                 {"ST1|STN|2000|1000|50", "B7|TREE|2020.25|1010.5|51",
                                  "A3||2040|1030|52", "E2|WALL|2100.000|1000.000|50.000",
                                  "4|CODE|2|1|3", "5||2000.000|1000.000|150.000"}},
                      LayoutCase{"NumPtCodeYXZ",
                                 PointLayout::NumPtCodeYXZ,
                                 {"1|ST1|STN|2000|1000|50", "2|B7|TREE|2020.25|1010.5|51",
                                  "3|A3||2040|1030|52", "4|E2|WALL|2100.000|1000.000|50.000",
                                  "5|4|CODE|2|1|3", "6|5||2000.000|1000.000|150.000"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The expected entities come from the same six records the text layouts write. Their X, Y and Z
// are text: copied values stay as typed, reduced ones have three decimals. The loop shows that the
// separator, even an empty one, changes nothing in DXF.
TEST_F(ExportFixture, DxfIsHeaderEntityGroupsTrailerWhateverTheSeparator) {
    RecordBuffer expected;
    Dxf::AppendHeader(expected, LineEnds::Disk);
    // Every expected point has an empty second field, although STN and WALL reach the text
    // layouts.
    const PointFields points[] = {
        {"ST1", "", "1000", "2000", "50"}, {"B7", "", "1010.5", "2020.25", "51"},
        {"A3", "", "1030", "2040", "52"},  {"E2", "", "1000.000", "2100.000", "50.000"},
        {"4", "", "1", "2", "3"},          {"5", "", "1000.000", "2000.000", "150.000"}};
    for (const PointFields& point : points) {
        Dxf::AppendPointEntities(expected, point, LineEnds::Disk);
    }
    Dxf::AppendTrailer(expected, LineEnds::Disk);
    for (const char* separator : {",", " ", "\t", ""}) {
        EXPECT_EQ(Export(m_grid, PointLayout::Dxf, QString::fromLatin1(separator)).toStdString(),
                  expected);
    }
}

// -1 is none of the PointLayout values used above. Write still walks the grid and reports success
// and its 6 records, but it emits no bytes.
TEST_F(ExportFixture, PositionOutsideTheListWritesNothingButCounts) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const CoordinateExport::Result result =
        CoordinateExport::Write(m_grid, {static_cast<PointLayout>(-1), ","}, buffer);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.records, 6);
    EXPECT_TRUE(buffer.data().isEmpty());
}

// Writing to a device and Format must agree byte for byte, so a difference between the two paths
// shows here.
TEST_F(ExportFixture, DeviceGetsTheSameBytes) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const CoordinateExport::Result result =
        CoordinateExport::Write(m_grid, {PointLayout::NumPtCodeYXZ, "\t"}, buffer);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.records, 6);
    EXPECT_EQ(buffer.data(), Export(m_grid, PointLayout::NumPtCodeYXZ, "\t"));
}

// Each case is a small grid and the expected last record, written with PtXYZCode and a comma as
// point, X, Y, Z, code.
struct ReductionCase {
    const char* name;
    Rows rows;
    const char* lastLine;  // layout (1), comma
};

void PrintTo(const ReductionCase& c, std::ostream* os) {
    *os << c.name;
}

class MeasurementReduction : public ::testing::TestWithParam<ReductionCase> {};

// The cases trace this reduction, with angles in degrees: h = d·sin V, X = station X + h·cos Hz, Y
// = station Y + h·sin Hz, Z = station Z + instrument height − target height + d·cos V. For Sloped,
// h = 10·sin 60 = 8.660, so X and Y each gain 8.660·0.7071 = 6.124, and Z = 50 + 1.5 − 2 + 5 =
// 54.5.
TEST_P(MeasurementReduction, FromTheLatestStation) {
    GridModel grid;
    FillGrid(grid, GetParam().rows);
    // Splitting on '\n' leaves an empty final element after the closing CR LF. The last record is
    // therefore the second-to-last element and still ends in '\r'.
    const QList<QByteArray> lines = Export(grid, PointLayout::PtXYZCode).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], QByteArray(GetParam().lastLine) + "\r");
}

// The station sits at X 1000, Y 2000, Z 50, and the reductions add its seventh cell, 1.5, to Z as
// instrument height.
const Cells kStation = {"C", "1", "", "1000", "2000", "50", "1.5"};

INSTANTIATE_TEST_SUITE_P(
    Table, MeasurementReduction,
    ::testing::Values(
        // cos 90 is 6e-17, not 0: X stays 1000 within rounding.
        ReductionCase{"LevelEast",
                      {kStation, {"E", "2", "", "90", "90", "1.5", "100"}},
                      "2,1000.000,2100.000,50.000,"},
        // h = 0: the station's X and Y; Z = 50 + 1.5 - 1.5 + 100.
        ReductionCase{"StraightUp",
                      {kStation, {"E", "2", "", "0", "90", "1.5", "100"}},
                      "2,1000.000,2000.000,150.000,"},
        ReductionCase{"LevelSouth",
                      {kStation, {"E", "2", "T", "90", "180", "1.5", "100"}},
                      "2,900.000,2000.000,50.000,T"},
        ReductionCase{"Sloped",
                      {kStation, {"E", "2", "", "60", "45", "2", "10"}},
                      "2,1006.124,2006.124,54.500,"},
        // Before any station: the origin with zero heights.
        ReductionCase{"BeforeAnyStation",
                      {{"E", "2", "", "90", "0", "1.5", "100"}},
                      "2,100.000,0.000,-1.500,"},
        ReductionCase{
            "LatestStationWins",
            {kStation, {"c", "9", "", "0", "0", "10", "0"}, {"E", "2", "", "90", "90", "0", "5"}},
            "2,0.000,5.000,10.000,"},
        // Numbers are read as far as they go: "100m" is 100, "1.5 m" is 1.5, "abc" is 0.
        ReductionCase{"UnitsAndTextInCells",
                      {{"C", "1", "", " 1000", "2000abc", "50", "1.5 m"},
                       {"E", "2", "", "90", "90", "abc", "100m"}},
                      "2,1000.000,2100.000,51.500,"},
        // A B row is no station.
        ReductionCase{"BRowIsNoStation",
                      {kStation, {"B", "5", "", "0", "0", "0"}, {"E", "2", "", "0", "0", "0", "1"}},
                      "2,1000.000,2000.000,52.500,"}),
    [](const auto& test) { return std::string(test.param.name); });

// A blank point number, empty or spaces only, becomes the count of records written before it. The
// A row is first, so it gets 0; the D row is skipped; the "a" row follows one record, so it gets
// 1. The leading column is the running count from 1.
TEST(CoordinateExport, EmptyPointNumbersAreTheRecordsWrittenBefore) {
    GridModel grid;
    FillGrid(grid, {{"A", "", "1", "2", "3"}, {"D", "", "", "", ""}, {"a", "  ", "4", "5", "6"}});
    EXPECT_EQ(Export(grid, PointLayout::NumPtCodeYXZ), QByteArray("1,0,,2,1,3\r\n2,1,,5,4,6\r\n"));
}

// Point number and code keep their leading space and lose the trailing space or tab, while X keeps
// its trailing space here. In the fixture, X " 1010.5" lost its leading space instead.
TEST(CoordinateExport, PointNumberAndCodeLoseTrailingSpacesOnly) {
    GridModel grid;
    FillGrid(grid, {{"B", " 12 ", " TREE\t", "1 ", "2", "3"}});
    EXPECT_EQ(Export(grid, PointLayout::PtCodeXYZ), QByteArray(" 12, TREE,1 ,2,3\r\n"));
}

// With no records the text export is empty, but DXF still writes its section skeleton, and its
// final EOF has no CR LF.
TEST(CoordinateExport, OnlyTheTitleRowGivesAnEmptyFile) {
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    EXPECT_EQ(Export(grid, PointLayout::PtXYZCode), QByteArray());
    EXPECT_EQ(Export(grid, PointLayout::Dxf),
              QByteArray("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF"));
}

// 40000 is past 32767, the largest signed 16-bit value, and the expected first and last lines show
// that neither the running count nor the blank-number fallback wraps.
TEST(CoordinateExport, RecordNumbersPastSixteenBits) {
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    constexpr int kPoints = 40000;
    {
        // BulkUpdate lives only in this block, so its scope has closed before Export reads the
        // grid.
        GridModel::BulkUpdate bulk(grid);
        grid.SetRows(kPoints + 1);
        for (int row = 1; row <= kPoints; ++row) {
            grid.SetTextMatrix(row, 1, QStringLiteral("A"));
        }
    }
    const QByteArray file = Export(grid, PointLayout::NumPtCodeYXZ);
    // Each row holds only A, so the first line is record 1 with point number 0, and the last is
    // record 40000 with point number 39999.
    EXPECT_TRUE(file.startsWith("1,0,,,,\r\n"));
    EXPECT_TRUE(file.endsWith("\r\n40000,39999,,,,\r\n"));
}

// A device that takes a few bytes and then refuses, like a disk that fills up.
class FillingDevice : public QIODevice {
public:
    // The device opens itself write-only so it can be passed to Write without further set-up.
    explicit FillingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A chunk larger than the remaining room is refused whole, never partly written. Once 1000
    // bytes of a 1000-byte device are used, the next non-empty write fails.
    qint64 writeData(const char*, qint64 size) override {
        if (size > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

// The grid is built once and shared by the failure tests; the row check rebuilds it only if it has
// fewer than 1000 rows. It holds 20000 B records numbered 1 to 20000 at the same coordinates, far
// more than the 1000-byte device or the 64 KiB file limit can take.
GridModel& BigGrid() {
    static GridModel grid;
    if (grid.Rows() < 1000) {
        GridLayout::ClearAndReset(grid);
        GridModel::BulkUpdate bulk(grid);
        grid.SetRows(20001);
        for (int row = 1; row < grid.Rows(); ++row) {
            grid.SetTextMatrix(row, 1, QStringLiteral("B"));
            grid.SetTextMatrix(row, 2, QString::number(row));
            grid.SetTextMatrix(row, 4, QStringLiteral("1000.000"));
            grid.SetTextMatrix(row, 5, QStringLiteral("2000.000"));
            grid.SetTextMatrix(row, 6, QStringLiteral("50.000"));
        }
    }
    return grid;
}

// The failure reason is the device's own error string, passed through unchanged.
TEST(CoordinateExportFailure, RefusedWriteEndsTheExport) {
    FillingDevice device(1000);
    const CoordinateExport::Result result =
        CoordinateExport::Write(BigGrid(), {PointLayout::Dxf, ","}, device);
    EXPECT_EQ(result.file.status, FileResult::Status::WriteFailed);
    EXPECT_EQ(result.file.reason, QStringLiteral("No space left on device"));
}

// On Linux, opening /dev/full succeeds and every write to it fails for lack of space, so this
// reaches the write failure path of WriteFile.
TEST(CoordinateExportFailure, FullDisk) {
    const CoordinateExport::Result result =
        CoordinateExport::WriteFile(BigGrid(), {PointLayout::PtXYZCode, ","}, "/dev/full");
    EXPECT_EQ(result.file.status, FileResult::Status::WriteFailed);
    EXPECT_FALSE(result.file.reason.isEmpty());
}

// The parent folder is missing, so the failure comes at open time, before any record is written.
TEST(CoordinateExportFailure, FolderThatDoesNotExist) {
    QTemporaryDir dir;
    const CoordinateExport::Result result = CoordinateExport::WriteFile(
        BigGrid(), {PointLayout::PtXYZCode, ","}, dir.filePath("missing/out.txt"));
    EXPECT_EQ(result.file.status, FileResult::Status::OpenFailed);
}

// A file size limit makes the write fail midway on an ordinary file, as a full disk would.
class FileSizeLimit {
public:
    // Only the soft limit changes, so the destructor can raise it back to the saved value.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the signal
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and the earlier SIGXFSZ handler, so tests after this one write
    // without a cap.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// Besides failing, the export must leave the old bytes intact, and the folder must end up holding
// points.txt alone.
TEST(CoordinateExportFailure, FailedWriteKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("points.txt");
    {
        QFile good(path);
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        good.write("good file\r\n");
    }
    CoordinateExport::Result result;
    {
        // The limit covers only the failing write; leaving the block restores it before the second
        // export.
        const FileSizeLimit limit(rlim_t{64} * 1024);
        result = CoordinateExport::WriteFile(BigGrid(), {PointLayout::Dxf, ","}, path);
    }
    EXPECT_EQ(result.file.status, FileResult::Status::WriteFailed);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("good file\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"points.txt"});

    // Without the limit the same export replaces it.
    result = CoordinateExport::WriteFile(BigGrid(), {PointLayout::PtXYZCode, ","}, path);
    EXPECT_TRUE(result.Ok());
    // There are 20000 records, one per B row, and copied coordinates keep their grid text, so the
    // first line shows 1000.000 as typed.
    EXPECT_EQ(result.records, 20000);
    EXPECT_TRUE(ReadFileBytes(path).startsWith("1,1000.000,2000.000,50.000,\r\n"));
}

}  // namespace
