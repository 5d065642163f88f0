/*
 * Drives QtDesktop::ChooseSaveFile through the real QFileDialog. Each test queues a zero-delay
 * timer before the call blocks; the timer runs once the modal dialog's event loop starts, then
 * fills in the dialog and accepts it. The first test checks that a bare name, completed with the
 * default extension, still meets the overwrite question, and that answering No leaves the existing
 * file as it was. The second test checks which extension a bare name gets from the selected name
 * filter. The timers must be queued first because ChooseSaveFile only returns once the dialog
 * closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/ui/QtDesktop.h"
#include "support/TestDirs.h"

namespace {

// Typing a name without extension over an existing "name.txt" must ask before replacing it.
TEST(QtDesktopSave, DefaultExtensionIsCoveredByTheOverwriteQuestion) {
    ScopedCurrentDir dir;
    // This existing file, with its CRLF ending, is what the overwrite question must protect.
    dir.WriteFile("grid.txt", "good data\r\n");
    QtDesktop desktop;
    Desktop::FileDialogRequest request;
    // The filter string is read in description and pattern pairs separated by '|', so this gives
    // two name filters.
    request.filters = QStringLiteral("*.txt|*.txt|*.*|*.*|");
    request.defaultExtension = QStringLiteral("*.txt");
    request.promptOverwrite = true;

    bool asked = false;
    // The timer fires only after ChooseSaveFile has opened its modal dialog, so activeModalWidget
    // is the file dialog by then.
    QTimer::singleShot(0, qApp, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.Path());
        dialog->selectFile(QStringLiteral("grid"));
        // Queued before accept, this runs inside whatever modal question accept opens. If no
        // question appears it still runs and rejects the dialog, so the test cannot hang.
        QTimer::singleShot(0, dialog, [&, dialog] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = question != nullptr;
            if (question != nullptr) {
                // After No the file dialog stays open instead of returning a path; reject then
                // closes it, so ChooseSaveFile returns an empty string.
                question->done(QMessageBox::No);
            }
            dialog->reject();
        });
        // accept is virtual, so the call through the QDialog pointer still runs QFileDialog's own
        // accept, where the name is checked.
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    EXPECT_EQ(desktop.ChooseSaveFile(request), QString());
    EXPECT_TRUE(asked);
    EXPECT_EQ(ReadFileBytes(dir.FilePath("grid.txt")), "good data\r\n");
}

// Without a fixed extension a bare name takes the selected type's; "all files" adds nothing.
TEST(QtDesktopSave, BareNameTakesTheSelectedTypesExtension) {
    ScopedCurrentDir dir;
    QtDesktop desktop;
    Desktop::FileDialogRequest request;
    // Three pairs give name filters at index 0 (*.xyz), 1 (*.txt) and 2 (*.*).
    request.filters = QStringLiteral("*.xyz|*.xyz|*.txt|*.txt|*.*|*.*|");

    // Each call queues its own timer before blocking, so the helper can run several times on the
    // same desktop and request.
    const auto chooseAs = [&](int filterIndex, const QString& name) {
        QTimer::singleShot(0, qApp, [&, filterIndex, name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(dir.Path());
            const QString filter = dialog->nameFilters().at(filterIndex);
            dialog->selectNameFilter(filter);
            // The signal is emitted by hand next to selectNameFilter, so code that reacts to the
            // user picking a type sees this pick too.
            Q_EMIT dialog->filterSelected(filter);
            dialog->selectFile(name);
            static_cast<QDialog*>(dialog)->accept();
        });
        return desktop.ChooseSaveFile(request);
    };
    // Index 0 adds ".xyz" and index 1 adds ".txt". Index 2 (*.*) adds nothing, and a name that
    // already ends in ".csv" keeps it even while the xyz filter is selected.
    EXPECT_EQ(chooseAs(0, QStringLiteral("points")), dir.FilePath("points.xyz"));
    EXPECT_EQ(chooseAs(1, QStringLiteral("points")), dir.FilePath("points.txt"));
    EXPECT_EQ(chooseAs(2, QStringLiteral("points")), dir.FilePath("points"));
    EXPECT_EQ(chooseAs(0, QStringLiteral("points.csv")), dir.FilePath("points.csv"));
}

}  // namespace
