// SPDX-License-Identifier: GPL-3.0-or-later
// Quellix.com, the console program beside Quellix.exe. A command prompt prefers it when
// "Quellix" is typed, and waits for it, as it does not for a program with a window: it answers
// --help and --version itself, before the prompt returns, and otherwise starts Quellix.exe
// from its own folder with the same arguments and ends at once.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/console/command_line.h"
#include "frontend/console/console_answer.h"

namespace {

std::wstring OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // A longer path is cut to the buffer's size: try again with room for it.
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// This program's arguments, without its own name, as Quellix.exe splits them.
std::vector<std::wstring> OwnArguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return {};
    std::vector<std::wstring> arguments(words + (count > 0 ? 1 : 0), words + count);
    LocalFree(words);
    return arguments;
}

// The console shows every letter written as UTF-16; a file or a pipe gets UTF-8.
void WriteError(const std::wstring& text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring SystemReason(DWORD code) {
    LPWSTR buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring reason = length > 0 ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.')) {
        reason.pop_back();
    }
    if (reason.empty()) reason = L"error " + std::to_wstring(code);
    return reason;
}

// Quellix.exe gets none of this console's handles: its window outlives the prompt's command.
int StartWindowProgram() {
    const std::wstring program = OwnFolder() + L"Quellix.exe";
    std::vector<std::wstring> arguments = OwnArguments();
    arguments.insert(arguments.begin(), program);
    std::wstring command_line = qlix::WindowsCommandLine(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        const DWORD code = GetLastError();
        WriteError(L"Quellix: could not start " + program + L": " + SystemReason(code) + L"\n");
        return 1;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::string answer = qlix::ConsoleAnswer(argc, argv); !answer.empty()) {
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fflush(stdout);
        return 0;
    }
    return StartWindowProgram();
}
