// SPDX-License-Identifier: GPL-3.0-or-later
// qlix_render_preview run as a program on small preview files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "frontend/levelpicture/level_picture.h"
#include "platform/version.h"
#include "preview_fixtures.h"
#include "tests/support/full_disk.h"

namespace qlix {
namespace {

// Starts the renderer as a child process and judges it from outside: by its exit code, its two
// output streams and the picture file it leaves. RunRenderPreview gathers the first three into
// this struct, while the RenderPreview fixture gives a test its own temporary folder and writes
// input files there. Two fixtures derived from it add parameters, one for unreadable previews and
// one for help and version requests. The arguments go in the order preview path, picture path and,
// if wanted, the pixels per cell.
struct RunResult {
    int exit_code;
    QString errors;
    QString output;
};

RunResult RunRenderPreview(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QLIX_RENDER_PREVIEW_PATH), arguments);
    // This is also false when the program cannot be started. The -1 here and the -2 for a crash
    // match neither 0 nor 1, the codes the tests expect, so such a run cannot pass.
    if (!process.waitForFinished(60000)) return {-1, "did not finish", {}};
    // QProcess gives a meaningful exit code only after a normal exit, so the status is looked at
    // first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromLocal8Bit(process.readAllStandardError()),
            // Windows writes its console lines with CR LF.
            QString::fromLocal8Bit(process.readAllStandardOutput()).remove(QLatin1Char('\r'))};
}

class RenderPreview : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // The file is closed when the function returns, so its bytes are on disk before the renderer
    // starts. EXPECT is used because ASSERT cannot return from a function with a result.
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir folder_;
};

TEST_F(RenderPreview, WritesThePictureAsPng) {
    QList<QByteArray> lines = test::WalledPictureLines();
    lines[10][20] = 'e';
    QList<QByteArray> file = {"quellix.map", "seed: 5"};
    const QString preview = Write("map_prev.txt", test::JoinLines(file << lines));
    const QString png = folder_.filePath("out.png");

    // Three pixels per cell give 64 * 3 = 192 pixels a side.
    const RunResult result = RunRenderPreview({preview, png, "3"});

    EXPECT_EQ(result.exit_code, 0) << result.errors.toStdString();
    // Only a message naming the preview file fails the test; other text on standard error is let
    // through.
    EXPECT_FALSE(result.errors.contains(preview)) << result.errors.toStdString();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(192, 192));
    EXPECT_EQ(test::CellColour(image, 11, 20), PreviewCellColour(PreviewCell::LevelEnd));
    EXPECT_EQ(test::CellColour(image, 1, 0), PreviewCellColour(PreviewCell::Wall));
}

TEST_F(RenderPreview, ADamagedPreviewIsDrawnAndItsProblemsListed) {
    // The name and seed lines are there, but none of the 64 picture lines.
    const QString preview = Write("map_prev.txt", "quellix.map\nseed: 5\n");
    const QString png = folder_.filePath("out.png");

    const RunResult result = RunRenderPreview({preview, png});

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.errors.contains("The picture lines are missing."))
        << result.errors.toStdString();
    // Without a third argument a cell is 8 pixels wide, 64 * 8 = 512, and the full size is kept
    // even with no picture lines to draw.
    EXPECT_EQ(QImage(png).size(), QSize(512, 512));
}

TEST_F(RenderPreview, FailsWhenNothingCanBeWritten) {
    const QString preview = Write("map_prev.txt", test::SoundPreview());
    // Three separate causes share status 1: no picture path, a cell size of zero, and a picture
    // path whose folder does not exist.
    EXPECT_EQ(RunRenderPreview({preview}).exit_code, 1);
    EXPECT_EQ(RunRenderPreview({preview, folder_.filePath("out.png"), "0"}).exit_code, 1);
    EXPECT_EQ(RunRenderPreview({preview, folder_.filePath("no/such/out.png")}).exit_code, 1);
}

// Neither a missing preview nor a folder in its place gives a picture, and a picture already
// there is left as it was.
class UnreadablePreview : public RenderPreview, public testing::WithParamInterface<const char*> {};

