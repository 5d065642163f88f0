// The Codes dialog: shows the table in use, saves an edited table as the user's own (then the
// one in use), keeps a faulty table open with the row named, and puts the default back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "codes/CodeTableFile.h"
#include "codes/ui/CCodeTableDlg.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"

namespace {

// Given as the install folder to every dialog and to PathInUse; no such folder exists, so nothing
// can be found under it.
const QString kNoInstall = QStringLiteral("/nonexistent/bin");

class CodeTableDlg : public ::testing::Test {
protected:
    // Every test starts with the settings keys in place; an ASSERT in SetUp ends the test there if
    // creating them fails.
    void SetUp() override { ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok()); }

    // Looks a child up by object name. When none is found it records a failure naming the widget
    // and returns the null that findChild gave.
    template <typename T>
    static T* Child(QWidget& dialog, const char* name) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void Click(QWidget& dialog, const char* button) {
        QTest::mouseClick(Child<QAbstractButton>(dialog, button), Qt::LeftButton);
    }
    // Scans column 0 for an exact match of the code and gives the first such row, or -1. Every row
    // must have an item in column 0.
    static int RowOf(QTableWidget* table, const QString& code) {
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->text() == code) {
                return r;
            }
        }
        return -1;
    }

    // A settings file of the test's own, so what one test stores does not reach the next.
    ScopedSettingsFile settings;
    // Records the messages the dialog would show instead of showing them.
    ScriptedDesktop desktop;
};

TEST_F(CodeTableDlg, EditedTableIsSavedAndBecomesTheOneInUse) {
    CCodeTableDlg dialog(desktop, kNoInstall);
    dialog.show();
    // With nothing stored, the label names the default table.
    EXPECT_EQ(Child<QLabel>(dialog, "pathLabel")->text(), "Table in use: the default table");
    auto* table = Child<QTableWidget>(dialog, "codeTable");
    const int fence = RowOf(table, "FENCE");
    ASSERT_GE(fence, 0);
    // Load with an empty path gives the default table, so each of its styles has one row.
    EXPECT_EQ(table->rowCount(), CodeTableFile::Load({}).table.Styles().size());

    // Column 2 holds a widget with a spin box named colour and a label named swatch. The swatch is
    // sampled at pixel (8, 8) to see that it is repainted when the value changes.
    auto* colour = table->cellWidget(fence, 2)->findChild<QSpinBox*>("colour");
    const auto* swatch = table->cellWidget(fence, 2)->findChild<QLabel*>("swatch");
    EXPECT_EQ(swatch->pixmap().toImage().pixelColor(8, 8), QColor(0, 255, 0));  // colour 3
    colour->setValue(30);
    EXPECT_EQ(swatch->pixmap().toImage().pixelColor(8, 8), QColor(255, 127, 0));  // follows it
    // Column 4 is the line kind; position 2 is saved as LineKind::Closed, checked below.
    qobject_cast<QComboBox*>(table->cellWidget(fence, 4))->setCurrentIndex(2);    // closed
    Child<QLineEdit>(dialog, "startEdit")->setText("BEGIN");
    // Add appends a row at the end, so the new row is the last one.
    Click(dialog, "addButton");
    const int added = table->rowCount() - 1;
    // A non-Latin code checks that the file keeps it as written. The layer typed as "cable" is
    // saved as "CABLE".
    table->item(added, 0)->setText("电缆");
    table->item(added, 1)->setText("cable");
    Click(dialog, "okButton");
    // The message count is printed on failure, since a refused save shows a message instead of
    // closing.
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << desktop.messages.size();

    // Once saved, the user's file is the table in use.
    EXPECT_EQ(CodeTableFile::PathInUse(kNoInstall), CodeTableFile::UserPath());
    const CodeTableFile::Loaded saved = CodeTableFile::Load(CodeTableFile::UserPath());
    ASSERT_TRUE(saved.Ok()) << saved.error.toStdString();
    EXPECT_EQ(saved.table.Controls().start, "BEGIN");
    const CodeStyle* edited = saved.table.Find("FENCE");
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->colour, 30);
    EXPECT_EQ(edited->line, LineKind::Closed);
    const CodeStyle* cable = saved.table.Find("电缆");
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->layer, "CABLE");

    // A second dialog reads the table again, so the new row shows it was saved, not just kept in
    // the first dialog.
    CCodeTableDlg again(desktop, kNoInstall);  // opens the saved table
    EXPECT_EQ(Child<QLabel>(again, "pathLabel")->text(),
              "Table in use: " + CodeTableFile::UserPath());
    EXPECT_GE(RowOf(Child<QTableWidget>(again, "codeTable"), "电缆"), 0);
}

TEST_F(CodeTableDlg, FaultyTableNamesTheRowAndStaysOpen) {
    CCodeTableDlg dialog(desktop, kNoInstall);
    dialog.show();
    auto* table = Child<QTableWidget>(dialog, "codeTable");
    // Row 1 gets row 0's code in lower case. The dialog counts it as the same code, reports it by
    // row number counting from 1 (table row 1 is "Row 2"), and moves the current row to it.
    table->item(1, 0)->setText(table->item(0, 0)->text().toLower());  // the first code twice
    Click(dialog, "okButton");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Row 2: "))
        << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(desktop.messages[0].text.contains("twice"));
    EXPECT_EQ(table->currentRow(), 1);
    // No table path was recorded in the settings.
    EXPECT_TRUE(CodeTableFile::StoredPath().isEmpty());  // nothing saved

    table->item(1, 0)->setText("P#1");  // the file takes # as the start of a note
    Click(dialog, "okButton");
    EXPECT_TRUE(desktop.messages.last().text.contains("comma or #"));

    // Default puts the default table's rows back, replacing the edits.
    Click(dialog, "defaultButton");
    EXPECT_EQ(table->item(1, 0)->text(), CodeTableFile::Load({}).table.Styles()[1].code);
}

TEST_F(CodeTableDlg, DamagedTableInUseIsNamedAndTheDefaultShown) {
    ScopedCurrentDir dir;
    dir.WriteFile("codes.txt", "[codes]\nA, A, 0, dot, none\n");
    // The settings point at the damaged file, so it is the table in use.
    ASSERT_TRUE(SettingsStore::SaveValue("Codes", "Table", dir.FilePath("codes.txt")));
    CCodeTableDlg dialog(desktop, kNoInstall);
    // The message comes while the dialog is built, before it is shown; the dialog then shows the
    // default table.
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.startsWith("Code table, line 2: colour"));
    EXPECT_GE(RowOf(Child<QTableWidget>(dialog, "codeTable"), "FENCE"), 0);
}

}  // namespace
