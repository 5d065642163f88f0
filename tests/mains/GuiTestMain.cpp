#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// GUI tests run headless: the offscreen platform unless the caller chose another.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Commands remember folders in the settings file: never let a test write the user's own.
    QTemporaryDir settingsDir;
    if (!qEnvironmentVariableIsSet("VELLCOMM_CONFIG")) {
        qputenv("VELLCOMM_CONFIG",
                settingsDir.filePath(QStringLiteral("VellComm.conf")).toLocal8Bit());
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
