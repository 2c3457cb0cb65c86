// SPDX-License-Identifier: GPL-3.0-or-later
// Level codes: the settings and seed come back from a code, and a code with a typo, a swap or
// a missing end is refused with its reason.

#include "frontend/core/level_code.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "frontend/core/presets.h"
#include "frontend/core/text_files.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Settings and seeds are encoded, decoded and compared, then the same codes are damaged in many
// ways and must be refused. RoundTripCases supplies the settings and seeds for the round trips,
// and SampleCodes encodes them once for the typing and damage tests. Those tests take a code apart
// with Symbols, change it and put it together with AsCode, without the group dashes. The order of
// RoundTripCases matters: several tests take the first sample, the shipped settings with seed
// 123456789, and rely on its symbols. This string lists the 32 symbols in order of value, so a
// symbol's index is its five-bit value.
constexpr std::string_view kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

SettingsTexts Shipped() {
    SettingsTexts texts;
    ApplyPreset(PresetKind::Default, texts);
    return texts;
}

struct RoundTripCase {
    std::string name;
    SettingsTexts settings;
    LevelSeed seed;
};

// Edits its own copy and returns it, so the cases can share one shipped base without changing it.
SettingsTexts With(SettingsTexts texts, const std::function<void(SettingsTexts&)>& edit) {
    edit(texts);
    return texts;
}

std::vector<RoundTripCase> RoundTripCases() {
    const SettingsTexts shipped = Shipped();
    // Keep ShippedDefaults first, since SampleCodes().front() is used as the code for it. In
    // TextSeedNotAscii the literal is split before the e because a hex escape takes in each hex
    // digit that follows, and e is one.
    return {
        {"ShippedDefaults", shipped, std::uint32_t{123456789}},
        {"WindowStart", SettingsTexts{}, std::uint32_t{1}},
        {"ClockSeed", shipped, std::uint32_t{1767295775}},
        {"LargestSeed", shipped, std::uint32_t{4294967295u}},
        {"Realistic",
         With(shipped, [](SettingsTexts& t) { ApplyPreset(PresetKind::Realistic, t); }),
         std::uint32_t{42}},
        {"Nothing", With(shipped, [](SettingsTexts& t) { ApplyPreset(PresetKind::Nothing, t); }),
         std::uint32_t{7}},
        {"SixteenBitEnds",
         With(shipped,
              [](SettingsTexts& t) {
                  // Alternates the largest and smallest signed 16-bit values over the boxes, so a
                  // sign or width mix-up between neighbours shows.
                  for (std::size_t i = 0; i < t.monster_boxes.size(); ++i) {
                      t.monster_boxes[i] = i % 2 == 0 ? "32767" : "-32768";
                  }
                  t.frequency_box = "-32768";
              }),
         std::uint32_t{99}},
        {"ThirtyTwoBitEnds",
         With(shipped,
              [](SettingsTexts& t) {
                  // These values lie outside 16 bits: the two ends of a signed 32-bit number, then
                  // the largest unsigned one, 4294967295. The expected texts come from
                  // NormaliseNumberBoxes, not from this list.
                  t.monster_boxes[0] = "2147483647";
                  t.monster_boxes[1] = "-2147483648";
                  t.monster_boxes[2] = "4294967295";
                  t.frequency_box = "4294967294";
              }),
         std::uint32_t{5}},
        {"MinusOneAndZero",
         With(shipped,
              [](SettingsTexts& t) {
                  t.monster_boxes.fill("0");
                  // A single -1 among zeros must not be lost; what it becomes is again decided by
                  // NormaliseNumberBoxes.
                  t.monster_boxes[3] = "-1";
                  t.frequency_box = "0";
              }),
         std::uint32_t{10}},
        {"SomeWeapons",
         With(shipped,
              [](SettingsTexts& t) {
                  for (std::size_t i = 0; i < t.weapons.size(); ++i) {
                      t.weapons[i] = i % 3 == 0;
                  }
              }),
         std::uint32_t{2024}},
        {"TextSeed", shipped, std::string("hello")},
        {"TextSeedNotAscii", shipped,
         std::string("gr\xC3\xBC\xC3\x9F"
                     "e")},
        {"EmptyTextSeed", shipped, std::string()},
    };
}

class LevelCodeRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// A code gives back the boxes, the weapons and the seed, whatever the map name and preview
// choices were; those stay as the receiver has them.
TEST_P(LevelCodeRoundTrip, GivesBackTheSettingsAndTheSeed) {
    const RoundTripCase& c = GetParam();
    const std::string code = EncodeLevelCode(LevelCodeContentOf(c.settings, c.seed));
    // rfind with position 0 can match only at the start, so this checks that the code begins with
    // the prefix.
    ASSERT_EQ(code.rfind("QLX1-", 0), 0u) << code;

    const auto decoded = DecodeLevelCode(code);
    // The message after the check is evaluated only on failure. That matters because std::get for
    // the refusal throws when the code was decoded.
    ASSERT_TRUE(std::holds_alternative<LevelCodeContent>(decoded))
        << code << ": " << LevelCodeProblemText(std::get<LevelCodeRefusal>(decoded));
    EXPECT_EQ(std::get<LevelCodeContent>(decoded).seed, c.seed);

    SettingsTexts received;
    // Gives the receiver a map name and preview choice of its own, which ApplyLevelCode must leave
    // alone.
    received.map_name = "mine";
    received.name_specified = false;
    received.notepad_preview = false;
    ApplyLevelCode(std::get<LevelCodeContent>(decoded), received);
    // The boxes as GENERATE writes them into dofile.txt.
    SettingsTexts expected = c.settings;
    // The code carries normalised boxes, so the sender's raw texts have to be normalised before
    // they can equal the received ones.
    NormaliseNumberBoxes(expected);
    // A decoded level always comes with its seed typed in, even when the sender had left the seed
    // unspecified.
    expected.seed_specified = true;
    // A text seed travels as UTF-8 and reaches the box in the settings file's code page.
    expected.seed_text = ToFileString(QString::fromStdString(LevelSeedText(c.seed)));
    expected.map_name = "mine";
    expected.name_specified = false;
    expected.notepad_preview = false;
    expected.console_preview = received.console_preview;
    EXPECT_EQ(received, expected) << code;
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelCodeRoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         test::NameByField());

// The example docs/level_code.md works through.
TEST(LevelCode, OfTheWrittenDownExampleIsTheShippedSettings) {
    // Pins the exact text of one code. Round trips would still pass if encoder and decoder changed
    // together, but codes already shared would stop working; this comparison catches that.
    EXPECT_EQ(EncodeLevelCode(LevelCodeContentOf(Shipped(), std::uint32_t{123456789})),
              "QLX1-E0XDW-T5FZZ-00033");
}

TEST(LevelCode, OfTheShippedSettingsIsShort) {
    const std::string code =
        EncodeLevelCode(LevelCodeContentOf(Shipped(), std::uint32_t{1767295775}));
    // That is 22 characters: the five of the prefix, then 15 symbols in three groups with two
    // dashes between them.
    EXPECT_EQ(code.size(), std::string("QLX1-XXXXX-XXXXX-XXXXX").size()) << code;
}

// Boxes that are not plain whole numbers come back as GENERATE writes them into dofile.txt,
// which is what the sender's generator read.
struct BoxCase {
    std::string name;
    std::string box;
    std::string comes_back;
};

class LevelCodeBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LevelCodeBoxes, ComeBackAsTheFileHoldsThem) {
    SettingsTexts settings = Shipped();
    // One box is changed and the others keep their shipped values, so a wrong result points at
    // this text.
    settings.monster_boxes[2] = GetParam().box;
    const auto decoded =
        DecodeLevelCode(EncodeLevelCode(LevelCodeContentOf(settings, std::uint32_t{3})));
    ASSERT_TRUE(std::holds_alternative<LevelCodeContent>(decoded));
    SettingsTexts received;
    ApplyLevelCode(std::get<LevelCodeContent>(decoded), received);
    EXPECT_EQ(received.monster_boxes[2], GetParam().comes_back);
}

// TooLarge is 2^32 + 5: a conversion that wrapped at 32 bits would give 5, while the expected
// result is the limit 32767. MinusOne comes back as 0 although other negative numbers, such as -5,
// are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCodeBoxes,
    ::testing::Values(BoxCase{"Fraction", "3.5", "4"}, BoxCase{"LeadingZeros", "007", "7"},
                      BoxCase{"Blank", " 5", "5"}, BoxCase{"Plus", "+5", "5"},
                      BoxCase{"MinusZero", "-0", "0"}, BoxCase{"Negative", "-5", "-5"},
                      BoxCase{"MinusOne", "-1", "0"}, BoxCase{"Letters", "many", "0"},
                      BoxCase{"TooLarge", "4294967301", "32767"}),
    test::NameByField());

// Skips the five characters of the prefix and drops the dashes: QLX1-E0XDW-T5FZZ-00033 becomes
// E0XDWT5FZZ00033. The code must have at least five characters, or substr throws.
std::string Symbols(const std::string& code) {
    std::string symbols;
    for (const char ch : code.substr(5)) {
        if (ch != '-') symbols += ch;
    }
    return symbols;
}

std::string AsCode(const std::string& symbols) { return "QLX1-" + symbols; }

