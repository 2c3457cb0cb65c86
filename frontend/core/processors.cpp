// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/processors.h"

#include <QThread>
#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qlix {

// Turns a processor count and a permission flag into the extra arguments for the compile tools;
// the two system queries feed ToolThreadArguments through its parameters, so it reads nothing from
// the machine itself.
int SystemProcessorCount() { return QThread::idealThreadCount(); }

bool ToolsMayRiseAboveDesktop() {
#ifdef __linux__
    if (geteuid() == 0) return true;
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0) return false;
    if (limit.rlim_cur == RLIM_INFINITY) return true;
    // getpriority may return -1 as a genuine nice value, so only errno, cleared first, tells a
    // failure from it.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return false;
    // The kernel's lowest nice for a process is 20 minus its limit.
    return 20 - static_cast<long long>(limit.rlim_cur) < nice;
#else
    return false;
#endif
}

ToolArguments ToolThreadArguments(Platform platform, int processors, bool may_rise_above_desktop) {
    const int threads = std::clamp(processors, 1, kMaxToolThreads);
    const QStringList thread_count = {QStringLiteral("-threads"), QString::number(threads)};
    if (platform == Platform::Windows) {
        // Tests the unclamped count: 32 adds nothing, 33 gives -threads 33 and 100 gives -threads
        // 64.
        if (processors <= 32) return {};
        return {thread_count, {}, thread_count, thread_count};
    }
    const QStringList high =
        may_rise_above_desktop ? QStringList() : QStringList{QStringLiteral("-high")};
    return {{thread_count + high, high, thread_count + high, thread_count + high}};
}

}  // namespace qlix
