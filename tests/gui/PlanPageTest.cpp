/*
 * Tests the Plan tab, whose model and canvas follow the data page's grid. The fixture builds a
 * frame at 900 by 650, shows it, switches to tab index 2 and fills the grid with a small survey
 * through FillSurvey. The tests check that grid edits, Clear and whole loads reach the plan, with
 * polling because the reload is deferred through a timer. They also check that selection passes
 * between canvas and grid both ways; that the wheel, drag and keys zoom and pan; that the status
 * bar shows the position under the cursor; and that saved PNG and SVG pictures put symbols at the
 * right pixels. The last test checks that code line work and the legend appear only when codes are
 * on.
 */
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app/CMainFrame.h"
#include "app/MainStatusBar.h"
#include "app/MainView.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "plan/PlanModel.h"
#include "plan/render/PlanPainter.h"
#include "plan/render/PlanPicture.h"
#include "plan/ui/PlanCanvas.h"
#include "plan/ui/PlanPage.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

// A station with a backsight and two measurements, a coordinate record, and one record whose
// X is no number.
void FillSurvey(GridModel& grid) {
    // Each row starts with a record kind: C station, B backsight, E measurement, A coordinate.
    // Grid rows and columns are 1-based here, so ST1 is row 1 and K2, whose X is "n/a", is row 6.
    const std::vector<std::vector<const char*>> rows = {
        {"C", "ST1", "STN", "1000", "2000", "50", "1.5"},
        {"B", "BS1", "", "1040", "2000", "50"},
        {"E", "P1", "TOPO", "90", "90", "1.5", "30"},
        {"E", "P2", "TOPO", "90", "200", "1.5", "20"},
        {"A", "K1", "980", "2040", "49.5"},
        {"A", "K2", "n/a", "2040", "49.5"},
    };
    // The BulkUpdate object lives for the rest of the function, so it covers every SetTextMatrix
    // call below.
    GridModel::BulkUpdate bulk(grid);
    int row = 0;
    for (const auto& cells : rows) {
        ++row;
        int col = 0;
        for (const char* text : cells) {
            // The pre-increment starts the columns at 1, so the record kind goes in column 1, the
            // name in 2 and the first number in 3.
            grid.SetTextMatrix(row, ++col, QString::fromUtf8(text));
        }
    }
}

class PlanPageTest : public ::testing::Test {
protected:
    // The plan tab is made current before the grid is filled, so the tests start with the plan on
    // screen.
    void SetUp() override {
        frame.resize(900, 650);
        frame.show();
        frame.View()->TabControl()->setCurrentIndex(2);
        plan = frame.View()->Plan();
        canvas = plan->Canvas();
        FillSurvey(frame.View()->DataPage()->Grid());
    }

    GridModel& Grid() { return frame.View()->DataPage()->Grid(); }
    QItemSelectionModel& GridSelection() {
        return *frame.View()->DataPage()->GridWidget()->selectionModel();
    }
    QString LeftOutLine() const {
        return plan->findChild<QLabel*>(QStringLiteral("leftOutLabel"))->text();
    }
    void CheckSavedPicture(const QString& path);

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    // Declared after desktop, so the desktop exists before the frame that is constructed with it,
    // and is destroyed after it.
    CMainFrame frame{desktop};
    PlanPage* plan = nullptr;
    PlanCanvas* canvas = nullptr;
};

// Cell edits, Clear and whole loads all reach the plan without anyone asking for it.
TEST_F(PlanPageTest, FollowsTheGrid) {
    // Polls for up to 5000 ms because the plan reloads later, not during the cell edit. Five of
    // the six rows have coordinates; K2's "n/a" is the one left out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return LeftOutLine() == QStringLiteral("1 record without coordinates"); }, 5000))
        << LeftOutLine().toStdString();
    EXPECT_EQ(plan->Model().Count(), 5);

    // Column 3 holds K2's X. Replacing "n/a" with a number brings the count to 6 and empties the
    // left-out line.
    Grid().SetTextMatrix(6, 3, QStringLiteral("990"));  // K2 gets its X
    ASSERT_TRUE(QTest::qWaitFor([&] { return LeftOutLine().isEmpty(); }, 5000));
    EXPECT_EQ(plan->Model().Count(), 6);
    // PointAtRow maps a grid row to the plan's point index. PointAt returns a point index when one
    // lies under the position and -1 when none does.
    const QPointF k2 = canvas->PointPosition(plan->Model().PointAtRow(6));
    EXPECT_GE(canvas->PointAt(k2), 0);

    QTest::mouseClick(frame.View()->DataPage()->findChild<QPushButton*>("clearButton"),
                      Qt::LeftButton);
    // The test waits for the reload timer to stop, rather than for a label, so the canvas has
    // drawn the emptied grid before it is probed.
    auto* timer = plan->findChild<QTimer*>(QStringLiteral("planReloadTimer"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 5000));
    EXPECT_EQ(canvas->PointAt(k2), -1);  // the canvas draws the emptied grid
    EXPECT_TRUE(LeftOutLine().startsWith("Nothing to draw yet")) << LeftOutLine().toStdString();
    EXPECT_TRUE(plan->Model().Empty());
}

