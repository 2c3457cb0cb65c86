// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names for the cases of parameterised tests: short, readable and the same on every run (the
// default shows a case's raw bytes, pointers included, in every CTest name).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace qlix::test {

constexpr std::size_t kMaxCaseNameLength = 40;

// A cell code as a test shows it: the character when it is a letter or a digit, else its
// number (a sign would vanish from the test name).
inline std::string CodeText(std::uint8_t code) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
        (code >= 'a' && code <= 'z'))
        return std::string(1, static_cast<char>(code));
    return std::to_string(code);
}

// The text as a test name: letters and digits kept, a sign spelled out, other bytes as their
// hexadecimal value, runs of blanks and punctuation as one '_'.
inline std::string NameFromText(std::string_view text) {
    if (text.empty()) return "Empty";
    static const char kHex[] = "0123456789ABCDEF";
    std::string name;
    const auto separate = [&name] {
        if (!name.empty() && name.back() != '_') name += '_';
    };
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= 'a' && byte <= 'z')) {
            name += ch;
        } else if (ch == '-') {
            name += "Minus";
        } else if (ch == '+') {
            name += "Plus";
        } else if (ch == '.') {
            name += "Dot";
        } else if (byte < 32 || byte >= 127) {
            separate();
            name += std::string("x") + kHex[byte >> 4] + kHex[byte & 15];
        } else {
            separate();
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    if (name.size() > kMaxCaseNameLength) name.resize(kMaxCaseNameLength);
    return name.empty() ? "Blank" : name;
}

// The case's number first, so that texts that read alike still give different names.
inline std::string NumberedName(std::size_t index, std::string_view text) {
    return std::to_string(index) + "_" + NameFromText(text);
}

// Names a case after its `name` field.
struct NameByField {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return NameFromText(info.param.name);
    }
};

// Names a case after one of its text fields: NameByMember<&Case::text>.
template <auto Field>
struct NameByMember {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return NumberedName(info.index, info.param.*Field);
    }
};

// Names a case after its value: a number or a character as it is, a text after its letters,
// anything else after what its PrintTo prints.
struct NameByValue {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        if constexpr (std::is_same_v<Param, char>) {
            return NameFromText(std::string(1, info.param));
        } else if constexpr (std::is_integral_v<Param>) {
            return NameFromText(std::to_string(info.param));
        } else if constexpr (std::is_convertible_v<Param, std::string_view>) {
            return NumberedName(info.index, info.param);
        } else {
            return NumberedName(info.index, ::testing::PrintToString(info.param));
        }
    }
};

}  // namespace qlix::test
