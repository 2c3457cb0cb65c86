// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/level_code.h"

#include <QString>
#include <limits>
#include <vector>

#include "frontend/core/text_files.h"
#include "settings/dofile_reader.h"

namespace qlix {
namespace {

// Digits and capital letters without I, L, O and U, which look like 1, 1, 0 and V.
constexpr std::string_view kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kSymbolBits = 5;
constexpr int kCheckSymbols = 2;
constexpr int kSymbolsPerGroup = 5;
constexpr int kLengthBits = 3;

// The values a code leaves out when a box holds them: the shipped settings. Part of the format:
// changing them changes what every code means.
constexpr std::array<std::int64_t, kMonsterBoxCount> kReferenceMonsterBoxes = {
    100, 10, 30, 20, 2, 10, 20, 30, 40, 5, 0, 0, 5, 30};
constexpr std::int64_t kReferenceFrequency = 100;

// A box's value lies between the most negative 32-bit number and the largest 32-bit pattern.
constexpr std::int64_t kLowestValue = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighestValue = std::numeric_limits<std::uint32_t>::max();

// A seed text longer than this is no seed a player typed.
constexpr std::uint64_t kMostSeedTextBytes = 4096;
constexpr int kMostVarintGroups = 10;

// GF(32) over x^5 + x^2 + 1: the symbols' field, for a check that catches any one changed
// symbol and any two swapped neighbours.
int FieldTimes(int a, int b) {
    int product = 0;
    for (int bit = 0; bit < kSymbolBits; ++bit) {
        if ((b >> bit) & 1) product ^= a;
        a <<= 1;
        if (a & 0x20) a ^= 0x25;
    }
    return product;
}

// The symbols run through a divider by (x - a)(x - a^2), a = x, i.e. x^2 + 6x + 8, from a
// state that is not zero, so that zeros put before or after a code change its remainder too.
// A code is sound when the remainder is kCheckTarget.
using CheckState = std::array<int, kCheckSymbols>;
constexpr CheckState kCheckStart = {0, 1};
constexpr CheckState kCheckTarget = {0, 1};

CheckState CheckRemainder(const std::vector<int>& symbols) {
    CheckState state = kCheckStart;
    for (const int symbol : symbols) {
        const int feedback = state[0] ^ symbol;
        state = {state[1] ^ FieldTimes(feedback, 6), FieldTimes(feedback, 8)};
    }
    return state;
}

bool CheckMatches(const std::vector<int>& symbols) {
    return CheckRemainder(symbols) == kCheckTarget;
}

// The two check symbols that make the code sound: exactly one pair does.
void AppendCheck(std::vector<int>& symbols) {
    symbols.resize(symbols.size() + kCheckSymbols);
    for (int pair = 0; pair < 32 * 32; ++pair) {
        symbols[symbols.size() - 2] = pair / 32;
        symbols[symbols.size() - 1] = pair % 32;
        if (CheckMatches(symbols)) return;
    }
}

class BitWriter {
public:
    void Put(std::uint64_t value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) bits_.push_back(((value >> bit) & 1u) != 0);
    }
    // Groups of four bits, the lowest first, each after a bit that says whether another follows.
    void PutVarint(std::uint64_t value) {
        do {
            const std::uint64_t group = value & 0xFu;
            value >>= 4;
            Put(value != 0 ? 1u : 0u, 1);
            Put(group, 4);
        } while (value != 0);
    }
    // The count of the bits so far: where a field to be filled in later begins.
    std::size_t Size() const { return bits_.size(); }
    void Set(std::size_t at, std::uint64_t value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) bits_[at++] = ((value >> bit) & 1u) != 0;
    }
    std::vector<int> Symbols() const {
        std::vector<int> symbols;
        for (std::size_t at = 0; at < bits_.size(); at += kSymbolBits) {
            int symbol = 0;
            for (std::size_t bit = at; bit < at + kSymbolBits; ++bit) {
                symbol = (symbol << 1) | (bit < bits_.size() && bits_[bit] ? 1 : 0);
            }
            symbols.push_back(symbol);
        }
        return symbols;
    }

private:
    std::vector<bool> bits_;
};

// Reading past the end marks the reader short instead of failing at once, so that one test
// at the end says whether the code was complete.
class BitReader {
public:
    explicit BitReader(const std::vector<int>& symbols, std::size_t symbol_count)
        : symbols_(symbols), bit_count_(symbol_count * kSymbolBits) {}

