// A Windows stand-in for the compile tools and the game, copied under their names
// (hlcsg.exe, hlbsp.exe, hlvis.exe, hlrad.exe, hl.exe). What it does follows its own name:
//   every tool  appends "<folder it runs in>|<name> <arguments>" to calls.txt there
//   hlbsp B     writes B.bsp: "compiled " and the first 64 bytes of B.map, when B.map is there
//   hlrad ... B copies B.rad, the light file it finds, to light_seen.txt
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
    if (name == "hlbsp" && fs::exists(base + ".map")) {
        std::ofstream(base + ".bsp", std::ios::binary)
            << "compiled " << ReadBytes(base + ".map").substr(0, 64);
    }
    if (name == "hlrad") {
        std::ofstream("light_seen.txt", std::ios::binary) << ReadBytes(base + ".rad");
    }
    return 0;
}
