// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/log_follower.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace qlix {
namespace {

// Checks that a follower hands out just the new part of a growing log on each ReadNew, and that
// LogText turns raw console bytes into text to show. The fixture keeps the log in a temporary
// folder; Write appends by default and truncates on request, so a test plays the writing program
// between two reads.
class LogFollowerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("quellix.log"));
    }
    void Write(const QByteArray& bytes, bool append = true) {
        QFile file(path);
        ASSERT_TRUE(
            file.open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate)));
        file.write(bytes);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(LogFollowerTest, FollowsWholeLinesAndTakesAStillPromptAsItIs) {
    LogFollower follower(path);
    EXPECT_TRUE(follower.ReadNew().bytes.isEmpty());  // no log yet
    Write("> qlix_gen 0 quellix.map\nPress any");
    EXPECT_EQ(follower.ReadNew().bytes, "> qlix_gen 0 quellix.map\n");
    EXPECT_EQ(follower.ReadNew().bytes, "Press any");  // the log stood still
    Write(" key\nnext\n");
    EXPECT_EQ(follower.ReadNew().bytes, " key\nnext\n");
    EXPECT_TRUE(follower.ReadNew().bytes.isEmpty());
}

TEST_F(LogFollowerTest, LogStartedAfreshIsReadFromItsStart) {
    LogFollower follower(path);
    Write("old line\nanother old line\n");
    // Moves the follower past the old lines, so that the shorter file written next looks like a
    // fresh log.
    follower.ReadNew();
    Write("new\n", false);
    const LogFollower::Update update = follower.ReadNew();
    EXPECT_TRUE(update.restarted);
    EXPECT_EQ(update.bytes, "new\n");
}

TEST_F(LogFollowerTest, LongLogIsShownFromALineStartNearItsEnd) {
    Write(QByteArray(100, 'a') + "\nsecond\nthird\n");
    // The last 12 bytes are "econd\nthird\n"; they begin inside a line, so its rest is dropped and
    // "third\n" remains.
    LogFollower follower(path, 12);
    EXPECT_EQ(follower.ReadNew().bytes, "third\n");
}

TEST(LogText, ACounterRewrittenWithCarriageReturnsShowsItsLastState) {
    EXPECT_EQ(LogText("Faces:\n\r     0 /  4656\r     1 /  4656\r  4656 /  4656\r    \r (0.08 "
                      "seconds)\nnext\n"),
              QStringLiteral("Faces:\n (0.08 seconds)\nnext\n"));
    EXPECT_EQ(LogText("\r  12 /  698"), QStringLiteral("  12 /  698"));
}

TEST(LogText, ShowsPictureBytesAsTheConsoleDrawsThem) {
    EXPECT_EQ(LogText("plain\r\n"), QStringLiteral("plain\n"));
    EXPECT_EQ(LogText("caf\xc3\xa9\n"), QString::fromUtf8("café\n"));
    // The length 7 keeps the null byte, at which a plain literal would end; it is shown as a
    // blank.
    EXPECT_EQ(LogText(QByteArray("\xdb\xdb\0S\xdb\r\n", 7)), QString::fromUtf8("██ S█\n"));
    EXPECT_EQ(LogText("ok\n\xdb\n"), QString::fromUtf8("ok\n█\n"));
}

}  // namespace
}  // namespace qlix
