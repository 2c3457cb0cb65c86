// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/frontend_dofile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "frontend/core/presets.h"
#include "settings/dofile_reader.h"
#include "test_paths.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Checks the text format of the settings file in both directions, from single numbers up to whole
// files. Most tests follow one path: a SettingsTexts goes through DoFileText, the result is
// sometimes edited by hand, and ParseDoFileText (the window's reader) or ReadDoFileText (the
// generator's reader) turns it back into values to compare. The numbers are found by their order
// in the file and not by the names behind them, so many cases look for values that slid to a
// neighbouring box. The small helpers build the starting texts or damage one place of a written
// file.
std::string ReadBytes(const char* path) {
    // Binary mode keeps CR LF as it stands in the file; in text mode Windows would turn it into LF
    // and the byte comparison with DoFileText would fail.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A bare SettingsTexts is not the same as this preset: its monster_boxes[1] reads back as 5 in
// NumbersAbove16BitsAreClamped, while the preset holds 10 there.
SettingsTexts DefaultPresetTexts() {
    SettingsTexts texts;
    ApplyPreset(PresetKind::Default, texts);
    return texts;
}

// The value lines of a text written from `texts`, with line `line` (from 1) replaced.
std::string WithLine(const SettingsTexts& texts, int line, const std::string& replacement) {
    std::string text = DoFileText(texts, "C:\\hl", Platform::Windows);
    std::size_t begin = 0;
    for (int i = 1; i < line; ++i) begin = text.find("\r\n", begin) + 2;
    const std::size_t end = text.find("\r\n", begin);
    // Only the characters between two line ends are replaced. The CR LF stays, so the number of
    // lines and the place of the later ones do not change.
    return text.replace(begin, end - begin, replacement);
}

struct NumericCase {
    const char* text;
    // nullopt stands for a text that is no number at all; a number out of range still has a value,
    // the nearest 16-bit one.
    std::optional<std::int16_t> value;
    friend std::ostream& operator<<(std::ostream& out, const NumericCase& c) {
        return out << '"' << c.text << '"';
    }
};

class NumericTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericTest, TestsAndRounds) {
    const NumericCase& c = GetParam();
    // The two functions have to agree on what a number is, so the expected answer of the test is
    // taken from whether a value is expected.
    EXPECT_EQ(IsNumericText(c.text), c.value.has_value());
    EXPECT_EQ(NumericValue(c.text), c.value);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.5001 is past the half and
// gives 3. Values beyond 16 bits stop at 32767 or -32768. Blanks and tabs may stand around the
// number but not inside it, and letters, exponents, currency signs or thousands commas make the
// whole text no number.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumericTest,
    ::testing::Values(NumericCase{"100", 100}, NumericCase{"007", 7}, NumericCase{"-5", -5},
                      NumericCase{"+5", 5}, NumericCase{" \t12\t ", 12}, NumericCase{"3.4", 3},
                      NumericCase{"3.6", 4}, NumericCase{"7.", 7}, NumericCase{".5", 0},
                      NumericCase{"2.5", 2}, NumericCase{"3.5", 4}, NumericCase{"-2.5", -2},
                      NumericCase{"2.5000", 2}, NumericCase{"2.5001", 3}, NumericCase{"-0.6", -1},
                      NumericCase{"32767", 32767}, NumericCase{"40000", 32767},
                      NumericCase{"-40000", -32768}, NumericCase{"99999999999999999999", 32767},
                      NumericCase{"", std::nullopt}, NumericCase{" ", std::nullopt},
                      NumericCase{"-", std::nullopt}, NumericCase{".", std::nullopt},
                      NumericCase{"abc", std::nullopt}, NumericCase{"12abc", std::nullopt},
                      NumericCase{"1e3", std::nullopt}, NumericCase{"&H10", std::nullopt},
                      NumericCase{"$5", std::nullopt}, NumericCase{"1,000", std::nullopt},
                      NumericCase{"- 5", std::nullopt}, NumericCase{"1 2", std::nullopt},
                      NumericCase{"1.2.3", std::nullopt},
                      NumericCase{"100\t// monsterlimit", std::nullopt}),
    test::NameByMember<&NumericCase::text>());

