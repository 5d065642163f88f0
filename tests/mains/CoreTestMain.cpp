#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Shared by the core and transfer tests. Engines may use Qt's event-free classes only, but a
// core application object keeps QStandardPaths and friends well defined.
int main(int argc, char** argv) {
    // Engines and the CLI remember things in the settings file: never let a test write the
    // user's own (a test that needs its own file sets VELLCOMM_CONFIG itself).
    QTemporaryDir settingsDir;
    if (!qEnvironmentVariableIsSet("VELLCOMM_CONFIG")) {
        qputenv("VELLCOMM_CONFIG",
                settingsDir.filePath(QStringLiteral("VellComm.conf")).toLocal8Bit());
    }
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