// Clicking a point makes its row the grid's current one; a row chosen in the grid highlights
// its point.
TEST_F(PlanPageTest, SelectionBothWays) {
    const PlanModel& model = plan->Model();
    const int p2 = model.PointAtRow(4);
    ASSERT_GE(p2, 0);
    QSignalSpy chosen(plan, &PlanPage::rowChosen);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->PointPosition(p2).toPoint());
    // PointAtRow and rowChosen count grid rows from 1, while the selection model's rows start at
    // 0.
    EXPECT_EQ(GridSelection().currentIndex().row(), 4 - 1);  // model rows skip the titles
    EXPECT_TRUE(GridSelection().isSelected(GridSelection().currentIndex()));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 4);
    EXPECT_EQ(canvas->Style().selected, std::vector<int>{p2});

    // Model row 0 is grid row 1, station ST1, whose point must become the single selected one.
    GridSelection().setCurrentIndex(Grid().index(1 - 1, 4), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(canvas->Style().selected, std::vector<int>{model.PointAtRow(1)});
    GridSelection().setCurrentIndex(Grid().index(6 - 1, 2), QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(canvas->Style().selected.empty());  // K2 is not drawn

    // Hovering shows the record.
    QTest::mouseMove(canvas, canvas->PointPosition(p2).toPoint());
    EXPECT_EQ(canvas->HoveredPoint(), p2);
    // The hover text lists the point, its code, the coordinates worked out from its record to
    // three decimals, and its layer, which here equals the code.
    EXPECT_EQ(
        canvas->RecordText(p2),
        QStringLiteral("Point: P2\nCode: TOPO\nX: 981.206\nY: 1993.160\nZ: 50.000\nLayer: TOPO"));
}

TEST_F(PlanPageTest, WheelZoomsAtTheCursorDragPansHomeFits) {
    const PlanModel& model = plan->Model();
    // The scale after the automatic fit, which Home must restore exactly.
    const double fitted = canvas->View().Scale();
    const int k1 = model.PointAtRow(5);
    const QPointF at = canvas->PointPosition(k1);
    // An angle delta of 240 is two standard wheel notches of 120. Zooming at the cursor must leave
    // K1's pixel where it was.
    QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_GT(canvas->View().Scale(), fitted * 1.5);
    EXPECT_NEAR(canvas->PointPosition(k1).x(), at.x(), 1e-6);
    EXPECT_NEAR(canvas->PointPosition(k1).y(), at.y(), 1e-6);

    const QPoint from(100, 100);
    // A left-button drag of (40, 25) pixels moves every point by the same offset.
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, from + QPoint(40, 25));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(40, 25));
    EXPECT_NEAR(canvas->PointPosition(k1).x(), at.x() + 40, 1e-6);
    EXPECT_NEAR(canvas->PointPosition(k1).y(), at.y() + 25, 1e-6);

    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(canvas->View().Scale(), fitted);

    // Without a mouse: + and - zoom, the arrows move the view a tenth of its size.
    QTest::keyClick(canvas, Qt::Key_Plus);
    // Each + press multiplies the scale by 1.25, and - divides it back, within rounding.
    EXPECT_DOUBLE_EQ(canvas->View().Scale(), fitted * 1.25);
    QTest::keyClick(canvas, Qt::Key_Minus);
    EXPECT_NEAR(canvas->View().Scale(), fitted, fitted * 1e-9);
    const QPointF before = canvas->PointPosition(k1);
    QTest::keyClick(canvas, Qt::Key_Left);
    QTest::keyClick(canvas, Qt::Key_Up);
    // Left and Up move the drawing right and down by a tenth of the canvas's width and height.
    EXPECT_NEAR(canvas->PointPosition(k1).x(), before.x() + canvas->width() / 10.0, 1e-6);
    EXPECT_NEAR(canvas->PointPosition(k1).y(), before.y() + canvas->height() / 10.0, 1e-6);

    // The status bar tells the north and east under the mouse.
    const QPointF over = canvas->PointPosition(k1);
    // A plain move event with no button held, sent straight to the canvas, so the status bar
    // updates without a drag starting.
    QMouseEvent move(QEvent::MouseMove, over, canvas->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    const QString position = frame.StatusBar()->CursorPositionText();
    EXPECT_TRUE(position.startsWith("N ")) << position.toStdString();
    // The text is split on spaces: field 1 is the north value and field 4 is the east value, each
    // compared with the view's own conversion of the same pixel.
    EXPECT_NEAR(position.section(u' ', 1, 1).toDouble(), canvas->View().NorthAt(over), 1e-3);
    EXPECT_NEAR(position.section(u' ', 4, 4).toDouble(), canvas->View().EastAt(over), 1e-3);
}

