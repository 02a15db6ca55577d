// The program started as processes of their own on one options file,
// however each was started: one copy runs unless several are allowed, a copy
// that was killed blocks no later start, and one that cannot take the guard
// says so.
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
        for (const char* folder : { "run", "other run", "home" })
            ASSERT_TRUE(QDir(Folder.path()).mkpath(QString::fromLatin1(folder)));
        for (const char* folder : { "run", "other run" })
            QFile::setPermissions(Folder.filePath(QString::fromLatin1(folder)),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Environment.insert(QStringLiteral("PELM_OPTIONS_FILE"), Folder.filePath(QStringLiteral("PELM-VUSK.reg")));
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
    // A copy in a session with that runtime folder of the test's, or, when
    // none is named, in a shell of su or sudo without one.
    QProcess& Start(const QString& RuntimeFolder = QStringLiteral("run"))
    {
        Started.push_back(std::make_unique<QProcess>());
        QProcess& copy = *Started.back();
        QProcessEnvironment environment = Environment;
        if (RuntimeFolder.isEmpty())
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder.filePath(RuntimeFolder));
        copy.setProcessEnvironment(environment);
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
    // Both copies in the same session or in shells without a runtime folder;
    // one from the desktop and one from a shell of su of the same user, whose
    // runtime folder is missing or another.
    const std::pair<QString, QString> starts[]
        = { { "run", "run" }, { "", "" }, { "run", "" }, { "", "run" }, { "run", "other run" } };
    for (const auto& [firstFolder, secondFolder] : starts) {
        SCOPED_TRACE(("first in \"" + firstFolder + "\", second in \"" + secondFolder + '"').toStdString());
        QProcess& first = Start(firstFolder);
        ASSERT_EQ(Line(first), QStringLiteral("SHOWN"));

        QProcess& second = Start(secondFolder);
        EXPECT_EQ(Line(second), QStringLiteral("MESSAGE Програма вже запущена !"));
        EXPECT_EQ(Line(second), QStringLiteral("EXIT 0")) << "no window was shown";
        ASSERT_TRUE(second.waitForFinished(60000));
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        ASSERT_TRUE(first.waitForFinished(60000));
    }
}

TEST_F(Copies, ACopyThatCannotTakeTheGuardSaysSoAndGoesOn)
{
    // A folder where the lock file belongs: no copy can make it, whoever runs the test.
    const QString lock = Folder.filePath(QStringLiteral("PELM-VUSK.reg.instance"));
    ASSERT_TRUE(QDir().mkpath(lock));
    QProcess& copy = Start();
    const QString message = Line(copy);
    EXPECT_TRUE(message.startsWith(QStringLiteral("MESSAGE Не вдається перевірити, чи не запущена вже програма")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(lock)) << message.toStdString();
    EXPECT_EQ(Line(copy), QStringLiteral("SHOWN"));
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
