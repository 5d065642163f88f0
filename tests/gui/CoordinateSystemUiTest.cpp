// The project's coordinate system in the window: the chooser, the setting tab's line that stores
// the choice, and the Plan tab's cursor in longitude and latitude.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/CMainFrame.h"
#include "app/MainView.h"
#include "geo/ProjectSystem.h"
#include "geo/ui/CoordinateSystemDlg.h"
#include "plan/ui/PlanCanvas.h"
#include "plan/ui/PlanPage.h"
#include "settings/SettingsStore.h"
#include "settings/ui/CComSettingPage.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"

namespace {

QString SelectedCode(const CoordinateSystemDlg& dialog) {
    const QModelIndexList rows = dialog.Table()->selectionModel()->selectedRows(0);
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

class CoordinateSystemUi : public ::testing::Test {
protected:
    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
};

TEST_F(CoordinateSystemUi, ChooserFindsSystemsByWordsInAnyColumn) {
    CoordinateSystemDlg dialog(*Geo::FindEpsg(2056).system);
    EXPECT_EQ(SelectedCode(dialog), "EPSG:2056");  // starts at the current system
    EXPECT_GT(dialog.VisibleRows(), 1000);

    // Words in any order: "WGS 84 / UTM zone 33N" among the few that hold them all.
    QTest::keyClicks(dialog.Search(), "33N utm wgs 84");
    EXPECT_LT(dialog.VisibleRows(), 10);
    QStringList codes;
    for (int row = 0; row < dialog.VisibleRows(); ++row) {
        codes.append(dialog.Table()->model()->index(row, 0).data().toString());
    }
    EXPECT_TRUE(codes.contains("EPSG:32633")) << codes.join(' ').toStdString();

    dialog.Search()->setText(QStringLiteral("switzerland lv95"));  // the area, then the name
    EXPECT_GE(dialog.VisibleRows(), 1);
    dialog.Search()->setText(QStringLiteral("no such system anywhere"));
    EXPECT_EQ(dialog.VisibleRows(), 0);
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());

    dialog.Search()->setText(QStringLiteral("local"));
    dialog.Table()->selectRow(0);
    dialog.accept();
    EXPECT_TRUE(dialog.Chosen().IsLocal());
}

// Choose... on the setting tab: the chooser's answer is stored at once and shown.
TEST_F(CoordinateSystemUi, SettingTabStoresTheChoice) {
    CComSettingPage page(desktop);
    auto* shown = page.findChild<QLineEdit*>(QStringLiteral("coordinateSystemEdit"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "Local grid (no coordinate system)");

    QTimer::singleShot(0, &page, [] {
        auto* dialog = qobject_cast<CoordinateSystemDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Search()->setText(QStringLiteral("EPSG:32633"));
        dialog->Table()->selectRow(0);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("chooseSystemButton")),
                      Qt::LeftButton);
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(shown->text(), "EPSG:32633 WGS 84 / UTM zone 33N");
    EXPECT_TRUE(ReadFileBytes(settings.Path()).contains("[Project]\nCrs=EPSG:32633\n"));
}

// With a system, the cursor's longitude and latitude follow its north and east.
TEST_F(CoordinateSystemUi, PlanShowsTheCursorOnTheEarth) {
    CMainFrame frame{desktop};
    frame.resize(900, 650);
    frame.show();
    PlanPage* plan = frame.View()->Plan();
    EXPECT_EQ(plan->CursorText(5000000, 500000), "N 5000000.000  E 500000.000");

    ASSERT_TRUE(Geo::SaveProjectSystem(*Geo::FindEpsg(32633).system));
    frame.View()->TabControl()->setCurrentIndex(2);  // the tab takes up the stored system
    EXPECT_EQ(plan->findChild<QLabel*>(QStringLiteral("systemLabel"))->text(),
              "EPSG:32633 WGS 84 / UTM zone 33N");
    // cs2cs: 15.0000000000°E 45.1534771834°N.
    EXPECT_EQ(plan->CursorText(5000000, 500000),
              QString::fromUtf8("N 5000000.000  E 500000.000   45.15347718° N  15.00000000° E"));

    PlanCanvas* canvas = plan->Canvas();
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), canvas->mapToGlobal(QPointF(100, 100)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    const QString cursor = plan->findChild<QLabel*>(QStringLiteral("cursorLabel"))->text();
    EXPECT_TRUE(cursor.startsWith("N ") && cursor.contains(QString::fromUtf8("° N")))
        << cursor.toStdString();
}

}  // namespace
