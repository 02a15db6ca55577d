/*
 * Runs TUrlOpener::Open with a PATH that leads either to a scripted xdg-open or to an empty
 * folder. Open's return value tells whether an opener started, and the callback tells that a
 * started one ended with a failing code. The owner's QProcess children show when it has ended.
 */
#include "platform/system/TUrlOpener.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// PATH holding only the folder given, for one test.
class OnlyPath {
public:
    explicit OnlyPath(const QString& Folder) : FOld(qgetenv("PATH")) { qputenv("PATH", Folder.toLocal8Bit()); }
    ~OnlyPath() { qputenv("PATH", FOld); }

private:
    // PATH as it stood before; the destructor puts it back even when a failed ASSERT leaves the
    // test early.
    QByteArray FOld;
};

// A desktop opener that notes the URL it was given and exits with Code.
void WriteOpener(const QTemporaryDir& Folder, int Code)
{
    QFile script(Folder.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The script names sh by its full path and uses only shell built-ins, so it runs although PATH
    // holds nothing but this folder.
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n")
                     .arg(Folder.filePath(QStringLiteral("given")))
                     .arg(Code)
                     .toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(TUrlOpener, TellsWhenNothingOpenedTheUrl)
{
    const QString url = QStringLiteral("file:///usr/lib/pelm-vusk/Docs");
    for (const int code : { 0, 3, 4 }) {
        QTemporaryDir folder;
        WriteOpener(folder, code);
        // Declared after the folder, so PATH is restored before the folder is removed.
        const OnlyPath path(folder.path());
        QObject owner;
        int notOpened = 0;
        ASSERT_TRUE(TUrlOpener::Open(url, &owner, [&] { ++notOpened; }));
        // The opener's process is the owner's until it has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return owner.findChildren<QProcess*>().isEmpty(); }, 30000));
        EXPECT_EQ(notOpened, code == 0 ? 0 : 1) << "exit code " << code;
        QFile given(folder.filePath(QStringLiteral("given")));
        ASSERT_TRUE(given.open(QIODevice::ReadOnly));
        EXPECT_EQ(given.readAll().trimmed(), url.toUtf8());
    }
}

TEST(TUrlOpener, WithoutAnOpenerNothingStarts)
{
    QTemporaryDir empty;
    const OnlyPath path(empty.path());
    QObject owner;
    bool notOpened = false;
    EXPECT_FALSE(TUrlOpener::Open(QStringLiteral("file:///tmp"), &owner, [&] { notOpened = true; }));
    EXPECT_TRUE(owner.findChildren<QProcess*>().isEmpty());
    EXPECT_FALSE(notOpened) << "the caller says it at once";
}

} // namespace
