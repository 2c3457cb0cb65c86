// SPDX-License-Identifier: GPL-3.0-or-later
// Quellix.com run for real, by the real cmd.exe: it answers --help and --version before the
// prompt goes on, and starts Quellix.exe beside it with every other command line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "pipeline_test_programs.h"
#include "tests/pipeline/process_test_support.h"
#endif

#include "frontend/console/console_answer.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

class QuellixComAnswer : public ::testing::TestWithParam<const char*> {};

#ifdef _WIN32
// What the console shows: the answer's lines end in CR LF.
QByteArray ShownAnswer(const char* argument) {
    const char* const argv[] = {"Quellix", argument};
    return QByteArray::fromStdString(ConsoleAnswer(2, argv)).replace("\n", "\r\n");
}

// cmd.exe /c with its command line as typed at the prompt.
QByteArray RunInPrompt(const QString& command) {
    QProcess cmd;
    // The whole command in quotes, which cmd takes off; no other program splits it.
    cmd.setNativeArguments(QStringLiteral("/c \"") + command + u'"');
    cmd.start(QStringLiteral("cmd.exe"), {});
    if (!cmd.waitForFinished(testing_support::kProgramDeadlineMs)) return "(cmd did not end)";
    return cmd.readAllStandardOutput();
}

qsizetype CountOf(const QByteArray& text, const QByteArray& part) {
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A player's prompt in `folder` (cmd.exe without /c, which does not wait for a program with a
// window) given `line`: what it shows after its first prompt up to the next one.
QByteArray TypedAtThePrompt(const QString& line, const QString& folder) {
    QProcess cmd;
    cmd.setWorkingDirectory(folder);
    cmd.start(QStringLiteral("cmd.exe"), {});
    if (!cmd.waitForStarted(testing_support::kProgramDeadlineMs)) return "(cmd did not start)";
    const QByteArray prompt = folder.toLocal8Bit() + '>';
    cmd.write(line.toLocal8Bit() + "\r\n");
    QByteArray shown;
    QDeadlineTimer deadline(testing_support::kProgramDeadlineMs);
    // The next line only once the prompt is back, as a player types it.
    while (CountOf(shown, prompt) < 2 && !deadline.hasExpired()) {
        cmd.waitForReadyRead(100);
        shown += cmd.readAllStandardOutput();
    }
    cmd.write("exit\r\n");
    cmd.closeWriteChannel();
    cmd.waitForFinished(testing_support::kProgramDeadlineMs);
    const qsizetype first = shown.indexOf(prompt);
    if (first < 0) return "(no prompt) " + shown;
    const qsizetype from = first + prompt.size();
    return shown.mid(from, shown.indexOf(prompt, from) - from);
}

QByteArray OutputOf(const QString& program, const QString& argument) {
    QProcess process;
    process.start(program, {argument});
    if (!process.waitForFinished(testing_support::kProgramDeadlineMs)) return "(did not end)";
    return process.readAllStandardOutput();
}
#endif

TEST_P(QuellixComAnswer, ComesBeforeThePromptGoesOn) {
#ifndef _WIN32
    GTEST_SKIP() << "Quellix.com is Windows' console program";
#else
    const QString argument = QString::fromLatin1(GetParam());
    const QString com = QDir::toNativeSeparators(QStringLiteral(QLIX_CONSOLE_PROGRAM_PATH));
    const QString folder = QDir::toNativeSeparators(QFileInfo(com).absolutePath());
    EXPECT_EQ(RunInPrompt(QStringLiteral("\"%1\" %2 & echo AFTER").arg(com, argument)),
              ShownAnswer(GetParam()) + "AFTER\r\n");
    // Typed as "Quellix" in its folder, beside Quellix.exe, whose answer would come only after
    // the prompt is back.
    const QByteArray before_next_prompt =
        TypedAtThePrompt(QStringLiteral("Quellix ") + argument, folder);
    EXPECT_TRUE(before_next_prompt.contains(ShownAnswer(GetParam())))
        << before_next_prompt.toStdString();
    EXPECT_EQ(OutputOf(com, argument), OutputOf(QStringLiteral(QLIX_FRONTEND_PATH), argument));
#endif
}

INSTANTIATE_TEST_SUITE_P(Arguments, QuellixComAnswer,
                         ::testing::Values("--version", "-v", "--help", "-h"), test::NameByValue());

#ifdef _WIN32
using testing_support::ReadWhole;
using testing_support::WaitForFile;

// Quellix.com and a stand-in Quellix.exe in a folder whose name holds a blank and a letter
// outside the ANSI code page; the stand-in's files beside that folder.
class QuellixComStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir().mkpath(programs_));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_CONSOLE_PROGRAM_PATH), Program("Quellix.com")));
    }

    QString Program(const char* name) const { return programs_ + u'\\' + QLatin1String(name); }
    QString File(const char* name) const { return base_ + u'\\' + QLatin1String(name); }

    QTemporaryDir root_;
    QString base_ = QDir::toNativeSeparators(root_.path());
    QString programs_ = base_ + QStringLiteral("\\Gry \u0141uk");
};