const std::vector<std::string>& SampleCodes() {
    // Built on the first call and then shared. The samples keep the order of RoundTripCases.
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> made;
        for (const RoundTripCase& c : RoundTripCases()) {
            made.push_back(EncodeLevelCode(LevelCodeContentOf(c.settings, c.seed)));
        }
        return made;
    }();
    return codes;
}

// Every symbol at every place changed to every other symbol: refused, and where the check
// can tell, the place is named.
TEST(LevelCode, RefusesEveryMistypedSymbol) {
    for (const std::string& code : SampleCodes()) {
        const std::string symbols = Symbols(code);
        for (std::size_t at = 0; at < symbols.size(); ++at) {
            // Tries the 31 wrong symbols at each place, which makes 465 typos for a code of 15
            // symbols.
            for (const char other : kSymbols) {
                if (other == symbols[at]) continue;
                std::string typo = symbols;
                typo[at] = other;
                const auto decoded = DecodeLevelCode(AsCode(typo));
                ASSERT_TRUE(std::holds_alternative<LevelCodeRefusal>(decoded))
                    << code << " with " << other << " at " << at;
                const LevelCodeRefusal& refusal = std::get<LevelCodeRefusal>(decoded);
                // Longer codes, such as those with many changed boxes, need only be refused; up to
                // 31 symbols the refusal must also name the place.
                if (symbols.size() <= 31) {
                    EXPECT_EQ(refusal.problem, LevelCodeProblem::Mistyped) << AsCode(typo);
                    // Places count from 1 in the detail, so a typo at index 0 must give a detail
                    // beginning with 1. Only as many characters as the number has are compared,
                    // because more text may follow it.
                    EXPECT_EQ(refusal.detail.substr(0, std::to_string(at + 1).size()),
                              std::to_string(at + 1))
                        << AsCode(typo);
                }
            }
        }
    }
}

TEST(LevelCode, RefusesEverySwapOfNeighbours) {
    for (const std::string& code : SampleCodes()) {
        const std::string symbols = Symbols(code);
        // Written as at + 1 < size because size - 1 would wrap around to a huge number for an
        // empty string.
        for (std::size_t at = 0; at + 1 < symbols.size(); ++at) {
            // Swapping equal neighbours, such as the two Z in T5FZZ, gives back the same valid
            // code, which is rightly accepted.
            if (symbols[at] == symbols[at + 1]) continue;
            std::string swapped = symbols;
            std::swap(swapped[at], swapped[at + 1]);
            EXPECT_TRUE(std::holds_alternative<LevelCodeRefusal>(DecodeLevelCode(AsCode(swapped))))
                << code << " swapped at " << at;
        }
    }
}

TEST(LevelCode, RefusesEveryCodeCutShort) {
    for (const std::string& code : SampleCodes()) {
        for (std::size_t length = 0; length < code.size(); ++length) {
            // A cut just after a group dash holds the same symbols as the cut before it: length 11
            // of QLX1-E0XDW-T5FZZ adds nothing to length 10. The bare prefix, at length 5, is
            // still tried.
            if (length > 0 && code[length - 1] == '-' && length > 5) continue;  // same as one less
            const std::string cut = code.substr(0, length);
            const auto decoded = DecodeLevelCode(cut);
            ASSERT_TRUE(std::holds_alternative<LevelCodeRefusal>(decoded)) << cut;
            // From four characters on, the text holds QLX1 and is known to be a level code, so the
            // reason must be CutShort. Shorter pieces need only be refused.
            if (length >= 4) {
                EXPECT_EQ(std::get<LevelCodeRefusal>(decoded).problem, LevelCodeProblem::CutShort)
                    << cut;
            }
        }
    }
}

TEST(LevelCode, ReadsWhatAPersonMightTypeOrPaste) {
    const std::string code = SampleCodes().front();
    std::string lower;
    for (const char ch : code)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string spaced = "  ";
    // Dashes become spaces, and together with the blanks and line break around the code this is
    // what a sloppy paste looks like.
    for (const char ch : code) spaced += ch == '-' ? ' ' : ch;
    spaced += "\r\n";
    // Works on the symbols without the prefix, so the 1 in QLX1 is not replaced. The letters O and
    // l are not in kSymbols and must be read as 0 and 1.
    std::string look_alikes = Symbols(code);
    for (char& ch : look_alikes) {
        if (ch == '0') ch = 'O';
        if (ch == '1') ch = 'l';
    }
    look_alikes = AsCode(look_alikes);
    const auto expected = DecodeLevelCode(code);
    // Needed before the loop: if the plain code were refused, equal refusals would pass as equal
    // results.
    ASSERT_TRUE(std::holds_alternative<LevelCodeContent>(expected));
    for (const std::string& typed : {lower, spaced, look_alikes, AsCode(Symbols(code))}) {
        EXPECT_EQ(DecodeLevelCode(typed), expected) << typed;
    }
}

