// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/levelpicture/level_picture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cctype>
#include <string>

#include "preview_fixtures.h"
#include "test_paths.h"

namespace qlix {
namespace {

using test::CellColour;
using test::CountCellsOf;
using test::kWallByte;
using test::SoundPreview;
using test::WalledPictureLines;

// Checks how the text of a preview file becomes a coloured picture, and what is reported when the
// text is damaged. The tests build the bytes from a name line, a seed line and 64 picture lines,
// pass them to DrawPreview, then compare cell colours, the name, the seed and the problem texts.
// Picture lines count from 1 at the north edge, so line n is row 64 - n, while columns count from
// 0. The damaged files run through one parameterised test, whose table gives the expected result
// for each.
constexpr int kAllCells = kPictureCells * kPictureCells;

TEST(PreviewLegend, EveryKindHasItsOwnColourAndLabel) {
    const auto& legend = PreviewLegend();
    // Missing has to stay the last kind, because the legend's size is worked out from it.
    ASSERT_EQ(legend.size(), static_cast<std::size_t>(PreviewCell::Missing) + 1);
    QSet<QRgb> colours;
    QSet<QString> labels;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        // Legend order must follow the enum order, so that a kind's number is also its index.
        EXPECT_EQ(legend[i].kind, static_cast<PreviewCell>(i));
        EXPECT_FALSE(legend[i].label.isEmpty());
        colours.insert(legend[i].colour.rgb());
        labels.insert(legend[i].label);
    }
    // A set drops duplicates, so two kinds sharing a colour would make it smaller than the legend.
    EXPECT_EQ(colours.size(), static_cast<qsizetype>(legend.size()));
    EXPECT_EQ(labels.size(), static_cast<qsizetype>(legend.size()));
}

// One byte of the first picture line (row 63) and what it must show as.
struct KnownCell {
    // Unsigned, so that 219 and 255 keep their values where plain char is signed.
    unsigned char byte;
    PreviewCell kind;
};

// Entry i is written to column i of one picture line, so the table can hold at most 64 entries.
// Several bytes may share a kind, and bytes without a kind of their own become Other. The codes
// differ from the grid tests' pictures: here '#' is a walkway and '.' a pit, not wall and open
// floor.
const KnownCell kKnownCells[] = {
    {219, PreviewCell::Wall},       {0, PreviewCell::Floor},        {'^', PreviewCell::Door},
    {'-', PreviewCell::Duct},       {'|', PreviewCell::Duct},       {'+', PreviewCell::Junction},
    {'.', PreviewCell::Pit},        {'o', PreviewCell::Pit},        {'#', PreviewCell::Walkway},
    {'K', PreviewCell::CrateTall},  {'k', PreviewCell::CrateLow},   {'v', PreviewCell::CrateSmall},
    {'1', PreviewCell::LooseCrate}, {'2', PreviewCell::LooseStack}, {'s', PreviewCell::Start},
    {'e', PreviewCell::LevelEnd},   {'/', PreviewCell::Sky},        {'x', PreviewCell::Other},
    {'A', PreviewCell::Other},      {'\r', PreviewCell::Other},     {255, PreviewCell::Other},
};

TEST(PreviewPictureCells, EachCodeIsDrawnInItsColourAtItsPlace) {
    QList<QByteArray> lines = WalledPictureLines();
    for (std::size_t i = 0; i < std::size(kKnownCells); ++i) {
        // The '\r' lands in column 19, inside the line, so it must be drawn as a cell and not
        // taken for a line end.
        lines[0][static_cast<int>(i)] = static_cast<char>(kKnownCells[i].byte);
    }
    lines[63][5] = 's';  // the last line is row 0, the southern edge
    QList<QByteArray> file = {"x.map", "seed: 7"};
    file << lines;

    const PreviewPicture picture = DrawPreview(test::JoinLines(file), 4);

    // 64 cells of 4 pixels make 256.
    ASSERT_EQ(picture.image.size(), QSize(256, 256));
    for (std::size_t i = 0; i < std::size(kKnownCells); ++i) {
        SCOPED_TRACE("byte " + std::to_string(kKnownCells[i].byte));
        EXPECT_EQ(ClassifyPreviewByte(kKnownCells[i].byte), kKnownCells[i].kind);
        // CellColour takes the picture line counted from 1 and the column counted from 0.
        EXPECT_EQ(CellColour(picture.image, 1, static_cast<int>(i)),
                  PreviewCellColour(kKnownCells[i].kind));
    }
    EXPECT_EQ(CellColour(picture.image, 64, 5), PreviewCellColour(PreviewCell::Start));
    // Column 5 of the bottom line covers x 20 to 23 and y 252 to 255. Reading the first and last
    // corner pixels shows that the cell fills its square and that row 0 lies at the bottom of the
    // image.
    EXPECT_EQ(picture.image.pixelColor(5 * 4, 63 * 4), PreviewCellColour(PreviewCell::Start));
    EXPECT_EQ(picture.image.pixelColor(5 * 4 + 3, 63 * 4 + 3),
              PreviewCellColour(PreviewCell::Start));
    EXPECT_EQ(CellColour(picture.image, 2, 1), PreviewCellColour(PreviewCell::Floor));
    EXPECT_EQ(CellColour(picture.image, 2, 0), PreviewCellColour(PreviewCell::Wall));
}

TEST(PreviewPictureText, NameAndSeedComeFromTheFirstTwoLines) {
    const PreviewPicture picture = DrawPreview(SoundPreview());
    EXPECT_EQ(picture.map_name, "quellix.map");
    EXPECT_EQ(picture.seed, "1234");
    EXPECT_TRUE(picture.problems.isEmpty()) << picture.problems.join('\n').toStdString();
    // No cell size is passed, so this also fixes the default at 8 pixels: 64 * 8 = 512.
    EXPECT_EQ(picture.image.size(), QSize(512, 512));
    EXPECT_EQ(CountCellsOf(picture.image, PreviewCell::Missing), 0);
    // The walls form a ring: four sides of 64 cells less the four corners counted twice, 256 - 4 =
    // 252.
    EXPECT_EQ(CountCellsOf(picture.image, PreviewCell::Wall), 4 * 63);
}

TEST(PreviewPictureText, AGeneratedPreviewHoldsOnlyKnownCodes) {
    const PreviewPicture picture =
        DrawPreviewFile(QLIX_SOURCE_DIR "/tests/levelpicture/data/map_prev_seed1234.txt");
    // Bytes without a known code are reported as problems, so an empty list means that the
    // generator's codes and the reader's agree.
    EXPECT_EQ(picture.map_name, "quellix.map");
    EXPECT_EQ(picture.seed, "1234");
    EXPECT_TRUE(picture.problems.isEmpty()) << picture.problems.join('\n').toStdString();
    EXPECT_EQ(CountCellsOf(picture.image, PreviewCell::Start), 1);
    EXPECT_EQ(CountCellsOf(picture.image, PreviewCell::LevelEnd), 1);
    EXPECT_GT(CountCellsOf(picture.image, PreviewCell::Sky), 0);
    EXPECT_GT(CountCellsOf(picture.image, PreviewCell::Walkway), 0);
}

TEST(PreviewPictureText, LineFeedOnlyAndNoFinalLineEndDrawTheSame) {
    const QImage crlf = DrawPreview(SoundPreview()).image;
    const PreviewPicture lf = DrawPreview(SoundPreview("\n"));
    QByteArray unterminated = SoundPreview();
    // Removes the final "\r\n", so the last picture line ends with the file.
    unterminated.chop(2);
    const PreviewPicture last = DrawPreview(unterminated);
    EXPECT_TRUE(lf.problems.isEmpty());
    EXPECT_TRUE(last.problems.isEmpty());
    EXPECT_EQ(lf.image, crlf);
    EXPECT_EQ(last.image, crlf);
    EXPECT_EQ(lf.seed, "1234");
}

// Sizes below 1 are raised to 1 and large ones lowered to kMaxCellPixels, so the image is neither
// empty nor boundlessly large.
TEST(PreviewPictureSize, CellPixelsAreKeptInRange) {
    EXPECT_EQ(DrawPreview(SoundPreview(), 0).image.size(), QSize(64, 64));
    EXPECT_EQ(DrawPreview(SoundPreview(), -5).image.size(), QSize(64, 64));
    EXPECT_EQ(DrawPreview(SoundPreview(), 1).image.size(), QSize(64, 64));
    EXPECT_EQ(DrawPreview(SoundPreview(), 100000).image.size(),
              QSize(64 * kMaxCellPixels, 64 * kMaxCellPixels));
}

// A damaged preview file: what it must still show and what it must report.
struct DamagedCase {
    const char* name;
    QByteArray bytes;
    // Null leaves the name unchecked, which suits bytes whose first line has no useful expected
    // value.
    const char* map_name;
    // Null leaves the seed unchecked; an empty text instead demands that no seed was read.
    const char* seed;
    int drawn_cells;      // cells not shown as missing; -1: not checked
    const char* problem;  // a part of one reported problem
};

// gtest finds this through the argument's namespace, so it must stay beside DamagedCase. Failures
// then show the case's name instead of a dump of the struct.
void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

// Keeps the two heading lines and the first count picture lines. A count of 10 keeps rows 63 to
// 54, so rows 53 to 0 are missing.
QByteArray WithPictureLines(int count, const QByteArray& line_end = "\r\n") {
    QList<QByteArray> lines = {"quellix.map", "seed: 1234"};
    lines << WalledPictureLines().mid(0, count);
    return test::JoinLines(lines, line_end);
}

QByteArray WithLine(int picture_line, const QByteArray& replacement) {
    QList<QByteArray> lines = {"quellix.map", "seed: 1234"};
    lines << WalledPictureLines();
    lines[picture_line + 1] = replacement;
    return test::JoinLines(lines);
}

QByteArray WithCell(int picture_line, int column, char byte) {
    QList<QByteArray> lines = WalledPictureLines();
    lines[picture_line - 1][column] = byte;
    QList<QByteArray> file = {"quellix.map", "seed: 1234"};
    return test::JoinLines(file << lines);
}

// The fixed start value gives the same bytes on each run, so a failure can be repeated. The byte
// comes from bits 16 to 23, because the low bits of such a generator repeat after a short cycle.
QByteArray Garbage(int size) {
    QByteArray bytes(size, '\0');
    unsigned value = 12345;
    for (char& byte : bytes) {
        value = value * 1103515245u + 12345u;
        byte = static_cast<char>(value >> 16);
    }
    return bytes;
}

class DamagedPreview : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPreview, DrawsWhatItCanAndSaysWhatIsMissing) {
    const DamagedCase& damaged = GetParam();
    const PreviewPicture picture = DrawPreview(damaged.bytes);

