#include "platform/system/TInstanceLock.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Another copy's lock on the file, as a copy of the program takes it.
bool LockAs(int Fd, short Type)
{
    struct flock lock {};
    lock.l_type = Type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(Fd, F_OFD_SETLK, &lock) == 0;
}

// Whether the thread sleeps in a pause of its own.
bool Pausing(pid_t Thread)
{
    QFile file(QStringLiteral("/proc/self/task/%1/syscall").arg(Thread));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const long number = file.readLine().split(' ').value(0).toLong();
    return number == SYS_clock_nanosleep || number == SYS_nanosleep;
}

// A copy allowed beside others starts while a third copy's check holds the
// file for a moment: it still takes its hold, so every later check finds it.
TEST(TInstanceLock, AHoldWaitsOutAnotherCopysCheck)
{
    const QByteArray path = QFile::encodeName(TInstanceLock::LockPath());
    const int checking = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(checking, 0);
    ASSERT_TRUE(LockAs(checking, F_WRLCK));
    // The check ends once the hold has found the file held and pauses
    // before its next try.
    const pid_t holder = ::gettid();
    std::atomic<bool> holding{ false };
    std::thread checkEnds([checking, holder, &holding] {
        for (int wait = 0; wait < 10000 && !(holding && Pausing(holder)); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::close(checking);
    });
    holding = true;
    TInstanceLock::Hold();
    checkEnds.join();

    const int later = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(later, 0);
    EXPECT_FALSE(LockAs(later, F_WRLCK)) << "a later check finds this copy";
    EXPECT_TRUE(LockAs(later, F_RDLCK)) << "and may run beside it";
    ::close(later);
}

} // namespace
