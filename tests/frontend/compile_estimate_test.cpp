// SPDX-License-Identifier: GPL-3.0-or-later
// The time a compile will take, from the compiles recorded before.
#include "frontend/core/compile_estimate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Checks the path from stored compile records to the words about time left. Histories are built in
// memory with Record and Same, turned into seconds per tool by EstimateCompile, summed by
// SecondsLeft and worded by TimeLeftText. One parameterized suite uses made-up histories with
// exact answers; another replays measured compiles and allows a margin. The last tests cover the
// history's text form, its limits on size, and its file in a temporary folder.
constexpr CompileProfile kNormal = CompileProfile::Normal;

// Gives the four tools equal times, so a case can state its expected result as one number.
PerTool<double> Same(double seconds) { return {{seconds, seconds, seconds, seconds}}; }

// The defaults match the profile and thread count that the Estimate suite asks about, so a record
// counts there unless a case overrides one of them. Size comes first here, but third in
// CompileTimeRecord.
CompileTimeRecord Record(qint64 bytes, PerTool<double> seconds, CompileProfile profile = kNormal,
                         int threads = 15) {
    return {profile, threads, bytes, seconds};
}

// An expected value of nullopt means that no record in the history fits the request, which differs
// from an estimate of zero seconds.
struct EstimateCase {
    const char* name;
    CompileHistory history;
    qint64 level_bytes;
    std::optional<PerTool<double>> expected;
};

