/*
 * Drives the data page's coordinate import through its modal Input data type dialog, with the
 * paths for Browse queued on the scripted desktop. Import arms a zero-time timer that works the
 * dialog once ImportCoordinates shows it. The tests then read grid rows back through Row.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "convert/ui/CInputTypeDlg.h"
#include "grid/GridModel.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

class DataPageImport : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::CreateSettingsKeys(); }

    // Runs Coor Import; `answer` works the Input data type dialog once it is up.
    void Import(const std::function<void(CInputTypeDlg&)>& answer) {
        bool answered = false;
        // Fires inside the dialog's modal loop, where it is the active modal widget; the captured
        // locals outlive it because ImportCoordinates returns only after the loop ends.
        QTimer::singleShot(0, &page, [&] {
            auto* dialog = qobject_cast<CInputTypeDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
        });
        page.ImportCoordinates();
        EXPECT_TRUE(answered);
    }

    // Browse takes the next path from desktop.openAnswers, so that path must be queued before
    // Import.
    static void Choose(CInputTypeDlg& dialog, int layout) {
        dialog.findChild<QComboBox*>(QStringLiteral("layoutList"))->setCurrentIndex(layout);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("browseButton")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    }

    // Columns 0 to 7: the row number and seven cells.
    QStringList Row(int row) {
        QStringList cells;
        for (int col = 0; col <= 7; ++col) {
            cells.append(page.Grid().TextMatrix(row, col));
        }
        return cells;
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    CDataPage page{desktop};
};

TEST_F(DataPageImport, FillsTheGridFromTheChosenFileAndLayout) {
    // Row 1 is filled first to show that the import replaces it.
    for (int col = 1; col <= 7; ++col) {
        page.Grid().SetTextMatrix(1, col, QStringLiteral("download"));
    }
    dir.WriteFile("coords.txt", "7,P7,CODE,20,10,5\r\nP8\r\n9\tP9\tC\t21\t11\t6\r\n");
    desktop.openAnswers = {dir.FilePath("coords.txt")};
    Import([](CInputTypeDlg& dialog) { Choose(dialog, 4); });

    EXPECT_EQ(Row(0),
              (QStringList{"NUM", "    Pt#", "      X", "      Y", "      Z", "   PCode", "", ""}));
    // The first line's 20 and 10 land as Y and X, swapped, and its CODE does not reach PCode.
    EXPECT_EQ(Row(1), (QStringList{"1", "P7", "10", "20", "5", "", "", ""}));
    // 'P8' alone gives a numbered row with every cell empty.
    EXPECT_EQ(Row(2), (QStringList{"2", "", "", "", "", "", "", ""}));
    // A tab-separated line is read the same way.
    EXPECT_EQ(Row(3), (QStringList{"3", "P9", "11", "21", "6", "", "", ""}));
    EXPECT_EQ(page.Grid().Rows(), 25);
    EXPECT_TRUE(desktop.messages.isEmpty());
    // The imported points exist only in the grid until it is saved.
    EXPECT_TRUE(page.Grid().EditState().HasUnsavedChanges());
}

TEST_F(DataPageImport, CancelOrAnUnreadableFileLeavesTheGridAlone) {
    page.Grid().SetTextMatrix(1, 2, QStringLiteral("kept"));
    Import([](CInputTypeDlg& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")),
                          Qt::LeftButton);
    });
    desktop.openAnswers = {dir.FilePath("missing.txt")};
    Import([](CInputTypeDlg& dialog) { Choose(dialog, 0); });

    EXPECT_EQ(desktop.MessageTexts(), QStringList{"Open file failed!"});
    EXPECT_EQ(desktop.messages.first().icon, Desktop::Icon::Exclamation);
    EXPECT_EQ(page.Grid().TextMatrix(1, 2), "kept");
    // The headings stay the grid's own, not the heading row a successful import sets.
    EXPECT_EQ(page.Grid().TextMatrix(0, 2), "   PT#");
}

}  // namespace