struct RefusalCase {
    std::string name;
    std::string text;
    LevelCodeProblem problem;
    std::string words;
};

class LevelCodeRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LevelCodeRefusals, SayWhy) {
    // Checks the reason and the full sentence separately, so a reworded message and a wrongly
    // chosen problem fail on different lines.
    const auto decoded = DecodeLevelCode(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<LevelCodeRefusal>(decoded));
    EXPECT_EQ(std::get<LevelCodeRefusal>(decoded).problem, GetParam().problem);
    EXPECT_EQ(LevelCodeProblemText(std::get<LevelCodeRefusal>(decoded)), GetParam().words);
}

std::vector<RefusalCase> RefusalCases() {
    // The sample is QLX1-E0XDW-T5FZZ-00033. UnknownLetter turns its X at index 7 into U, and
    // TwoSwapped exchanges 0 and X at indexes 6 and 7, giving EX0DW. Those two symbols must
    // differ, or the swap would leave a valid code. MuchNewer needs the version read as a whole
    // number: 12, not 1 followed by a stray 2.
    const std::string code = SampleCodes().front();
    return {
        {"Empty", "", LevelCodeProblem::NotALevelCode,
         "This is not a level code: a level code begins with QLX1-."},
        {"Settings", "100\t// monsterlimit", LevelCodeProblem::NotALevelCode,
         "This is not a level code: a level code begins with QLX1-."},
        {"NoVersion", "QLX-ABCDE", LevelCodeProblem::NotALevelCode,
         "This is not a level code: a level code begins with QLX1-."},
        {"Newer", "QLX2-" + code.substr(5), LevelCodeProblem::NewerVersion,
         "The level code was made by a newer Quellix."},
        {"MuchNewer", "QLX12-ABCDE", LevelCodeProblem::NewerVersion,
         "The level code was made by a newer Quellix."},
        {"OnlyThePrefix", "QLX1-", LevelCodeProblem::CutShort,
         "The level code is cut short: characters are missing."},
        {"UnknownLetter", code.substr(0, 7) + "U" + code.substr(8),
         LevelCodeProblem::UnknownCharacter, "A character is mistyped: no level code holds \"U\"."},
        {"NotAscii", code + "\xC3\xA9", LevelCodeProblem::UnknownCharacter,
         "A character is mistyped: no level code holds \"\xC3\xA9\"."},
        {"OneMore", code + "7", LevelCodeProblem::TooLong,
         "The level code is too long: it has characters after its end."},
        {"TwoSwapped", code.substr(0, 6) + code[7] + code[6] + code.substr(8),
         LevelCodeProblem::Mistyped, "A character is mistyped: the code's check does not match."},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelCodeRefusals, ::testing::ValuesIn(RefusalCases()),
                         test::NameByField());

// Zeros before or after a sound code change its check too.
TEST(LevelCode, RefusesZerosAroundACode) {
    for (const std::string& code : SampleCodes()) {
        // A zero adds nothing to a simple sum, so it is the symbol a weak check would miss. Five
        // of them also make a whole group, leaving the other groups as they were.
        for (const std::string zeros : {"0", "00", "00000"}) {
            EXPECT_TRUE(std::holds_alternative<LevelCodeRefusal>(
                DecodeLevelCode(AsCode(zeros + Symbols(code)))))
                << code;
            EXPECT_TRUE(std::holds_alternative<LevelCodeRefusal>(DecodeLevelCode(code + zeros)))
                << code;
        }
    }
}

// A code whose reserved first bit is set (with a sound check) is a later format's.
TEST(LevelCode, WithALaterFormatsFlagIsANewerQuellixs) {
    std::string symbols = Symbols(SampleCodes().front());
    // The first symbol's top bit is the flag; the check is then mended by trying both check
    // symbols, as a later encoder would have written them.
    const std::size_t first = kSymbols.find(symbols[0]);
    // The index is the symbol's value, and 16 is the top of its five bits. The sample begins with
    // E, value 14; 14 | 16 is 30, which is Y.
    symbols[0] = kSymbols[first | 16];
    bool found = false;
    // The last two symbols are the check, so 32 times 32 tries are sure to include the matching
    // pair.
    for (const char high : kSymbols) {
        for (const char low : kSymbols) {
            symbols[symbols.size() - 2] = high;
            symbols[symbols.size() - 1] = low;
            const auto decoded = DecodeLevelCode(AsCode(symbols));
            // std::get throws if a try is decoded instead of refused, so the test also fails when
            // a code with the flag set is accepted.
            if (std::get<LevelCodeRefusal>(decoded).problem == LevelCodeProblem::NewerVersion) {
                found = true;
            }
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace qlix