TEST_P(UnreadablePreview, FailsAndWritesNoPicture) {
    // Made for both parameters, though only "folder" uses it; missing.txt is never created.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("folder"));
    const QString preview = folder_.filePath(GetParam());
    // These bytes are no PNG, so drawing over them would show in the comparison at the end.
    const QString png = Write("out.png", "an older picture");

    const RunResult result = RunRenderPreview({preview, png});

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.errors.contains(preview + ": the preview file cannot be read; no picture "
                                                 "written"))
        << result.errors.toStdString();
    QFile kept(png);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an older picture");
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadablePreview, testing::Values("missing.txt", "folder"),
                         [](const testing::TestParamInfo<const char*>& param_info) {
                             // A GoogleTest name may not hold the dot of "missing.txt", so the
                             // name comes from the position in Values: 0 is Missing, anything
                             // later is Folder. A third value would need its own name here.
                             return param_info.index == 0 ? std::string("Missing")
                                                          : std::string("Folder");
                         });

TEST_F(RenderPreview, AnUnwritablePictureIsAnErrorAndLeavesNoFile) {
    const QString preview = Write("map_prev.txt", test::SoundPreview());
    // A folder in the way blocks the write even for root, whom permissions would not stop.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("out.png"));  // a folder where the picture would go
    const QString png = folder_.filePath("out.png");

    const RunResult result = RunRenderPreview({preview, png});

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.errors.contains(png + ": the picture cannot be written"))
        << result.errors.toStdString();
    // QDir::Files leaves out the out.png folder, so a half-written or temporary picture file would
    // be the extra entry.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"map_prev.txt"});
}

// Alone, --help and --version (and their short forms) answer on standard output with status 0
// and draw nothing; beside other arguments they are file names like any other.
struct ConsoleAnswerCase {
    const char* name;
    const char* argument;
    const char* answer_start;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const ConsoleAnswerCase& c, std::ostream* os) { *os << c.name; }

class ConsoleAnswer : public RenderPreview,
                      public testing::WithParamInterface<ConsoleAnswerCase> {};

TEST_P(ConsoleAnswer, AnswersWithStatusZero) {
    const RunResult result = RunRenderPreview({GetParam().argument});
    EXPECT_EQ(result.exit_code, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.output.startsWith(GetParam().answer_start)) << result.output.toStdString();
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.toStdString();
}

// The cases keep only a pointer into this string, so it must outlive them; a temporary would leave
// that pointer dangling. The closing newline makes the check cover the whole version, not just its
// beginning.
const std::string kVersionLine = std::string("qlix_render_preview ") + kVersion + "\n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, ConsoleAnswer,
    testing::Values(ConsoleAnswerCase{"Help", "--help",
                                      "usage: qlix_render_preview <map_prev.txt>"},
                    ConsoleAnswerCase{"ShortHelp", "-h", "usage: qlix_render_preview"},
                    ConsoleAnswerCase{"Version", "--version", kVersionLine.c_str()},
                    ConsoleAnswerCase{"ShortVersion", "-v", kVersionLine.c_str()}),
    [](const testing::TestParamInfo<ConsoleAnswerCase>& param_info) {
        // This becomes part of the test's name, so a case name must be unique and hold only
        // letters and digits.
        return std::string(param_info.param.name);
    });

TEST_F(RenderPreview, VersionBesideOtherArgumentsIsAPreviewFileName) {
    // The same word that succeeds alone is now opened as a file, which fails because no file of
    // that name exists.
    const RunResult result = RunRenderPreview({"--version", folder_.filePath("out.png")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.errors.contains("--version: the preview file cannot be read"))
        << result.errors.toStdString();
    EXPECT_TRUE(result.output.isEmpty());
}

// A disk filled to its last byte: the older picture stays as it was, and the reason is given.
TEST_F(RenderPreview, AFullDiskKeepsTheOlderPicture) {
    const test::SmallDisk disk;
    QLIX_SKIP_WITHOUT(disk);
    // The preview goes to the ordinary temporary folder, so filling the small disk affects only
    // the picture.
    const QString preview = Write("map_prev.txt", test::SoundPreview());
    const QString png = QString::fromStdString((disk.Path() / "out.png").string());
    QFile older(png);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older picture");
    // Closing writes out buffered bytes while there is still room; after Fill the older picture
    // could end up incomplete.
    older.close();
    disk.Fill();

    const RunResult result = RunRenderPreview({preview, png});

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.errors.contains(png + ": the picture cannot be written (No space left on "
                                             "device)"))
        << result.errors.toStdString();
    QFile kept(png);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an older picture");
}

}  // namespace
}  // namespace qlix