// `rest` is what must remain in the text after the call, so a case checks how much was consumed as
// well as the number returned.
struct NextNumberCase {
    const char* text;
    std::int16_t number;
    const char* rest;
    // The texts hold tabs and line ends, so a failure message gives their length and the expected
    // number in place of the text itself.
    friend std::ostream& operator<<(std::ostream& out, const NextNumberCase& c) {
        return out << "text of " << std::string_view(c.text).size() << " characters, " << c.number;
    }
};

class GetNextNumberTest : public ::testing::TestWithParam<NextNumberCase> {};

TEST_P(GetNextNumberTest, TakesTheNextNumber) {
    const NextNumberCase& c = GetParam();
    // GetNextNumber cuts what it has read off the front of its argument, so it gets a string of
    // its own that can be changed.
    std::string text = c.text;
    EXPECT_EQ(GetNextNumber(text), c.number);
    EXPECT_EQ(text, c.rest);
}

// At most five characters of a line count: 123456 gives 12345, and the 6 is dropped with the rest
// of the line. A result of -2 is ambiguous by itself, as it comes both from a line that says -2
// and from the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, GetNextNumberTest,
    ::testing::Values(NextNumberCase{"100\t// monsterlimit\r\nrest of it", 100, "rest of it"},
                      NextNumberCase{"1\t // weapon_357\r\nrest of it", 1, "rest of it"},
                      // The header, the wad line and empty lines hold no number and are skipped.
                      NextNumberCase{
                          "// Quellix\r\n\\hl\\valve\\halflife.wad;\r\n\r\n5\t// x\r\nabcdef", 5,
                          "abcdef"},
                      // -1 is the mark of a line without a number: the next line's number is taken.
                      NextNumberCase{"-1\t// a\r\n7\t// b\r\nabcdef", 7, "abcdef"},
                      NextNumberCase{"-2\t// a\r\nabcdef", -2, "abcdef"},
                      NextNumberCase{"123456\t// a\r\nabcdef", 12345, "abcdef"},
                      NextNumberCase{"3.5\t// a\r\nabcdef", 4, "abcdef"},
                      NextNumberCase{"40000\t// a\r\nabcdef", 32767, "abcdef"},
                      // The prefix never reaches into the line end.
                      NextNumberCase{"7\r\nab", 7, "ab"},
                      // Fewer than five characters left: the end mark, the line is still consumed.
                      NextNumberCase{"7\r\na", -2, "a"},
                      // No line end left: the end mark, and the text stays whole.
                      NextNumberCase{"12345678", -2, "12345678"},
                      NextNumberCase{"quellix", -2, "quellix"}, NextNumberCase{" ", -2, " "},
                      NextNumberCase{"", -2, ""},
                      // Lines without numbers until the text runs out.
                      NextNumberCase{"abcdef\r\nxyz", -2, "xyz"}),
    test::NameByMember<&NextNumberCase::text>());

// A hand-edited file may hold any number of lines without a number; skipping them must
// stay linear, or loading such a file would not end.
TEST(GetNextNumberTest, SkipsAMillionLinesWithoutANumber) {
    // With two bytes a line this makes about 2 MB. Moving the remaining text forward after each
    // skipped line would copy about 1 MB on average, a million times over.
    constexpr std::size_t kLines = 1'000'000;
    std::string text;
    for (std::size_t i = 0; i < kLines; ++i) text += "\r\n";
    text += "7\t// x\r\nabcdef";
    EXPECT_EQ(GetNextNumber(text), 7);
    EXPECT_EQ(text, "abcdef");

    std::string no_number(2 * kLines, '\n');
    // Every even position becomes CR in front of the LF already there, which gives a million empty
    // lines without appending them one by one.
    for (std::size_t i = 0; i < no_number.size(); i += 2) no_number[i] = '\r';
    no_number += "tail";
    // Here no number follows the empty lines, so the skipping has to stop by itself at the last
    // piece, which has no line end and is left in the text.
    EXPECT_EQ(GetNextNumber(no_number), kEndOfText);
    EXPECT_EQ(no_number, "tail");
}

TEST(SaveDoFileTest, DefaultPresetWritesTheShippedFile) {
    const std::string expected = ReadBytes(QLIX_DEFAULT_DOFILE);
    // ReadBytes returns an empty string when the file cannot be opened, so a wrong path stops the
    // test here and does not show up as a difference in content.
    ASSERT_FALSE(expected.empty());
    // The comparison covers the comments, the line ends and the wad line too, so a change to the
    // preset or to the writer's wording needs the same change in the shipped file.
    EXPECT_EQ(DoFileText(DefaultPresetTexts(), "C:\\sierra\\half-life", Platform::Windows),
              expected);
}