    std::uint64_t Take(int bits) {
        std::uint64_t value = 0;
        for (int i = 0; i < bits; ++i) {
            value <<= 1;
            if (at_ >= bit_count_) {
                short_ = true;
                continue;
            }
            const int symbol = symbols_[at_ / kSymbolBits];
            const auto shift = static_cast<int>(kSymbolBits - 1 - at_ % kSymbolBits);
            value |= static_cast<std::uint64_t>((symbol >> shift) & 1);
            ++at_;
        }
        return value;
    }
    std::optional<std::uint64_t> TakeVarint() {
        std::uint64_t value = 0;
        for (int group = 0; group < kMostVarintGroups; ++group) {
            const bool more = Take(1) != 0;
            value |= Take(4) << (4 * group);
            if (!more || short_) return value;
        }
        return std::nullopt;
    }
    bool Short() const { return short_; }
    std::size_t BitsLeft() const { return short_ ? 0 : bit_count_ - at_; }

private:
    const std::vector<int>& symbols_;
    std::size_t bit_count_;
    std::size_t at_ = 0;
    bool short_ = false;
};

std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1u);
}

std::vector<int> PayloadSymbols(const LevelCodeContent& content) {
    BitWriter writer;
    writer.Put(0, 1);  // no later format's fields follow
    const std::size_t length_at = writer.Size();
    writer.Put(0, kLengthBits);
    if (const auto* number = std::get_if<std::uint32_t>(&content.seed)) {
        writer.Put(0, 1);
        writer.Put(*number, 32);
    } else {
        const std::string& text = std::get<std::string>(content.seed);
        writer.Put(1, 1);
        writer.PutVarint(text.size());
        for (const char ch : text) writer.Put(static_cast<unsigned char>(ch), 8);
    }
    for (const bool weapon : content.weapons) writer.Put(weapon ? 1u : 0u, 1);
    std::array<std::int64_t, kMonsterBoxCount + 1> values{};
    std::array<std::int64_t, kMonsterBoxCount + 1> references{};
    for (std::size_t i = 0; i < kMonsterBoxCount; ++i) {
        values[i] = content.monster_boxes[i];
        references[i] = kReferenceMonsterBoxes[i];
    }
    values[kMonsterBoxCount] = content.frequency_box;
    references[kMonsterBoxCount] = kReferenceFrequency;
    for (std::size_t i = 0; i < values.size(); ++i) {
        writer.Put(values[i] != references[i] ? 1u : 0u, 1);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != references[i]) writer.PutVarint(ZigZag(values[i] - references[i]));
    }
    // The code's whole length, check included, tells a code cut short from a mistyped one.
    const std::size_t symbols = (writer.Size() + kSymbolBits - 1) / kSymbolBits + kCheckSymbols;
    writer.Set(length_at, symbols % (1u << kLengthBits), kLengthBits);
    return writer.Symbols();
}

struct Parsed {
    std::optional<LevelCodeContent> content;
    std::optional<LevelCodeProblem> problem;
};

// The content of the symbols before the check.
Parsed ParsePayload(const std::vector<int>& symbols, std::size_t payload_symbols) {
    BitReader reader(symbols, payload_symbols);
    LevelCodeContent content;
    bool out_of_range = reader.Take(1) != 0;
    const std::uint64_t declared_length = reader.Take(kLengthBits);
    if (reader.Take(1) == 0) {
        content.seed = static_cast<std::uint32_t>(reader.Take(32));
    } else {
        const std::optional<std::uint64_t> length = reader.TakeVarint();
        if (!length || *length > kMostSeedTextBytes)
            return {std::nullopt, LevelCodeProblem::NewerVersion};
        std::string text;
        for (std::uint64_t i = 0; i < *length && !reader.Short(); ++i) {
            text += static_cast<char>(reader.Take(8));
        }
        content.seed = std::move(text);
    }
    for (bool& weapon : content.weapons) weapon = reader.Take(1) != 0;
    std::array<bool, kMonsterBoxCount + 1> differs{};
    for (bool& flag : differs) flag = reader.Take(1) != 0;
    for (std::size_t i = 0; i < differs.size(); ++i) {
        const std::int64_t reference =
            i < kMonsterBoxCount ? kReferenceMonsterBoxes[i] : kReferenceFrequency;
        std::int64_t value = reference;
        if (differs[i]) {
            const std::optional<std::uint64_t> delta = reader.TakeVarint();
            if (!delta) {
                out_of_range = true;
            } else {
                value = reference + UnZigZag(*delta);
                if (value < kLowestValue || value > kHighestValue) out_of_range = true;
            }
        }
        if (i < kMonsterBoxCount) {
            content.monster_boxes[i] = value;
        } else {
            content.frequency_box = value;
        }
    }
    // What the fields need tells a code cut short from one with more at its end; the length it
    // declares tells them apart when they fit by chance.
    if (reader.Short()) return {std::nullopt, LevelCodeProblem::CutShort};
    if (reader.BitsLeft() >= kSymbolBits) return {std::nullopt, LevelCodeProblem::TooLong};
    const std::uint64_t missing = (declared_length + (1u << kLengthBits) -
                                   (payload_symbols + kCheckSymbols) % (1u << kLengthBits)) %
                                  (1u << kLengthBits);
    if (missing != 0) {
        return {std::nullopt,
                missing <= 4 ? LevelCodeProblem::CutShort : LevelCodeProblem::TooLong};
    }

    if (reader.Take(static_cast<int>(reader.BitsLeft())) != 0) out_of_range = true;
    if (out_of_range) return {std::nullopt, LevelCodeProblem::NewerVersion};
    return {std::move(content), std::nullopt};
}

