// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows stand-in for the compile tools and the game, copied under their names
// (hlcsg.exe, hlbsp.exe, hlvis.exe, hlrad.exe, hl.exe). What it does follows its own name:
//   every tool  appends "<folder it runs in>|<name> <arguments>" to calls.txt there
//   hlcsg B     writes B.p0, its first hull, when B.map is there
//   hlbsp B     writes B.bsp, when B.map is there: a level's header and lumps without
//               visibility and light, then "compiled " and the first 64 bytes of B.map
//   hlvis B     adds the visibility to B.bsp's header
//   hlrad ... B copies B.rad, the light file it finds, to light_seen.txt, and adds the light
//   every tool  with a file fail_<name> in its folder writes "<name>: Error: " and that file's
//               text to B.err and ends with status 1 instead; with hang_<name>, waits while
//               that file is there, a minute at most
//   hl          writes the folder it runs in and each argument, one per line, to
//               game_args.txt beside itself (whole, by rename)
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path OwnPath() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
    path.resize(length);
    return fs::path(path);
}

// The game's level format: version 30, then offset and length of 15 lumps; visibility is lump
// 4, light lump 8. Each lump 16 bytes, one after the other behind the header.
constexpr int kHeaderBytes = 4 + 15 * 8;

std::string LevelBytes(bool visibility, bool light) {
    std::string bytes(kHeaderBytes + 16 * 15, '\0');
    bytes[0] = 30;
    for (int i = 0; i < 15; ++i) {
        const int offset = kHeaderBytes + 16 * i;
        const auto at = static_cast<std::size_t>(4 + i * 8);
        bytes[at] = static_cast<char>(offset & 0xFF);
        bytes[at + 1] = static_cast<char>(offset >> 8);
        const bool empty = (i == 4 && !visibility) || (i == 8 && !light);
        bytes[at + 4] = empty ? '\0' : static_cast<char>(16);
    }
    return bytes;
}

void RewriteHeader(const std::string& bsp, bool visibility, bool light) {
    std::string bytes = ReadBytes(bsp);
    if (bytes.size() < static_cast<std::size_t>(kHeaderBytes)) return;
    bytes.replace(0, kHeaderBytes, LevelBytes(visibility, light).substr(0, kHeaderBytes));
    std::ofstream(bsp, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const fs::path own = OwnPath();
    std::string name = own.stem().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string here = fs::current_path().string();

    if (name == "hl") {
        const fs::path part = own.parent_path() / "game_args.part";
        {
            std::ofstream out(part, std::ios::binary);
            out << here << '\n';
            for (const std::string& argument : arguments) out << argument << '\n';
        }
        fs::rename(part, own.parent_path() / "game_args.txt");
        return 0;
    }

    {
        std::ofstream calls("calls.txt", std::ios::binary | std::ios::app);
        calls << here << '|' << name;
        for (const std::string& argument : arguments) calls << ' ' << argument;
        calls << '\n';
    }
    if (arguments.empty()) return 0;
    const std::string& base = arguments.back();
    for (int waited = 0; fs::exists("hang_" + name) && waited < 60000; waited += 50) Sleep(50);
    if (fs::exists("fail_" + name)) {
        std::ofstream(base + ".err", std::ios::binary)
            << name << ": Error: " << ReadBytes("fail_" + name) << "\r\n";
        return 1;
    }
    if (name == "hlcsg" && fs::exists(base + ".map")) std::ofstream(base + ".p0") << "hull 0";
    if (name == "hlbsp" && fs::exists(base + ".map")) {
        std::ofstream(base + ".bsp", std::ios::binary)
            << LevelBytes(false, false) << "compiled " << ReadBytes(base + ".map").substr(0, 64);
    }
    if (name == "hlvis") RewriteHeader(base + ".bsp", true, false);
    if (name == "hlrad") {
        std::ofstream("light_seen.txt", std::ios::binary) << ReadBytes(base + ".rad");
        RewriteHeader(base + ".bsp", true, true);
    }
    return 0;
}
