// GoogleTest entry point. Model tests get a QGuiApplication (QImage text and fonts need
// one); widget tests a QApplication. Neither needs a display: CTest sets the offscreen
// platform when none is given.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdlib>

#ifdef ORLANDA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