// The drawn picture has each point's symbol at its pixel, in its kind's colour (codes off), as
// a PNG and as an SVG (whose symbols are each written once and referred to).
TEST_F(PlanPageTest, SavedPictureShowsThePointsAtTheirPixels) {
    for (const char* name : {"plan.png", "plan.svg"}) {
        SCOPED_TRACE(name);
        CheckSavedPicture(dir.FilePath(name));
    }
}

// Builds its own 320 by 240 view fitted to the model's extent and turns labels, station lines and
// codes off, so only the point symbols colour the sampled pixels. Each picture is then read back,
// with SVG rendered first, and sampled.
void PlanPageTest::CheckSavedPicture(const QString& path) {
    const PlanModel& model = plan->Model();
    PlanView view;
    view.SetSize(QSizeF(320, 240));
    view.Fit(model.Extent());
    PlanStyle style;
    style.labels = false;
    style.stationLines = false;
    style.codes = false;
    ASSERT_TRUE(PlanPicture::Save(path, model, view, style).Ok());
    QImage image(path);
    // The SVG is rendered onto a black image, so any pixel the picture leaves uncovered stays
    // black and fails the white-ground checks.
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid());
        image = QImage(320, 240, QImage::Format_RGB32);
        image.fill(Qt::black);  // the picture's own ground must cover it
        QPainter painter(&image);
        renderer.render(&painter);
    }
    ASSERT_EQ(image.size(), QSize(320, 240));

    // A grid row paired with a test that the pixel at that row's point has the colour of its kind.
    struct Colour {
        int row;
        bool (*looks)(QColor);
    };
    const std::vector<Colour> expected = {
        {1, [](QColor c) { return c.red() > 150 && c.green() < 100; }},  // station: red
        {2, [](QColor c) { return c.blue() > 150 && c.red() < 100; }},   // backsight: blue
        {3, [](QColor c) { return c.lightness() < 100; }},               // measured: dark
        {5, [](QColor c) { return c.green() > 100 && c.red() < 100; }},  // coordinate: green
    };
    for (const Colour& e : expected) {
        const int i = model.PointAtRow(e.row);
        // ToScreen takes east first, then north, and gives the pixel where that point's symbol is
        // centred.
        const QPoint pixel = view.ToScreen(model.East(i), model.North(i)).toPoint();
        SCOPED_TRACE(e.row);
        EXPECT_TRUE(e.looks(image.pixelColor(pixel)))
            << image.pixelColor(pixel).name().toStdString();
    }
    // The extent's corners sit inside the picture, and ground is white away from the points.
    EXPECT_EQ(image.pixelColor(160, 6), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(6, 120), QColor(Qt::white));
}

TEST_F(PlanPageTest, SaveButtonWritesTheViewAndReportsFailures) {
    // Three answers for three clicks: a name with no extension, an SVG name, and a path that
    // treats the PNG just written as a folder.
    desktop.saveAnswers << dir.FilePath("view") << dir.FilePath("view.svg")
                        << dir.FilePath("view.png/inside.png");
    auto* save = plan->findChild<QPushButton*>(QStringLiteral("savePictureButton"));
    QTest::mouseClick(save, Qt::LeftButton);
    // "view" is written as "view.png", at the canvas's current pixel size.
    const QImage png(dir.FilePath("view.png"));  // the type's extension added
    EXPECT_EQ(png.size(), canvas->size());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(ReadFileBytes(dir.FilePath("view.svg")).contains("<svg"));
    EXPECT_TRUE(desktop.messages.isEmpty());

    QTest::mouseClick(save, Qt::LeftButton);  // under a file: cannot be created
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].text, "Open file failed!");
}

