// The program started as processes of their own on one options file and
// one runtime folder: one copy runs unless several are allowed, and a copy
// that was killed blocks no later start.
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "platform/registry/TRegistryStore.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

class Copies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("run")));
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("home")));
        QFile::setPermissions(Folder.filePath(QStringLiteral("run")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Environment.insert(QStringLiteral("PELM_OPTIONS_FILE"), Folder.filePath(QStringLiteral("PELM-VUSK.reg")));
        Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder.filePath(QStringLiteral("run")));
        Environment.insert(QStringLiteral("HOME"), Folder.filePath(QStringLiteral("home")));
        Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        Store(false);
    }
    void TearDown() override
    {
        for (auto& copy : Started)
            if (copy->state() != QProcess::NotRunning) {
                copy->kill();
                copy->waitForFinished(20000);
            }
    }
    // Writes the options every copy reads: several copies allowed or not,
    // the Ukrainian language, no question when closing.
    void Store(bool SeveralCopies)
    {
        TRegistryStore store(Folder.filePath(QStringLiteral("PELM-VUSK.reg")));
        TOpcjeProgramuRejestr key;
        key.SetRootKey(TRegKey{ &store, QString() });
        ASSERT_TRUE(key.OpenKey(TFrmGui::OptionsKey, true));
        key.WriteBool(QStringLiteral("33"), SeveralCopies);
        key.WriteInteger(QStringLiteral("0"), 17);
        key.WriteBool(QStringLiteral("4"), false);
        key.CloseKey();
        ASSERT_EQ(store.Flush(), 0);
    }
    QProcess& Start()
    {
        Started.push_back(std::make_unique<QProcess>());
        QProcess& copy = *Started.back();
        copy.setProcessEnvironment(Environment);
        copy.start(QStringLiteral(PELM_SCRIPTED_PROGRAM), QStringList());
        return copy;
    }
    // Waits for the copy's next line; empty when it ended first.
    static QString Line(QProcess& Copy)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Copy.canReadLine() || Copy.state() == QProcess::NotRunning; }, 60000))
            << "the copy neither wrote a line nor ended";
        if (!Copy.canReadLine())
            Copy.waitForFinished(1000);
        return QString::fromUtf8(Copy.readLine()).trimmed();
    }

    QTemporaryDir Folder;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> Started;
};

TEST_F(Copies, ASecondCopyWarnsInTheUsersLanguageAndEndsWithoutAWindow)
{
    // In a session with its runtime folder, and in a shell of su or sudo
    // without one.
    for (const bool runtimeFolder : { true, false }) {
        if (!runtimeFolder)
            Environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        QProcess& first = Start();
        ASSERT_EQ(Line(first), QStringLiteral("SHOWN")) << runtimeFolder;

        QProcess& second = Start();
        EXPECT_EQ(Line(second), QStringLiteral("MESSAGE Програма вже запущена !")) << runtimeFolder;
        EXPECT_EQ(Line(second), QStringLiteral("EXIT 0")) << "no window was shown";
        ASSERT_TRUE(second.waitForFinished(60000));
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        ASSERT_TRUE(first.waitForFinished(60000));
    }
}

TEST_F(Copies, AllowedCopiesRunSideBySideAndALaterStartStillSeesTheSecond)
{
    QProcess& first = Start();
    ASSERT_EQ(Line(first), QStringLiteral("SHOWN"));
    Store(true);
    QProcess& second = Start();
    ASSERT_EQ(Line(second), QStringLiteral("SHOWN"));

    first.kill();
    ASSERT_TRUE(first.waitForFinished(60000));
    Store(false);
    QProcess& third = Start();
    EXPECT_EQ(Line(third), QStringLiteral("MESSAGE Програма вже запущена !"));
}

TEST_F(Copies, AKilledCopyBlocksNoLaterStartAndTermClosesAsTheWindowWould)
{
    QProcess& first = Start();
    ASSERT_EQ(Line(first), QStringLiteral("SHOWN"));
    first.kill();
    ASSERT_TRUE(first.waitForFinished(60000));

    QProcess& next = Start();
    ASSERT_EQ(Line(next), QStringLiteral("SHOWN"));
    ::kill(static_cast<pid_t>(next.processId()), SIGTERM);
    EXPECT_EQ(Line(next), QStringLiteral("EXIT 0"));
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_EQ(next.exitStatus(), QProcess::NormalExit);

    TRegistryStore store(Folder.filePath(QStringLiteral("PELM-VUSK.reg")));
    TOpcjeProgramuRejestr key;
    key.SetRootKey(TRegKey{ &store, QString() });
    ASSERT_TRUE(key.OpenKey(TFrmGui::OptionsKey, false));
    EXPECT_TRUE(key.ReadStringDef(QStringLiteral("1002"), QStringLiteral("unsaved")).isEmpty())
        << "the close saved the options";
}

} // namespace
