// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's notes about the machine rather than the program: the offscreen platform's "This plugin
// does not support raise()" (and the like) whenever a window is shown, and "QStandardPaths:
// XDG_RUNTIME_DIR not set" in a shell without a login session, as CI's root has. Both come in
// Qt's default category, which logging rules cannot switch off alone, so the window tests and
// benchmarks leave them out through a message handler; every other message goes on as before.
#pragma once

#include <QString>
#include <QtGlobal>

namespace qlix::test {

inline QtMessageHandler& EarlierMessageHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void LeaveOutPlatformNotes(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support ")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    EarlierMessageHandler()(type, context, message);
}

// Before the QApplication is made, whose start already gives the second note.
inline void LeaveOutPlatformNotes() {
    EarlierMessageHandler() = qInstallMessageHandler(LeaveOutPlatformNotes);
}

}  // namespace qlix::test