    // However little the file holds, the image keeps its full size; this must be true before cells
    // are counted in it.
    ASSERT_EQ(picture.image.size(), QSize(512, 512));
    if (damaged.drawn_cells >= 0) {
        EXPECT_EQ(kAllCells - CountCellsOf(picture.image, PreviewCell::Missing),
                  damaged.drawn_cells);
    }
    if (damaged.map_name != nullptr) {
        EXPECT_EQ(picture.map_name, damaged.map_name);
    }
    if (damaged.seed != nullptr) {
        EXPECT_EQ(picture.seed, damaged.seed);
    }
    // Joined into one text, so a case need not know how many problems are reported or in which
    // order.
    const QString all = picture.problems.join('\n');
    EXPECT_TRUE(all.contains(QString::fromUtf8(damaged.problem))) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPreview,
    ::testing::Values(
        DamagedCase{"empty", QByteArray(), "", "", 0, "The preview file is empty."},
        DamagedCase{"only a line end", "\r\n", "", "", 0, "The map name line is empty."},
        DamagedCase{"name only", "quellix.map\r\n", "quellix.map", "", 0,
                    "The seed line is missing."},
        DamagedCase{"no picture", "quellix.map\r\nseed: 1234\r\n", "quellix.map", "1234", 0,
                    "The picture lines are missing."},
        DamagedCase{"ten lines", WithPictureLines(10), "quellix.map", "1234", 640,
                    "The picture has 10 of 64 lines; rows 53 to 0 are missing."},
        DamagedCase{"ten lines, line feeds only", WithPictureLines(10, "\n"), "quellix.map", "1234",
                    640, "rows 53 to 0 are missing."},
        DamagedCase{"cut inside a line", WithPictureLines(64).left(13 + 12 + 66 * 4 + 30),
                    "quellix.map", "1234", 4 * 64 + 30,
                    "The picture line 5 (row 59) has 30 of 64 cells."},
        DamagedCase{"short line", WithLine(3, QByteArray(40, '\0')), "quellix.map", "1234",
                    kAllCells - 24, "The picture line 3 (row 61) has 40 of 64 cells."},
        DamagedCase{"empty line", WithLine(64, QByteArray()), "quellix.map", "1234", kAllCells - 64,
                    "The picture line 64 (row 0) has 0 of 64 cells."},
        DamagedCase{"long line", WithLine(2, QByteArray(70, kWallByte)), "quellix.map", "1234",
                    kAllCells, "is 70 bytes long"},
        DamagedCase{"odd byte", WithCell(2, 7, 'Z'), "quellix.map", "1234", kAllCells,
                    "Cells that hold no known code: 1 (the first: byte 90 in picture line 2 "
                    "(row 62), column 7)."},
        DamagedCase{"damaged seed", WithLine(0, "seed: 12x4"), "quellix.map", "", kAllCells,
                    "The second line does not read \"seed: N\"."},
        DamagedCase{"seed without digits", WithLine(0, "seed: "), "quellix.map", "", kAllCells,
                    "The second line does not read \"seed: N\"."},
        DamagedCase{"lines after the picture", SoundPreview() + "more\r\nand more\r\n",
                    "quellix.map", "1234", kAllCells, "2 more lines are left out."},
        DamagedCase{"carriage returns only", QByteArray(SoundPreview()).replace('\n', ""), nullptr,
                    "", 0, "The seed line is missing."},
        DamagedCase{"nothing but zeros", QByteArray(5000, '\0'), nullptr, "", 0,
                    "The seed line is missing."},
        DamagedCase{"garbage", Garbage(20000), nullptr, nullptr, -1, ""}),
    [](const ::testing::TestParamInfo<DamagedCase>& param_info) {
        std::string name;
        for (const char* c = param_info.param.name; *c != '\0'; ++c) {
            // gtest accepts only letters, digits and underscores in these names, so "ten lines"
            // becomes "tenlines"; names must still differ once the other characters are gone. The
            // cast is needed because isalnum is undefined for negative values.
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

TEST(PreviewPictureFile, MissingAndOversizedFilesAreReported) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const PreviewPicture missing = DrawPreviewFile(folder.filePath("map_prev.txt"));
    // Fatal, because the next line reads the first problem.
    ASSERT_EQ(missing.problems.size(), 1);
    EXPECT_TRUE(missing.problems[0].contains("cannot be read"));
    EXPECT_EQ(CountCellsOf(missing.image, PreviewCell::Missing), kAllCells);

    QFile big(folder.filePath("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The sound preview comes first and the padding alone reaches the limit, so the file is too
    // large while its picture lies wholly in the part that is read.
    big.write(SoundPreview() + QByteArray(kMaxPreviewFileBytes, 'x'));
    // Closing writes out buffered bytes before the file is opened again for reading.
    big.close();
    const PreviewPicture oversized = DrawPreviewFile(big.fileName());
    EXPECT_EQ(oversized.seed, "1234");
    EXPECT_EQ(CountCellsOf(oversized.image, PreviewCell::Missing), 0);
    EXPECT_TRUE(oversized.problems.join('\n').contains("only its start is read"));
}

}  // namespace
}  // namespace qlix