char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

std::optional<int> SymbolValue(char ch) {
    ch = Upper(ch);
    if (ch == 'O') return 0;
    if (ch == 'I' || ch == 'L') return 1;
    const std::size_t at = kSymbols.find(ch);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<int>(at);
}

bool IsSeparator(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '-';
}

// The whole UTF-8 character that begins at `at`.
std::string CharacterAt(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return std::string(text.substr(at, end - at));
}

std::string Ordinal(std::size_t number) {
    const std::size_t tens = number % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        if (number % 10 == 1) suffix = "st";
        if (number % 10 == 2) suffix = "nd";
        if (number % 10 == 3) suffix = "rd";
    }
    return std::to_string(number) + suffix;
}

// The one position where another symbol would make the code sound, when there is exactly one.
// Only up to 31 symbols does the check tell one changed symbol's place for sure.
std::optional<std::size_t> OnlyMistypedPosition(std::vector<int> symbols) {
    constexpr std::size_t kMostLocatedSymbols = 31;
    if (symbols.size() > kMostLocatedSymbols) return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t at = 0; at < symbols.size(); ++at) {
        const int typed = symbols[at];
        for (int other = 0; other < static_cast<int>(kSymbols.size()); ++other) {
            if (other == typed) continue;
            symbols[at] = other;
            if (CheckMatches(symbols) &&
                ParsePayload(symbols, symbols.size() - kCheckSymbols).content) {
                if (found && *found != at) return std::nullopt;
                found = at;
            }
        }
        symbols[at] = typed;
    }
    return found;
}

}  // namespace

std::string LevelCodeProblemText(const LevelCodeRefusal& refusal) {
    switch (refusal.problem) {
        case LevelCodeProblem::NotALevelCode:
            return "This is not a level code: a level code begins with QLX1-.";
        case LevelCodeProblem::NewerVersion:
            return "The level code was made by a newer Quellix.";
        case LevelCodeProblem::UnknownCharacter:
            return "A character is mistyped: no level code holds \"" + refusal.detail + "\".";
        case LevelCodeProblem::Mistyped:
            if (!refusal.detail.empty()) {
                return "A character is mistyped: look at the " + refusal.detail +
                       " character after QLX1- (dashes not counted).";
            }
            return "A character is mistyped: the code's check does not match.";
        case LevelCodeProblem::CutShort:
            return "The level code is cut short: characters are missing.";
        case LevelCodeProblem::TooLong:
            return "The level code is too long: it has characters after its end.";
    }
    return {};
}

std::int64_t CodeValueOfBox(std::string_view box_text) {
    // A whole number as typed, sign and all, when the generator reads the same from its digits.
    const bool negative = !box_text.empty() && box_text.front() == '-';
    const std::string_view digits = box_text.substr(negative ? 1 : 0);
    const bool whole = !digits.empty() && digits.size() <= 10 &&
                       digits.find_first_not_of("0123456789") == std::string_view::npos;
    const bool negative_zero = negative && digits.find_first_not_of('0') == std::string_view::npos;
    if (whole && !negative_zero) {
        std::int64_t value = 0;
        for (const char digit : digits) value = value * 10 + (digit - '0');
        if (negative) value = -value;
        if (value >= kLowestValue && value <= kHighestValue) return value;
    }
    // Anything else as the generator reads it: as its 32-bit pattern, which reads back the same.
    const std::int32_t read = ParseLeadingNumber(box_text);
    return read == -1 ? -1 : static_cast<std::int64_t>(static_cast<std::uint32_t>(read));
}

std::string BoxTextOfCodeValue(std::int64_t value) { return std::to_string(value); }

LevelCodeContent LevelCodeContentOf(const SettingsTexts& settings, LevelSeed seed) {
    SettingsTexts saved = settings;
    NormaliseNumberBoxes(saved);
    LevelCodeContent content;
    for (std::size_t i = 0; i < kMonsterBoxCount; ++i) {
        content.monster_boxes[i] = CodeValueOfBox(saved.monster_boxes[i]);
    }
    content.frequency_box = CodeValueOfBox(saved.frequency_box);
    content.weapons = saved.weapons;
    content.seed = std::move(seed);
    return content;
}

