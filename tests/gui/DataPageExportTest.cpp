/*
 * Drives the data page's coordinate export end to end through its modal Output data type dialog,
 * with a ScriptedDesktop that answers save dialogs from queued paths and records messages and
 * opened files. Each test fills or changes the grid, then calls Export with an answer that picks a
 * layout index, a separator button and a path. It then checks the bytes written, the messages
 * shown and which files were opened. SetUp fills four grid rows, and a parameterized suite repeats
 * the left-out-point check over four layouts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <tuple>

#include "convert/PointLayout.h"
#include "convert/ui/COutputTypeDlg.h"
#include "geo/ProjectSystem.h"
#include "grid/GridModel.h"
#include "platform/Desktop.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

class DataPageExport : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::CreateSettingsKeys();
        // A station, a measurement from it, an angle record (skipped) and an A point.
        const char* const rows[][7] = {{"C", "1", "STN", "1000", "2000", "50", "1.5"},
                                       {"E", "2", "", "90", "90", "1.5", "100"},
                                       {"D", "3", "", "90", "90", "", ""},
                                       {"A", "4", "1010", "2010", "51", "", ""}};
        // Rows count from 1 because row 0 holds the headings, and cells go into columns 1 to 7
        // because column 0 holds the row number.
        int row = 0;
        for (const auto& cells : rows) {
            ++row;
            for (int col = 1; col <= 7; ++col) {
                page.Grid().SetTextMatrix(row, col, QString::fromLatin1(cells[col - 1]));
            }
        }
    }

    // Runs Coor Export; `answer` works the Output data type dialog once it is up. A dialog the
    // answer leaves open is cancelled, so a failing test cannot hang.
    void Export(const std::function<void(COutputTypeDlg&)>& answer) {
        // Stays false if the timer never found the dialog up, which the EXPECT after the export
        // catches.
        bool answered = false;
        // ExportCoordinates blocks in the dialog's modal loop, so this zero-time timer fires
        // inside that loop while the dialog is the active modal widget; the [&] captures stay
        // valid because Export returns only after ExportCoordinates does.
        QTimer::singleShot(0, &page, [&] {
            auto* dialog = qobject_cast<COutputTypeDlg*>(QApplication::activeModalWidget());
            // An ASSERT here only leaves the lambda, so answered stays false and the test still
            // fails.
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
            // Rejecting a dialog the answer left open ends the modal loop, so ExportCoordinates
            // returns instead of waiting.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        page.ExportCoordinates();
        EXPECT_TRUE(answered);
    }

    // Picks the layout and the separator, browses (the desktop answers with `path`), OK.
    std::function<void(COutputTypeDlg&)> Choose(int layout, const char* separatorButton,
                                                const QString& path) {
        // The path is copied into the closure because the function runs later, inside Export's
        // timer.
        return [this, layout, separatorButton, path](COutputTypeDlg& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("layoutList"))->setCurrentIndex(layout);
            QTest::mouseClick(dialog.findChild<QRadioButton*>(QLatin1String(separatorButton)),
                              Qt::LeftButton);
            // Set before Browse, so the scripted save dialog hands back this path.
            desktop.saveAnswers = {path};
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("browseButton")),
                              Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        };
    }

    // Members are built in this order, so page, which is built from desktop, comes last and is
    // destroyed first.
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CDataPage page{desktop};
};

TEST_F(DataPageExport, WritesTheFileAndOpensIt) {
    const QString path = dir.FilePath("points.txt");
    Export(Choose(4, "tabButton", path));
    EXPECT_TRUE(desktop.messages.isEmpty());
    // Rows are numbered 1 to 3, with the grid's point number next; the D row is skipped, so A
    // point 4 comes third. The second coordinate column is written first: the station's 1000, 2000
    // becomes 2000 then 1000, and the E row's point comes out 100 further, at 2100.000.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("1\t1\tSTN\t2000\t1000\t50\r\n"
                                              "2\t2\t\t2100.000\t1000.000\t50.000\r\n"
                                              "3\t4\t\t2010\t1010\t51\r\n"));
    EXPECT_EQ(desktop.openedFiles, QStringList{path});
}

// The export goes ahead with check errors outstanding, and its message says so.
TEST_F(DataPageExport, SaysWhenChecksFoundErrors) {
    // Row 2's distance column; with 0 the checks find one error, yet the summary still counts 3
    // points.
    page.Grid().SetTextMatrix(2, 7, QStringLiteral("0"));  // a zero distance
    QStringList summaries;
    // The first argument of FileWritten is the summary, collected so the test can check that it is
    // sent exactly once.
    QObject::connect(&page, &CDataPage::FileWritten,
                     [&](const QString& summary, const QString&, bool) { summaries << summary; });
    const QString path = dir.FilePath("points.txt");
    Export(Choose(0, "commaButton", path));
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(
        summaries[0],
        QStringLiteral("3 points written to %1; 1 check error outstanding (see Checks)").arg(path));
    EXPECT_EQ(desktop.openedFiles, QStringList{path});
}

TEST_F(DataPageExport, DxfDrawing) {
    const QString path = dir.FilePath("plan.dxf");
    Export(Choose(5, "commaButton", path));
    const QByteArray drawing = ReadFileBytes(path);
    // The first CIRCLE is the station: its 10, 20 and 30 values are 2000, 1000 and 50 from row 1.
    EXPECT_TRUE(
        drawing.startsWith("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nCIRCLE\r\n8\r\nNOKTA\r\n"
                           "10\r\n2000\r\n20\r\n1000\r\n30\r\n50\r\n"));
    EXPECT_TRUE(drawing.endsWith("\r\n50\r\n45\r\n0\r\nENDSEC\r\n0\r\nEOF"));
    // One circle per written point; the skipped D row gets none.
    EXPECT_EQ(drawing.count("CIRCLE\r\n"), 3);
    EXPECT_EQ(desktop.openedFiles, QStringList{path});
}

// The DXF for CAD draws with the table in use; a table with a fault writes nothing and says why.
TEST_F(DataPageExport, DxfForCadUsesTheTableInUse) {
    const QString path = dir.FilePath("site.dxf");
    Export(Choose(9, "commaButton", path));
    EXPECT_TRUE(desktop.messages.isEmpty());
    const QByteArray drawing = ReadFileBytes(path);
    EXPECT_TRUE(drawing.contains("$ACADVER\r\n1\r\nAC1009\r\n"));
    // One INSERT per written point.
    EXPECT_EQ(drawing.count("\r\nINSERT\r\n"), 3);
    EXPECT_TRUE(drawing.contains("\r\nLAYER\r\n2\r\nSTATIONS\r\n"));
    EXPECT_EQ(desktop.openedFiles, QStringList{path});

    dir.WriteFile("codes.txt", "[codes]\nSTN, STN, 300, dot, none\n");
    // The table is saved after the first export, so only the second export reads it.
    ASSERT_TRUE(SettingsStore::SaveValue("Codes", "Table", dir.FilePath("codes.txt")));
    const QString broken = dir.FilePath("broken.dxf");
    Export(Choose(9, "commaButton", broken));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Code table, line 2: colour"));
    // A table fault stops the export before the file is created.
    EXPECT_FALSE(QFile::exists(broken));
}

// One case of the left-out suite: the test-name suffix, the layout index, the file name and the
// bytes the file must start with.
struct LeftOutCase {
    const char* name;
    int layout;
    const char* file;
    const char* begins;
};

// gtest prints a parameter through this, so a failing case shows its name rather than its raw
// bytes.
void PrintTo(const LeftOutCase& c, std::ostream* os) {
    *os << c.name;
}

class DataPageExportLeftOut : public DataPageExport,
                              public ::testing::WithParamInterface<LeftOutCase> {};

// A point whose X is no number: the formats without a place for text leave it out and say so
// before the file opens.
TEST_P(DataPageExportLeftOut, SaysWhatWasLeftOutAndOpensTheFile) {
    // GeoJSON is refused without a project system, so one is saved; the other layouts run with it
    // too.
    ASSERT_TRUE(Geo::SaveProjectSystem(*Geo::FindEpsg(32633).system));  // for GeoJSON
    page.Grid().SetTextMatrix(5, 1, QStringLiteral("B"));
    page.Grid().SetTextMatrix(5, 2, QStringLiteral("P5"));
    // '12.5m' is not a number, so point P5 must be missing from every layout in the table.
    page.Grid().SetTextMatrix(5, 4, QStringLiteral("12.5m"));
    const QString path = dir.FilePath(QString::fromLatin1(GetParam().file));
    Export(Choose(GetParam().layout, "commaButton", path));
    // The summary counts 3 points written and names the left-out point by its row and name.
    EXPECT_EQ(desktop.MessageTexts(),
              QStringList{"3 points written, 1 left out: X, Y or Z is not a number.\n"
                          "Row 5, point P5"});
    EXPECT_TRUE(ReadFileBytes(path).startsWith(GetParam().begins));
    EXPECT_FALSE(ReadFileBytes(path).contains("P5"));
    EXPECT_EQ(desktop.openedFiles, QStringList{path});
}

// The lambda turns each case's name into the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, DataPageExportLeftOut,
    ::testing::Values(LeftOutCase{"Dxf", 5, "plan.dxf", "0\r\nSECTION\r\n"},
                      LeftOutCase{"GeoJson", 6, "plan.geojson", "{\"type\":\"FeatureCollection\""},
                      LeftOutCase{"LandXml", 7, "plan.xml", "<?xml version=\"1.0\""},
                      LeftOutCase{"Csv", 8, "plan.csv", "name,code,x,y,z,kind\r\n1,STN,"}),
    [](const auto& test) { return std::string(test.param.name); });

// GeoJSON of the local grid: the reason and what to do, no file, nothing opened.
TEST_F(DataPageExport, GeoJsonOfTheLocalGridIsRefused) {
    const QString path = dir.FilePath("plan.geojson");
    // Nothing in this test saves a project system, so the export sees only the local grid.
    Export(Choose(static_cast<int>(PointLayout::GeoJson), "commaButton", path));
    ASSERT_EQ(desktop.MessageTexts().size(), 1);
    EXPECT_TRUE(desktop.MessageTexts().first().startsWith(
        "GeoJSON holds WGS 84 longitude and latitude, and the local grid has no place"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(desktop.openedFiles.isEmpty());
}

// The GIS files come after every other entry; a Shapefile named without .shp gets it.
TEST_F(DataPageExport, GisFilesInTheProjectSystem) {
    ASSERT_TRUE(Geo::SaveProjectSystem(*Geo::FindEpsg(32633).system));
    // Each pass runs a full export of its own.
    for (const auto& [layout, name, written] :
         {std::tuple{PointLayout::GeoPackage, "plan.gpkg", "plan.gpkg"},
          std::tuple{PointLayout::Shapefile, "plan", "plan.shp"},
          std::tuple{PointLayout::Kml, "plan.kml", "plan.kml"}}) {
        // Cleared on each pass so each check sees only that pass's opened file.
        desktop.openedFiles.clear();
        // For the Shapefile the path is given without an extension, and the opened path must end
        // in .shp.
        Export(Choose(static_cast<int>(layout), "commaButton", dir.FilePath(name)));
        EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.MessageTexts().join('\n').toStdString();
        EXPECT_EQ(desktop.openedFiles, QStringList{dir.FilePath(written)});
    }
    // Checked once after all three passes: a plan.prj must exist beside the GIS files.
    EXPECT_TRUE(QFile::exists(dir.FilePath("plan.prj")));
}

TEST_F(DataPageExport, EmptyGridStillWritesAndOpensTheFile) {
    // OnClear empties the grid, yet the DXF still gets its section and EOF framing, with no
    // entities in between.
    page.OnClear();
    const QString path = dir.FilePath("empty.dxf");
    Export(Choose(5, "commaButton", path));
    EXPECT_EQ(ReadFileBytes(path),
              QByteArray("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF"));
    EXPECT_EQ(desktop.openedFiles, QStringList{path});
}

TEST_F(DataPageExport, CancelWritesNothing) {
    // Cancel closes the dialog itself, so Export's reject is not needed.
    Export([](COutputTypeDlg& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")),
                          Qt::LeftButton);
    });
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_TRUE(desktop.openedFiles.isEmpty());
    // Not even an empty file may appear in the folder.
    EXPECT_TRUE(QDir(dir.Path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DataPageExport, FileThatCannotBeCreated) {
    // A plain file named 'file' makes 'file/points.txt' impossible to create, so the export fails
    // at the open step.
    dir.WriteFile("file", "not a folder");
    Export(Choose(0, "commaButton", dir.FilePath("file/points.txt")));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].text, "Open file failed!");
    EXPECT_EQ(desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_TRUE(desktop.openedFiles.isEmpty());
}

TEST_F(DataPageExport, FullDiskIsReportedAndNothingOpened) {
    // /dev/full opens but fails every write with no space left, so this reaches the write error
    // instead of the open error; the message carries the path on its second line.
    Export(Choose(5, "commaButton", QStringLiteral("/dev/full")));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Write file failed!\n/dev/full\n"))
        << desktop.messages[0].text.toStdString();
    EXPECT_EQ(desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_TRUE(desktop.openedFiles.isEmpty());
}

}  // namespace
