// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in program for process tests.
//   --exit N        end with status N (default 0)
//   --record FILE   write the working folder and every argument, one per line, to FILE
//                   (relative to the working folder); the file appears whole, by rename
//   --print-args    print every argument, one per line, to standard output
//   --read-input    read standard input to its end first
//   --pid FILE      write its process id to FILE first (whole, by rename)
//   --sleep MS      wait this long before ending (a tool that hangs)
//   --window FILE   (Windows) write how it was asked to show its window: "show N", N the
//                   STARTUPINFO's wShowWindow, or "default" when it was not asked
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = 0;
    std::string record;
    bool print_args = false;
    bool read_input = false;
    std::string window;
    long sleep_ms = 0;
    std::string pid_file;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--exit" && i + 1 < arguments.size()) {
            status = std::atoi(arguments[++i].c_str());
        } else if (arguments[i] == "--record" && i + 1 < arguments.size()) {
            record = arguments[++i];
        } else if (arguments[i] == "--print-args") {
            print_args = true;
        } else if (arguments[i] == "--read-input") {
            read_input = true;
        } else if (arguments[i] == "--pid" && i + 1 < arguments.size()) {
            pid_file = arguments[++i];
        } else if (arguments[i] == "--sleep" && i + 1 < arguments.size()) {
            sleep_ms = std::atol(arguments[++i].c_str());
        } else if (arguments[i] == "--window" && i + 1 < arguments.size()) {
            window = arguments[++i];
        }
    }
    if (!pid_file.empty()) {
        {
            std::ofstream out(pid_file + ".part", std::ios::binary);
#ifdef _WIN32
            out << GetCurrentProcessId();
#else
            out << getpid();
#endif
        }
        std::filesystem::rename(pid_file + ".part", pid_file);
    }
    if (read_input) {
        std::string ignored;
        while (std::getline(std::cin, ignored)) {
        }
    }
    if (print_args) {
        for (const std::string& argument : arguments) std::cout << argument << '\n';
        std::cout.flush();
    }
    if (!record.empty()) {
        const std::string part = record + ".part";
        {
            std::ofstream out(part, std::ios::binary);
            out << std::filesystem::current_path().string() << '\n';
            for (const std::string& argument : arguments) out << argument << '\n';
        }
        std::filesystem::rename(part, record);
    }
#ifdef _WIN32
    if (!window.empty()) {
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        GetStartupInfoA(&startup);
        std::ofstream out(window + ".part", std::ios::binary);
        if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0) {
            out << "show " << startup.wShowWindow;
        } else {
            out << "default";
        }
        out.close();
        std::filesystem::rename(window + ".part", window);
    }
#endif
    if (sleep_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
    return status;
}
