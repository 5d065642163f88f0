#include <QCoreApplication>

#include <gtest/gtest.h>

// Shared by the core and transfer tests. Engines may use Qt's event-free classes only, but a
// core application object keeps QStandardPaths and friends well defined.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
