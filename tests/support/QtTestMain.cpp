// GoogleTest entry point for the core tests: a QCoreApplication exists, so
// that the application folder (where the engine library and the text table
// lie) is known, as in the real programs.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