// Each box is written as what the file gives back: the window's next start shows it, and the
// generator reads the same number.
struct NormaliseCase {
    const char* typed;
    const char* limit_box;  // written for the monster-limit box (frequency alike)
    const char* kind_box;   // written for a monster-kind box
    friend std::ostream& operator<<(std::ostream& out, const NormaliseCase& c) {
        return out << '"' << c.typed << '"';
    }
};

class NormaliseTest : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseTest, WritesWhatIsReadBack) {
    SettingsTexts texts;
    texts.monster_boxes[0] = GetParam().typed;
    // Box 0 is the monster limit and box 3 a monster kind; the two fall back to different numbers,
    // 100 and 0, when the typed text cannot be kept.
    texts.monster_boxes[3] = GetParam().typed;
    texts.frequency_box = GetParam().typed;
    // Without this step a box holding "lots" would be written as a line without a number. The
    // reader skips such a line, and each later box would take the value of the line after its own.
    NormaliseNumberBoxes(texts);
    EXPECT_EQ(texts.monster_boxes[0], GetParam().limit_box);
    EXPECT_EQ(texts.monster_boxes[3], GetParam().kind_box);
    EXPECT_EQ(texts.frequency_box, GetParam().limit_box);

    // Written and read back, every box holds what it was normalised to, and every later box
    // keeps its own value.
    const LoadedDoFile loaded = ParseDoFileText(DoFileText(texts, "", Platform::Posix));
    // The whole array is compared, not just the two boxes set above, since a slipped line shows in
    // the boxes that were never touched.
    EXPECT_EQ(loaded.texts.monster_boxes, texts.monster_boxes);
    EXPECT_EQ(loaded.texts.frequency_box, texts.frequency_box);
    EXPECT_EQ(loaded.texts.weapons, texts.weapons);
    EXPECT_FALSE(loaded.read_error);
}

// The lower limit is -9999 and not -32768 because the reader takes five characters of a line:
// -9999 just fits, while -32768 would come back as -3276. The upper limit 32767 has five digits
// and fits as it is.
INSTANTIATE_TEST_SUITE_P(
    Boxes, NormaliseTest,
    ::testing::Values(NormaliseCase{"", "100", "0"}, NormaliseCase{"lots", "100", "0"},
                      NormaliseCase{"abc", "100", "0"}, NormaliseCase{"12abc", "100", "0"},
                      NormaliseCase{"1e3", "100", "0"},
                      // The reader's marks: -1 is a line without a number, -2 in a monster row
                      // the end of the file.
                      NormaliseCase{"-1", "100", "0"}, NormaliseCase{" 3.5 ", "4", "4"},
                      NormaliseCase{"007", "7", "7"}, NormaliseCase{"32767", "32767", "32767"},
                      NormaliseCase{"99999999999", "32767", "32767"},
                      NormaliseCase{"-5", "-5", "-5"}, NormaliseCase{"-40000", "-9999", "-9999"}),
    test::NameByMember<&NormaliseCase::typed>());

TEST(SaveDoFileTest, MinusTwoInAMonsterBoxIsWrittenAsLetters) {
    SettingsTexts texts;
    // Box 2 is a monster-kind box, where -2 would be reported as a read error on the next load; it
    // therefore becomes 0.
    texts.monster_boxes[2] = "-2";
    texts.frequency_box = "-2";  // how a file without one shows it: read back as it is
    NormaliseNumberBoxes(texts);
    EXPECT_EQ(texts.monster_boxes[2], "0");
    EXPECT_EQ(texts.frequency_box, "-2");
    EXPECT_EQ(ParseDoFileText(DoFileText(texts, "", Platform::Posix)).texts.frequency_box, "-2");
}

// A line break pasted into the seed or the name box would move the lines after it.
TEST(SaveDoFileTest, LineBreaksInTheSeedAndNameNeverReachTheFile) {
    SettingsTexts texts;
    texts.seed_specified = true;
    texts.seed_text = "12\r\n34";
    texts.map_name = "my\nmap\r";
    const LoadedDoFile loaded = ParseDoFileText(DoFileText(texts, "", Platform::Posix));
    // Both characters of the break are taken out and the pieces joined, so "12", CR LF, "34"
    // becomes 1234 on one line.
    EXPECT_EQ(loaded.texts.seed_text, "1234");
    EXPECT_EQ(loaded.texts.map_name, "mymap");
    EXPECT_TRUE(loaded.texts.seed_specified);
}