std::string EncodeLevelCode(const LevelCodeContent& content) {
    std::vector<int> symbols = PayloadSymbols(content);
    AppendCheck(symbols);
    std::string code(kLevelCodePrefix);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i > 0 && i % kSymbolsPerGroup == 0) code += '-';
        code += kSymbols[static_cast<std::size_t>(symbols[i])];
    }
    return code;
}

std::variant<LevelCodeContent, LevelCodeRefusal> DecodeLevelCode(std::string_view text) {
    std::size_t at = 0;
    std::size_t end = text.size();
    while (at < end && IsSeparator(text[at]) && text[at] != '-') ++at;
    while (end > at && IsSeparator(text[end - 1])) --end;
    text = text.substr(at, end - at);

    // QLX, the format's version and a dash.
    if (text.size() < 3 || Upper(text[0]) != 'Q' || Upper(text[1]) != 'L' ||
        Upper(text[2]) != 'X') {
        return LevelCodeRefusal{LevelCodeProblem::NotALevelCode, {}};
    }
    std::size_t version_end = 3;
    while (version_end < text.size() && text[version_end] >= '0' && text[version_end] <= '9') {
        ++version_end;
    }
    const std::string_view version = text.substr(3, version_end - 3);
    if (version == "1" && version_end == text.size()) {
        return LevelCodeRefusal{LevelCodeProblem::CutShort, {}};
    }
    if (version.empty() || version_end >= text.size() || !IsSeparator(text[version_end])) {
        return LevelCodeRefusal{LevelCodeProblem::NotALevelCode, {}};
    }
    if (version != "1") {
        const bool later = version.find_first_not_of('0') != std::string_view::npos &&
                           (version.size() > 1 || version[0] > '1');
        return LevelCodeRefusal{
            later ? LevelCodeProblem::NewerVersion : LevelCodeProblem::NotALevelCode, {}};
    }

    std::vector<int> symbols;
    for (std::size_t i = version_end + 1; i < text.size(); ++i) {
        if (IsSeparator(text[i])) continue;
        const std::optional<int> value = SymbolValue(text[i]);
        if (!value)
            return LevelCodeRefusal{LevelCodeProblem::UnknownCharacter, CharacterAt(text, i)};
        symbols.push_back(*value);
    }
    if (symbols.size() <= kCheckSymbols) return LevelCodeRefusal{LevelCodeProblem::CutShort, {}};

    const std::size_t payload = symbols.size() - kCheckSymbols;
    if (!CheckMatches(symbols)) {
        if (const std::optional<std::size_t> position = OnlyMistypedPosition(symbols)) {
            return LevelCodeRefusal{LevelCodeProblem::Mistyped, Ordinal(*position + 1)};
        }
        const Parsed parsed = ParsePayload(symbols, payload);
        const bool length_wrong = parsed.problem == LevelCodeProblem::CutShort ||
                                  parsed.problem == LevelCodeProblem::TooLong;
        return LevelCodeRefusal{length_wrong ? *parsed.problem : LevelCodeProblem::Mistyped, {}};
    }
    Parsed parsed = ParsePayload(symbols, payload);
    if (parsed.problem) return LevelCodeRefusal{*parsed.problem, {}};
    return std::move(*parsed.content);
}

std::string LevelSeedText(const LevelSeed& seed) {
    if (const auto* number = std::get_if<std::uint32_t>(&seed)) return std::to_string(*number);
    return std::get<std::string>(seed);
}

void ApplyLevelCode(const LevelCodeContent& content, SettingsTexts& settings) {
    for (std::size_t i = 0; i < kMonsterBoxCount; ++i) {
        settings.monster_boxes[i] = BoxTextOfCodeValue(content.monster_boxes[i]);
    }
    settings.frequency_box = BoxTextOfCodeValue(content.frequency_box);
    settings.weapons = content.weapons;
    settings.seed_specified = true;
    settings.seed_text = ToFileString(QString::fromStdString(LevelSeedText(content.seed)));
}

EnteredLevelCode EnterLevelCode(std::string_view typed, SettingsTexts& settings) {
    const auto decoded = DecodeLevelCode(typed);
    if (const auto* refusal = std::get_if<LevelCodeRefusal>(&decoded)) {
        return {false, LevelCodeProblemText(*refusal) + " The settings are as they were."};
    }
    const LevelCodeContent& content = std::get<LevelCodeContent>(decoded);
    ApplyLevelCode(content, settings);
    return {true, "The level code set the settings and the seed " + LevelSeedText(content.seed) +
                      ". GENERATE makes its level."};
}

}  // namespace qlix