// Save picture offers the grid's file name, starts in the folder pictures went to last, names
// its filters once, says where it wrote, and leaves the screen's selection ring out.
TEST_F(PlanPageTest, SavePictureOffersTheGridsNameAndSaysWhereItWrote) {
    // Saving the grid as site-b.txt first gives the picture dialog a name to offer.
    const QString grid = dir.FilePath("site-b.txt");
    desktop.saveAnswers << grid;
    frame.View()->DataPage()->SaveGridFileAs();
    QDir(dir.Path()).mkdir(QStringLiteral("pictures"));
    const QString picture = dir.FilePath("pictures/site-b.png");
    GridSelection().setCurrentIndex(Grid().index(0, 2), QItemSelectionModel::ClearAndSelect);
    // Selecting a grid row makes the canvas's selection non-empty, which is what would draw the
    // ring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plan->Canvas()->Style().selected.empty(); }, 5000));
    // Two answers for the two SavePicture calls that follow: the first goes into the pictures
    // folder, and the second checks where the next dialog starts.
    desktop.saveAnswers << picture << dir.FilePath("again.png");
    plan->SavePicture();
    const Desktop::FileDialogRequest& request = desktop.saveRequests.constLast();
    EXPECT_EQ(request.suggestedName, "site-b.png");
    EXPECT_EQ(request.filters, "PNG picture|*.png|SVG drawing|*.svg|");
    EXPECT_EQ(frame.StatusBar()->Message(), "Plan picture written to " + picture);
    plan->SavePicture();
    EXPECT_EQ(desktop.saveRequests.constLast().startFolder, dir.FilePath("pictures"));

    // No ring: the picture equals one saved with nothing selected.
    GridSelection().clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plan->Canvas()->Style().selected.empty(); }, 5000));
    desktop.saveAnswers << dir.FilePath("plain.png");
    plan->SavePicture();
    // The picture saved with a point selected must equal one saved with nothing selected, pixel
    // for pixel.
    EXPECT_EQ(QImage(picture), QImage(dir.FilePath("plain.png")));
}

}  // namespace

// With the code table: each line code's points joined in its colour (a closed code back to its
// first point), symbols in their codes' colours, a legend naming every style; without, none.
TEST_F(PlanPageTest, CodesDrawLineWorkInTheirColoursWithALegend) {
    // One station, then FENCE with two points, BLDG with four, and TREE with one. This gives two
    // code lines: FENCE open, and BLDG as Lines()[1], closed back to H1.
    const std::vector<std::vector<const char*>> rows = {
        {"C", "ST1", "", "1000", "2000", "50", "1.5"}, {"B", "F1", "FENCE", "1000", "2010", "50"},
        {"B", "F2", "FENCE", "1000", "2050", "50"},    {"B", "H1", "BLDG", "1020", "2010", "50"},
        {"B", "H2", "BLDG", "1020", "2050", "50"},     {"B", "H3", "BLDG", "1060", "2050", "50"},
        {"B", "H4", "BLDG", "1060", "2010", "50"},     {"B", "T1", "TREE", "1040", "2030", "50"},
    };
    // Clear empties the fixture's survey first, so only these eight rows feed the plan.
    Grid().Clear();
    {
        GridModel::BulkUpdate bulk(Grid());
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                Grid().SetTextMatrix(int(r + 1), int(c + 1), QString::fromUtf8(rows[r][c]));
            }
        }
    }
    const PlanModel& model = plan->Model();
    ASSERT_TRUE(model.Coded());
    ASSERT_EQ(model.Lines().size(), 2u);
    EXPECT_TRUE(model.Lines()[1].closed);

    PlanView view;
    view.SetSize(QSizeF(400, 400));
    view.Fit(model.Extent());
    // Returns a name's 1-based grid row by finding it in the table's second column.
    auto rowOf = [&](const char* name) {
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const auto& r) { return qstrcmp(r[1], name) == 0; });
        return static_cast<int>(found - rows.begin()) + 1;
    };
    // The pixel halfway between two named points, which lies on their joining line when that line
    // is drawn.
    auto midpoint = [&](const char* a, const char* b) {
        const int i = model.PointAtRow(rowOf(a));
        const int j = model.PointAtRow(rowOf(b));
        return view
            .ToScreen((model.East(i) + model.East(j)) / 2, (model.North(i) + model.North(j)) / 2)
            .toPoint();
    };
    for (const bool codes : {true, false}) {
        SCOPED_TRACE(codes);
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        PlanStyle style;
        style.labels = false;
        style.codes = codes;
        // PaintPlan returns counts of what it drew: code lines and legend rows.
        const PlanFrameStats stats = PaintPlan(painter, model, view, style);
        painter.end();
        const QColor fence = image.pixelColor(midpoint("F1", "F2"));
        // The H4 to H1 edge exists only because the BLDG line is closed, so its colour shows that
        // the closing edge was drawn.
        const QColor closing = image.pixelColor(midpoint("H4", "H1"));  // the closing edge
        if (codes) {
            EXPECT_EQ(stats.codeLines, 2);
            // There are four legend rows: one for stations and one each for FENCE, BLDG and TREE.
            EXPECT_EQ(stats.legendRows, 4);  // stations, FENCE, BLDG, TREE
            EXPECT_TRUE(fence.green() > 150 && fence.red() < 100) << fence.name().toStdString();
            EXPECT_TRUE(closing.blue() > 150 && closing.red() < 100)
                << closing.name().toStdString();
        } else {
            EXPECT_EQ(stats.codeLines, 0);
            EXPECT_EQ(stats.legendRows, 0);
            EXPECT_EQ(fence, QColor(Qt::white));
            EXPECT_EQ(closing, QColor(Qt::white));
        }
    }
}