TEST_F(QuellixComStart, StartsQuellixExeWithTheSameArgumentsAndEndsAtOnce) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_FAKE_TOOL_PATH), Program("Quellix.exe")));
    const QStringList arguments = {QStringLiteral("--pid"),
                                   File("pid.txt"),
                                   QStringLiteral("--record"),
                                   File("arguments.txt"),
                                   QStringLiteral("--sleep"),
                                   QStringLiteral("60000"),
                                   QStringLiteral("two words"),
                                   QStringLiteral("say \"hi\""),
                                   QStringLiteral("\""),
                                   QStringLiteral(""),
                                   QStringLiteral("C:\\my maps\\"),
                                   QStringLiteral("a\\\"b"),
                                   QStringLiteral("100% & echo x | more"),
                                   QStringLiteral("tab\there")};
    QProcess com;
    com.start(Program("Quellix.com"), arguments);
    ASSERT_TRUE(com.waitForFinished(testing_support::kProgramDeadlineMs));
    EXPECT_EQ(com.exitCode(), 0) << com.readAllStandardError().toStdString();
    EXPECT_EQ(com.readAll(), QByteArray());

    ASSERT_TRUE(WaitForFile(File("pid.txt")));
    const DWORD pid = ReadWhole(File("pid.txt")).toULong();
    const HANDLE started = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(started, nullptr);
    // Quellix.com has ended; what it started runs on.
    EXPECT_EQ(WaitForSingleObject(started, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_TRUE(WaitForFile(File("arguments.txt")));
    TerminateProcess(started, 0);
    WaitForSingleObject(started, INFINITE);
    CloseHandle(started);

    // The stand-in writes the folder it runs in, then each argument on a line of its own.
    QList<QByteArray> lines = ReadWhole(File("arguments.txt")).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.takeLast(), QByteArray());
    lines.removeFirst();
    QStringList received;
    for (const QByteArray& line : lines) received << QString::fromLatin1(line);
    EXPECT_EQ(received, arguments);
}

TEST_F(QuellixComStart, WithoutQuellixExeSaysSoAndEndsWithStatus1) {
    QProcess com;
    com.start(Program("Quellix.com"), {});
    ASSERT_TRUE(com.waitForFinished(testing_support::kProgramDeadlineMs));
    EXPECT_EQ(com.exitCode(), 1);
    EXPECT_EQ(com.readAllStandardOutput(), QByteArray());
    const QString error = QString::fromUtf8(com.readAllStandardError());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Quellix: could not start ") +
                                 Program("Quellix.exe") + QStringLiteral(": ")))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(u'\n')) << error.toStdString();
}
#endif

}  // namespace
}  // namespace qlix

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