class Estimate : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(Estimate, ComesFromTheSameProfileOnTheSameThreads) {
    const EstimateCase& c = GetParam();
    // The request is fixed at Normal on 15 threads; cases vary the history and the level size.
    const std::optional<PerTool<double>> estimate =
        EstimateCompile(c.history, kNormal, 15, c.level_bytes);
    // This has to be an ASSERT: with an EXPECT, an estimate where none was expected would go on to
    // dereference the empty c.expected below.
    ASSERT_EQ(estimate.has_value(), c.expected.has_value());
    if (!estimate) return;
    for (const CompileTool tool : kCompileTools) {
        EXPECT_NEAR((*estimate)[tool], (*c.expected)[tool], 1e-9)
            << CompileToolKey(tool).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Histories, Estimate,
    ::testing::Values(
        EstimateCase{"no compile yet", {}, 1000, std::nullopt},
        EstimateCase{"only another profile",
                     {Record(1000, Same(2), CompileProfile::Final)},
                     1000,
                     std::nullopt},
        EstimateCase{
            "only another thread count", {Record(1000, Same(2), kNormal, 1)}, 1000, std::nullopt},
        // One or two compiles are scaled by the level's size: their median time per byte.
        EstimateCase{"one compile", {Record(1000, Same(2))}, 3000, Same(6)},
        EstimateCase{"two compiles", {Record(1000, Same(2)), Record(2000, Same(3))}, 4000, Same(7)},
        EstimateCase{"time follows the size",
                     {Record(100, Same(1)), Record(200, Same(2)), Record(400, Same(4)),
                      Record(300, Same(3))},
                     250,
                     Same(2.5)},
        EstimateCase{"time ignores the size",
                     {Record(100, Same(2)), Record(400, Same(2)), Record(200, Same(2)),
                      Record(300, Same(2))},
                     250,
                     Same(2)},
        // Each tool on its own: CSG grows with the level, RAD's light does not.
        EstimateCase{"each tool decides",
                     {Record(100, {{1, 0.2, 0.5, 4}}), Record(200, {{2, 0.2, 0.5, 4}}),
                      Record(300, {{3, 0.2, 0.5, 4}})},
                     400,
                     PerTool<double>{{4, 0.2, 0.5, 4}}},
        // A compile slowed by other work weighs no more than one among the others.
        EstimateCase{"an outlier",
                     {Record(1000, Same(2)), Record(1000, Same(2)), Record(1000, Same(9)),
                      Record(1000, Same(2.2))},
                     1000,
                     Same(2.1)},
        // The latest six follow the machine as it is now.
        EstimateCase{"old compiles left out",
                     {Record(1000, Same(8)), Record(1000, Same(8)), Record(1000, Same(2)),
                      Record(1000, Same(2)), Record(1000, Same(2)), Record(1000, Same(2)),
                      Record(1000, Same(2)), Record(1000, Same(2))},
                     1000,
                     Same(2)},
        EstimateCase{"other kinds between",
                     {Record(1000, Same(3)), Record(1000, Same(1), CompileProfile::Quick),
                      Record(1000, Same(20), kNormal, 1)},
                     1000,
                     Same(3)}),
    test::NameByField{});

// Compiles recorded with the real tools on this machine, levels of seeds 1 to 6 with the
// shipped dofile.txt, in the order they were made: each one estimated from those before it.
struct RecordedSequence {
    // The profile and thread count given here are the ones asked for, so they must agree with
    // those in the records; otherwise no estimate would be found after the first compile.
    const char* name;
    CompileProfile profile;
    int threads;
    CompileHistory compiles;
};

class RecordedCompiles : public ::testing::TestWithParam<RecordedSequence> {};

// Replays a sequence as if the compiles were happening one by one, with the history growing
// between estimates.
TEST_P(RecordedCompiles, AreEstimatedWithinThirtyPercentOnceOneWasMade) {
    const RecordedSequence& c = GetParam();
    CompileHistory history;
    for (const CompileTimeRecord& compile : c.compiles) {
        const std::optional<PerTool<double>> estimate =
            EstimateCompile(history, c.profile, c.threads, compile.level_bytes);
        // The first compile has nothing to go by and must get no estimate; each later one must get
        // one.
        EXPECT_EQ(estimate.has_value(), !history.empty());
        if (estimate) {
            // Starting at tool 0 with no time spent, SecondsLeft is the sum over all four tools,
            // so the margin applies to the whole compile and a short tool may be further off.
            const double expected = SecondsLeft(*estimate, 0, 0);
            const double actual = SecondsLeft(compile.seconds, 0, 0);
            // Example from the one-thread sequence: the first compile took 4.650 s for 189137
            // bytes, which scales to about 12.95 s for 526764 bytes. The real time was 15.036 s,
            // so the miss of about 2.1 s is within the allowed 4.5 s.
            EXPECT_NEAR(expected, actual, 0.3 * actual) << compile.level_bytes << " bytes";
        }
        // Added after the check, so that a compile is never estimated from its own time.
        history = WithRecord(history, compile);
    }
}

// The Final records leave out the thread count and so take Record's default of 15, matching their
// sequence; the Normal ones must pass 1 explicitly.
INSTANTIATE_TEST_SUITE_P(
    Sdhlt, RecordedCompiles,
    ::testing::Values(
        RecordedSequence{"Normal on one thread",
                         kNormal,
                         1,
                         {Record(189137, {{0.092, 0.134, 0.023, 4.401}}, kNormal, 1),
                          Record(526764, {{0.204, 0.481, 0.080, 14.271}}, kNormal, 1),
                          Record(454453, {{0.188, 0.364, 0.060, 10.612}}, kNormal, 1),
                          Record(388314, {{0.256, 0.345, 0.083, 9.435}}, kNormal, 1),
                          Record(379902, {{0.197, 0.306, 0.039, 9.593}}, kNormal, 1)}},
        RecordedSequence{"Final on 15 threads",
                         CompileProfile::Final,
                         15,
                         {Record(189137, {{0.207, 0.269, 0.045, 2.176}}, CompileProfile::Final),
                          Record(526764, {{0.227, 0.528, 0.078, 6.917}}, CompileProfile::Final),
                          Record(454453, {{0.378, 0.368, 0.081, 4.937}}, CompileProfile::Final),
                          Record(388314, {{0.249, 0.372, 0.071, 4.120}}, CompileProfile::Final),
                          Record(379902, {{0.220, 0.320, 0.044, 4.368}}, CompileProfile::Final),
                          Record(385318, {{0.204, 0.476, 0.060, 4.464}}, CompileProfile::Final)}}),
    test::NameByField{});

// The second argument is the index of the running tool and the third the seconds it has already
// run. With index 2 and 1 second, 3 - 1 of that tool and 4 of the last one leave 6.
TEST(CompileEstimate, TimeLeftCountsTheToolsStillToRun) {
    const PerTool<double> estimate{{2, 1, 3, 4}};
    EXPECT_DOUBLE_EQ(SecondsLeft(estimate, 0, 0), 10);
    EXPECT_DOUBLE_EQ(SecondsLeft(estimate, 0, 1.5), 8.5);
    EXPECT_DOUBLE_EQ(SecondsLeft(estimate, 2, 1), 6);
    // A tool running late has nothing left of its own; the later ones still count.
    EXPECT_DOUBLE_EQ(SecondsLeft(estimate, 2, 5), 4);
    // The last tool is late and nothing follows it, so the result stops at zero instead of going
    // negative.
    EXPECT_DOUBLE_EQ(SecondsLeft(estimate, 3, 9), 0);
    // Index 4 is past the last tool: the compile is over.
    EXPECT_DOUBLE_EQ(SecondsLeft(estimate, 4, 0), 0);
}

// Fractions round up, so 11.2 reads as 0:12, and seconds are padded to two digits. 0.4 is not
// rounded up to 0:01 but gets the closing words, as do zero and NaN.
TEST(CompileEstimate, StatusLineWords) {
    EXPECT_EQ(TimeLeftText(12), "about 0:12 left");
    EXPECT_EQ(TimeLeftText(11.2), "about 0:12 left");
    EXPECT_EQ(TimeLeftText(65), "about 1:05 left");
    EXPECT_EQ(TimeLeftText(1), "about 0:01 left");
    EXPECT_EQ(TimeLeftText(0.4), "almost done");
    EXPECT_EQ(TimeLeftText(0), "almost done");
    EXPECT_EQ(TimeLeftText(std::nan("")), "almost done");
}

// Times are written with three decimals, so 0.54 becomes 0.540. The samples need no more than
// three, which is why exact equality holds after reading back.
TEST(CompileHistoryFile, ReadsBackWhatItWrites) {
    const CompileHistory history = {Record(482133, {{0.312, 0.118, 0.54, 0.801}}),
                                    Record(1000, Same(2), CompileProfile::Final, 1)};
    const QByteArray bytes = CompileHistoryBytes(history);
    EXPECT_EQ(bytes, QByteArray("Normal 15 482133 0.312 0.118 0.540 0.801\r\n"
                                "Final 1 1000 2.000 2.000 2.000 2.000\r\n"));
    EXPECT_EQ(ParseCompileHistory(bytes), history);
}

// A bad line costs just itself: the good lines before and after the bad ones are both kept, in
// file order, whether they end in LF or CR LF.
TEST(CompileHistoryFile, LeavesOutLinesThatAreNoRecord) {
    const QByteArray bytes(
        "Normal 15 1000 1 1 1 1\n"
        "Normal 15 1000 1 1 1\n"           // a tool short
        "Slow 15 1000 1 1 1 1\n"           // no profile
        "Normal 0 1000 1 1 1 1\n"          // no threads
        "Normal 15 0 1 1 1 1\n"            // no level
        "Normal 15 1000 1 -1 1 1\n"        // time running back
        "Normal 15 1000 1 nan 1 1\n"       // no time
        "Normal 15 1000 1 1 1 99999999\n"  // more than a day
        "\x89PNG\r\n\x1a\n"
        "Quick 4 2000 0.5 0.5 0.5 0.5\r\n");
    EXPECT_EQ(
        ParseCompileHistory(bytes),
        (CompileHistory{Record(1000, Same(1)), Record(2000, Same(0.5), CompileProfile::Quick, 4)}));
}

TEST(CompileHistoryFile, StaysSmall) {
    CompileHistory history;
    // Sizes run from 1000 to 1019, so a record's size tells when it was added and shows below
    // which ones were dropped.
    for (int i = 0; i < 20; ++i) history = WithRecord(history, Record(1000 + i, Same(1)));
    // Checked with ASSERT because front() on an empty history would be undefined.
    ASSERT_EQ(history.size(), kRecordsPerProfile);
    EXPECT_EQ(history.front().level_bytes, 1000 + 20 - static_cast<qint64>(kRecordsPerProfile));
    // Many thread counts: the oldest go first.
    for (int threads = 1; threads <= 64; ++threads) {
        // These records differ in thread count, so this loop tests the cap on the whole history.
        history = WithRecord(history, Record(1000, Same(1), kNormal, threads));
    }
    EXPECT_EQ(history.size(), kMaxRecords);
    EXPECT_EQ(history.back().threads, 64);
}

// RecordCompile returns a value on failure, hence EXPECT_FALSE for a successful write. A folder
// without the file reads as an empty history.
TEST(CompileHistoryFile, IsKeptBesideConfigTxt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(ReadCompileHistory(dir.path()).empty());
    EXPECT_FALSE(RecordCompile(dir.path(), Record(1000, Same(1))).has_value());
    EXPECT_FALSE(RecordCompile(dir.path(), Record(2000, Same(3))).has_value());
    EXPECT_EQ(ReadCompileHistory(dir.path()),
              (CompileHistory{Record(1000, Same(1)), Record(2000, Same(3))}));
    // Far too large to be one: read as none, and the next record starts it anew.
    QFile file(dir.filePath("compile_times.txt"));
    // WriteOnly truncates, so the two records saved above are replaced by the filler.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100 * 1024, 'x'));
    // Closing flushes Qt's buffer, so the read below sees the full size on disk.
    file.close();
    EXPECT_TRUE(ReadCompileHistory(dir.path()).empty());
    EXPECT_FALSE(RecordCompile(dir.path(), Record(1000, Same(1))).has_value());
    // One record remains: neither the filler nor the earlier records return.
    EXPECT_EQ(ReadCompileHistory(dir.path()), CompileHistory{Record(1000, Same(1))});
}

}  // namespace
}  // namespace qlix
