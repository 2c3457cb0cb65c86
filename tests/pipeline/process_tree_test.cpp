// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping a compile: the launcher ends the started process and every process it started, and
// tells when a process it started has ended.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "frontend/pipeline/process_launcher.h"
#include "pipeline_test_programs.h"
#include "process_test_support.h"

namespace qlix {
namespace {

using testing_support::ProcessAlive;
using testing_support::ReadWhole;
using testing_support::WaitForFile;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

// A script that starts a tool which hangs, as VIS can, and waits for it.
ProcessRequest HangingScript(const QString& work) {
    // The path goes into a batch line on Windows, where cmd.exe can take a forward slash for the
    // start of a switch, so it gets backslashes there. Elsewhere the call returns it unchanged.
    const QString tool = QDir::toNativeSeparators(QStringLiteral(QLIX_FAKE_TOOL_PATH));
    ProcessRequest request;
    request.working_dir = work;
    request.stoppable = true;
#ifdef _WIN32
    // The script names tool.pid without a folder, so the file lands in working_dir, which is where
    // the test waits for it.
    WriteBytes(work + QStringLiteral("/hang.bat"),
               "@echo off\r\n\"" + tool.toLocal8Bit() + "\" --pid tool.pid --sleep 60000\r\n");
    request.program = QStringLiteral("cmd.exe");
    request.arguments = {QStringLiteral("/c"), QStringLiteral("hang.bat")};
#else
    WriteBytes(work + QStringLiteral("/hang.sh"),
               "'" + tool.toLocal8Bit() + "' --pid tool.pid --sleep 60000\n");
    request.program = QStringLiteral("/bin/sh");
    // Handed to sh as an argument, the script needs no execute permission, and WriteBytes gives it
    // none.
    request.arguments = {work + QStringLiteral("/hang.sh")};
#endif
    return request;
}

TEST(ProcessTree, StoppingEndsTheScriptAndTheToolItStarted) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QtProcessLauncher launcher(QString(), root.path() + QStringLiteral("/quellix.log"));
    const StartOutcome outcome = launcher.Start(HangingScript(root.path()));
    ASSERT_TRUE(outcome.started) << outcome.error.toStdString();
    ASSERT_TRUE(WaitForFile(root.path() + QStringLiteral("/tool.pid")));
    const qint64 tool = ReadWhole(root.path() + QStringLiteral("/tool.pid")).toLongLong();
    // Text that is no number reads as 0, and kill(0, 0) asks about the test's own process group,
    // so ProcessAlive(0) would say true for ever.
    ASSERT_GT(tool, 0);
    EXPECT_TRUE(ProcessAlive(tool));
    EXPECT_FALSE(launcher.HasEnded(outcome.pid));

    // Both gone (how fast is pipeline_latency_bench's to measure).
    EXPECT_TRUE(launcher.StopProcessTree(outcome.pid));
    // A true from StopProcessTree is not taken as proof that both are gone, so the test waits for
    // that. The two checks after it repeat the conditions one by one, to show which process
    // stayed.
    EXPECT_TRUE(WaitUntil([&] { return !ProcessAlive(tool) && launcher.HasEnded(outcome.pid); }));
    EXPECT_FALSE(ProcessAlive(tool));
    EXPECT_TRUE(launcher.HasEnded(outcome.pid));
}

TEST(ProcessTree, AnEndedProcessIsToldAndOnlyProcessesStartedStoppableAreStopped) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QtProcessLauncher launcher(QString(), root.path() + QStringLiteral("/quellix.log"));
    ProcessRequest request;
    request.program = QStringLiteral(QLIX_FAKE_TOOL_PATH);
    request.arguments = {QStringLiteral("--exit"), QStringLiteral("3")};
    request.working_dir = root.path();
    request.stoppable = true;
    const StartOutcome outcome = launcher.Start(request);
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(WaitUntil([&] { return launcher.HasEnded(outcome.pid); }));

    // The same request again with only the flag changed, so a different answer can come from
    // nothing else.
    request.stoppable = false;
    const StartOutcome other = launcher.Start(request);
    ASSERT_TRUE(other.started);
    EXPECT_FALSE(launcher.StopProcessTree(other.pid));
    // This tool may have exited by now too. False does not mean that it lives: the launcher is
    // expected to report no end for a process that was not started stoppable.
    EXPECT_FALSE(launcher.HasEnded(other.pid));
}

}  // namespace
}  // namespace qlix
