// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the real programs a benchmark measures, their output thrown away.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qlix {

// True when the program ran in the folder to its end and said it succeeded.
inline bool Run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace qlix