struct WadCase {
    const char* game_dir;
    Platform platform;
    const char* wad;
    friend std::ostream& operator<<(std::ostream& out, const WadCase& c) {
        return out << '"' << c.game_dir << '"';
    }
};

class WadLineTest : public ::testing::TestWithParam<WadCase> {};

TEST_P(WadLineTest, NamesTheGamesWad) {
    EXPECT_EQ(WadLine(GetParam().game_dir, GetParam().platform), GetParam().wad);
}

// On Windows the drive is left out, so "C:\\sierra" starts the result as "\\sierra", and a bare
// "D" or "D:" leaves nothing in front of "\\valve". On Posix the folder is kept whole. An empty
// folder still gives a path from the root.
INSTANTIATE_TEST_SUITE_P(
    Folders, WadLineTest,
    ::testing::Values(
        WadCase{"C:\\sierra\\half-life", Platform::Windows,
                "\\sierra\\half-life\\valve\\halflife.wad;"},
        WadCase{"D:", Platform::Windows, "\\valve\\halflife.wad;"},
        WadCase{"D", Platform::Windows, "\\valve\\halflife.wad;"},
        WadCase{"", Platform::Windows, "\\valve\\halflife.wad;"},
        WadCase{"/home/player/.steam/steam/steamapps/common/Half-Life", Platform::Posix,
                "/home/player/.steam/steam/steamapps/common/Half-Life/valve/halflife.wad;"},
        WadCase{"", Platform::Posix, "/valve/halflife.wad;"}),
    test::NameByMember<&WadCase::game_dir>());

// What the front end writes, the generator reads back to the same numbers and wad line.
struct GeneratorCase {
    // Also used as the name of the test instance, so it has to be unique among the cases and made
    // of letters, digits and underscores only.
    const char* name;
    SettingsTexts texts;
    Platform platform;
    const char* game_dir;
    friend std::ostream& operator<<(std::ostream& out, const GeneratorCase& c) {
        return out << c.name;
    }
};

class GeneratorReadsFrontEndTest : public ::testing::TestWithParam<GeneratorCase> {};

TEST_P(GeneratorReadsFrontEndTest, SameNumbersAndWad) {
    const GeneratorCase& c = GetParam();
    // This is the generator's reader, a different function from the ParseDoFileText used by the
    // window, so the test ties the two sides to one format.
    const DoFileContent read = ReadDoFileText(DoFileText(c.texts, c.game_dir, c.platform));
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.wad, WadLine(c.game_dir, c.platform));
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
        // kSettingKeys has to keep the order of the file: the monster boxes, then the frequency,
        // then the weapons. With 14 monster boxes, index 14 is the frequency and index 15 is
        // weapons[0]. std::stoi throws on a text without a number, so the cases need numbers in
        // all these boxes.
        const std::int32_t expected = i < kMonsterBoxCount ? std::stoi(c.texts.monster_boxes[i])
                                      : i == kMonsterBoxCount
                                          ? std::stoi(c.texts.frequency_box)
                                          : (c.texts.weapons[i - kMonsterBoxCount - 1] ? 1 : 0);
        // `field` is a pointer to a member of the settings, and the key is printed because the
        // loop would otherwise not tell which setting differs.
        EXPECT_EQ(read.settings.*kSettingKeys[i].field, expected) << kSettingKeys[i].key;
    }
}

SettingsTexts PresetTexts(PresetKind kind) {
    SettingsTexts texts;
    ApplyPreset(kind, texts);
    return texts;
}

// The values vary along the list, so a result that slid by one line cannot equal the saved one.
// The last box holds 32767, the largest number the format keeps.
SettingsTexts MixedTexts() {
    SettingsTexts texts;
    texts.monster_boxes = {"250", "1", "0", "7", "3", "0", "12",
                           "0",   "9", "4", "0", "0", "2", "32767"};
    texts.frequency_box = "40";
    texts.weapons = {true,  false, true,  false, false, true, false,
                     false, true,  false, true,  false, true};
    return texts;
}

