// SPDX-License-Identifier: GPL-3.0-or-later
// The command line Quellix.com gives Quellix.exe: each argument comes back whole, blanks,
// quotes and backslashes included, and nothing in it means anything to a shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "frontend/console/command_line.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

struct CommandLineCase {
    const char* name;
    std::vector<std::wstring> arguments;
    std::wstring line;
};

class WindowsCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(WindowsCommandLineTest, SplitsBackIntoTheArguments) {
    const CommandLineCase& c = GetParam();
    EXPECT_EQ(WindowsCommandLine(c.arguments), c.line);
#ifdef _WIN32
    // Windows' own splitting, which Quellix.exe's arguments go through.
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(c.line.c_str(), &count);
    ASSERT_NE(words, nullptr);
    const std::vector<std::wstring> split(words, words + count);
    LocalFree(words);
    EXPECT_EQ(split, c.arguments);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WindowsCommandLineTest,
    ::testing::Values(
        CommandLineCase{"Plain",
                        {LR"(C:\Quellix\Quellix.exe)", L"-x", L"a.map"},
                        LR"(C:\Quellix\Quellix.exe -x a.map)"},
        CommandLineCase{"Blanks",
                        {LR"(C:\Program Files\Quellix\Quellix.exe)", L"two words", L"tab\there"},
                        LR"("C:\Program Files\Quellix\Quellix.exe" "two words" "tab	here")"},
        CommandLineCase{"Empty", {L"Quellix.exe", L"", L"b"}, LR"(Quellix.exe "" b)"},
        CommandLineCase{"Quotes",
                        {L"Quellix.exe", LR"(say "hi")", LR"(")"},
                        LR"(Quellix.exe "say \"hi\"" "\"")"},
        // Backslashes stay single unless a quote follows them, the closing one included.
        CommandLineCase{"Backslashes",
                        {L"Quellix.exe", LR"(C:\maps\)", LR"(C:\my maps\)", LR"(a\"b)", LR"(a\\b)"},
                        LR"(Quellix.exe C:\maps\ "C:\my maps\\" "a\\\"b" a\\b)"},
        CommandLineCase{"ShellSigns",
                        {L"Quellix.exe", L"100%", L"a&b|c", L"^<>", L"%PATH% & echo x"},
                        LR"(Quellix.exe 100% a&b|c ^<> "%PATH% & echo x")"}),
    test::NameByField());

}  // namespace
}  // namespace qlix
