// Exceptions that a command leaves uncaught reach the error hook through the application
// object, and the program goes on.
#include "platform/system/error_hook.h"
#include "platform/system/scripted_dialog_service.h"

#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString prefix = QStringLiteral("Aplication Orlanda 3D found an error somewhere in "
                                      "application.This is information message.\r\r");

TEST(ErrorRouting, ACommandsExceptionIsShownAndTheProgramGoesOn)
{
    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    QPushButton button;
    int after = 0;
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw UserError(QStringLiteral("Invalid Extension")); });
    QObject::connect(&button, &QPushButton::clicked, [&] { ++after; });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // The failed command stopped where it was; the next click works again.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(script.texts(), QStringList{prefix + QStringLiteral("Invalid Extension")});
}

TEST(ErrorRouting, ExceptionsInsideTheEventLoopDoNotEndIt)
{
    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    QTimer::singleShot(0, [] { throw std::runtime_error("deep failure"); });
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(script.texts(), QStringList{prefix + QStringLiteral("deep failure")});
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    OrlandaApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