INSTANTIATE_TEST_SUITE_P(
    States, GeneratorReadsFrontEndTest,
    ::testing::Values(GeneratorCase{"Default", PresetTexts(PresetKind::Default), Platform::Windows,
                                    "C:\\sierra\\half-life"},
                      GeneratorCase{"Realistic", PresetTexts(PresetKind::Realistic),
                                    Platform::Posix, "/home/player/Half-Life"},
                      GeneratorCase{"Nothing", PresetTexts(PresetKind::Nothing), Platform::Windows,
                                    ""},
                      GeneratorCase{"Mixed", MixedTexts(), Platform::Posix, "/opt/hl"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(LoadDoFileTest, DefaultPresetRoundTrip) {
    SettingsTexts saved = DefaultPresetTexts();
    saved.seed_specified = false;
    saved.name_specified = true;
    saved.map_name = "mymap";
    const LoadedDoFile loaded = ParseDoFileText(DoFileText(saved, "C:\\hl", Platform::Windows));
    EXPECT_FALSE(loaded.read_error);
    EXPECT_EQ(loaded.texts, saved);
}

TEST(LoadDoFileTest, EveryChoiceRoundTrips) {
    SettingsTexts saved = MixedTexts();
    // These four choices are the opposite of what a file without them gives (see
    // GivesTheFirstStartState), so a reader that merely fell back to its defaults would fail here.
    saved.seed_specified = true;
    saved.name_specified = false;
    saved.console_preview = true;
    saved.notepad_preview = false;
    // An empty seed stays empty when its line is in the file; the default 123456789 appears only
    // when the file ends before it.
    saved.seed_text = "";
    saved.map_name = "";
    const LoadedDoFile loaded = ParseDoFileText(DoFileText(saved, "/opt/hl", Platform::Posix));
    EXPECT_FALSE(loaded.read_error);
    // An empty name box reads back as the default name.
    saved.map_name = "quellix";
    EXPECT_EQ(loaded.texts, saved);
}

class EmptyDoFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EmptyDoFileTest, GivesTheFirstStartState) {
    const LoadedDoFile loaded = ParseDoFileText(GetParam());
    EXPECT_TRUE(loaded.read_error);
    // Running out of text is treated differently by each kind of box: monster rows show 100 and
    // raise read_error, the frequency shows the bare end mark -2, and the weapons come out ticked.
    for (const std::string& box : loaded.texts.monster_boxes) EXPECT_EQ(box, "100");
    EXPECT_EQ(loaded.texts.frequency_box, "-2");
    for (bool weapon : loaded.texts.weapons) EXPECT_TRUE(weapon);
    EXPECT_FALSE(loaded.texts.seed_specified);
    EXPECT_TRUE(loaded.texts.name_specified);
    EXPECT_FALSE(loaded.texts.console_preview);
    EXPECT_TRUE(loaded.texts.notepad_preview);
    EXPECT_EQ(loaded.texts.seed_text, "123456789");
    // The name is the single blank that such a short file is read as, not the default name an
    // empty name line gives.
    EXPECT_EQ(loaded.texts.map_name, " ");
}

// Files of two bytes or less are read as one blank.
INSTANTIATE_TEST_SUITE_P(Files, EmptyDoFileTest, ::testing::Values("", "1", "12"),
                         test::NameByValue());

TEST(LoadDoFileTest, MinusOneLineShiftsTheLaterFields) {
    const SettingsTexts saved = DefaultPresetTexts();
    // Line 4 is monster_alien_grunt.
    const LoadedDoFile loaded = ParseDoFileText(WithLine(saved, 4, "-1\t// monster_alien_grunt"));
    // The box before the changed line keeps its own value; the shift starts at the line with -1
    // and runs through all the later ones.
    EXPECT_EQ(loaded.texts.monster_boxes[0], "100");
    EXPECT_EQ(loaded.texts.monster_boxes[1], "30");  // the alien slaves' value
    EXPECT_EQ(loaded.texts.monster_boxes[2], "20");
    EXPECT_EQ(loaded.texts.monster_boxes[13], "100");  // the frequency's value
    EXPECT_EQ(loaded.texts.frequency_box, "1");        // the first weapon's value
    EXPECT_FALSE(loaded.read_error);
}

TEST(LoadDoFileTest, MinusTwoInAMonsterRowShows100AndReportsIt) {
    const SettingsTexts saved = DefaultPresetTexts();
    const LoadedDoFile loaded = ParseDoFileText(WithLine(saved, 5, "-2\t// monster_alien_slave"));
    // Unlike -1, a -2 uses up its own line: box 2 shows 100 in its place, and box 3 still gets its
    // own 20.
    EXPECT_TRUE(loaded.read_error);
    EXPECT_EQ(loaded.texts.monster_boxes[1], "10");
    EXPECT_EQ(loaded.texts.monster_boxes[2], "100");
    EXPECT_EQ(loaded.texts.monster_boxes[3], "20");
    EXPECT_EQ(loaded.texts.frequency_box, "100");
}

TEST(LoadDoFileTest, SixDigitsGiveTheFirstFive) {
    const LoadedDoFile loaded =
        ParseDoFileText(WithLine(DefaultPresetTexts(), 3, "123456\t// monsterlimit"));
    EXPECT_EQ(loaded.texts.monster_boxes[0], "12345");
}

TEST(LoadDoFileTest, NumbersAbove16BitsAreClamped) {
    SettingsTexts saved;
    saved.monster_boxes[0] = "40000";
    // NormaliseNumberBoxes is not called here, so the box goes in as 40000 and the limit is seen
    // in what comes back.
    const LoadedDoFile loaded = ParseDoFileText(DoFileText(saved, "", Platform::Posix));
    EXPECT_EQ(loaded.texts.monster_boxes[0], "32767");
    EXPECT_EQ(loaded.texts.monster_boxes[1], "5");
}

TEST(LoadDoFileTest, FileEndingAfterTheWeaponsFallsBackToTheDefaults) {
    std::string text = DoFileText(MixedTexts(), "", Platform::Posix);
    // The cut falls before the CR LF, so the last weapon line loses its line end as well. The
    // marker text must match what DoFileText writes: if it were not found, resize would be given
    // npos and throw.
    text.resize(text.find("\r\n// Front-End only:"));
    const LoadedDoFile loaded = ParseDoFileText(text);
    // Missing lines after the weapons are not an error; read_error concerns the monster rows, and
    // those are all present.
    EXPECT_FALSE(loaded.read_error);
    EXPECT_EQ(loaded.texts.monster_boxes, MixedTexts().monster_boxes);
    EXPECT_FALSE(loaded.texts.seed_specified);
    EXPECT_TRUE(loaded.texts.name_specified);
    EXPECT_FALSE(loaded.texts.console_preview);
    EXPECT_TRUE(loaded.texts.notepad_preview);
    EXPECT_EQ(loaded.texts.seed_text, "123456789");
}

// The window's own file as other editors save it: every line end LF, both kinds mixed, a line
// end after the last line. Each reads to the very same boxes as the file the window wrote.
struct LineEndCase {
    const char* name;
    // The text is passed by value, so an edit works on its own copy and the written text stays
    // whole for the last comparison.
    std::string (*edit)(std::string text);
};

std::string AllLf(std::string text) {
    // Erasing one character at the match removes the CR and keeps the LF. Each round leaves one CR
    // LF fewer, so the loop ends.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}
std::string EveryOtherLf(std::string text) {
    bool drop = false;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 1)) {
        if (drop) text.erase(at, 1);
        drop = !drop;
    }
    return text;
}
std::string FinalCrLf(std::string text) { return text + "\r\n"; }
std::string AllLfAndFinalLf(std::string text) { return AllLf(text) + "\n"; }

class LineEndTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, ReadsAsTheWindowsOwnFile) {
    SettingsTexts saved = MixedTexts();
    // The number, the seed and the name set here differ from what the reader falls back to, so a
    // line lost through its changed ending would show in the comparison.
    saved.monster_boxes[1] = "7";
    saved.seed_specified = true;
    saved.seed_text = "4242";
    saved.map_name = "mymap";
    const std::string written = DoFileText(saved, "/opt/hl", Platform::Posix);
    const LoadedDoFile loaded = ParseDoFileText(GetParam().edit(written));
    EXPECT_FALSE(loaded.read_error);
    EXPECT_EQ(loaded.texts, saved);
    // Written again, it is the window's own file byte for byte.
    EXPECT_EQ(DoFileText(loaded.texts, "/opt/hl", Platform::Posix), written);
}

INSTANTIATE_TEST_SUITE_P(Files, LineEndTest,
                         ::testing::Values(LineEndCase{"AllLf", AllLf},
                                           LineEndCase{"Mixed", EveryOtherLf},
                                           LineEndCase{"FinalCrLf", FinalCrLf},
                                           LineEndCase{"AllLfAndFinalLf", AllLfAndFinalLf}),
                         test::NameByField());

}  // namespace
}  // namespace qlix
