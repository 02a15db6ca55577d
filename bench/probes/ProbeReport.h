#pragma once
// What a probe program tells the benchmark that started it: one line an
// event, written at once, so that the benchmark times the line's arrival.
#include <QFile>
#include <QString>
#include <cstdio>

namespace ProbeReport {

inline void Line(const char* Event, long long Value = 0)
{
    std::printf("%s %lld\n", Event, Value);
    std::fflush(stdout);
}

// The process's resident set, in KiB, as the kernel counts it.
inline long long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace ProbeReport
