// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/processors.h"

#include <QThread>
#include <algorithm>

namespace qlix {

int SystemProcessorCount() { return QThread::idealThreadCount(); }

ToolArguments ToolThreadArguments(Platform platform, int processors) {
    const int threads = std::clamp(processors, 1, kMaxToolThreads);
    const QStringList thread_count = {QStringLiteral("-threads"), QString::number(threads)};
    if (platform == Platform::Windows) {
        if (processors <= 32) return {};
        return {thread_count, {}, thread_count, thread_count};
    }
    const QString high = QStringLiteral("-high");
    return {thread_count + QStringList{high},
            {high},
            thread_count + QStringList{high},
            thread_count + QStringList{high}};
}

}  // namespace qlix
