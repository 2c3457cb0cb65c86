// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dofile_reader.h"

#include <utility>

#include "platform/whole_file.h"

namespace qlix {
namespace {

// Read limits as fgets takes them: a read stores at most limit - 1 characters.
constexpr std::size_t kNumberLimit = 99;  // at most 98 characters
constexpr std::size_t kWadLimit = 299;    // at most 298 characters

// Line reads as fgets does them on a file opened in text mode: CR LF reads as one line feed
// on every platform, a read after end of file leaves the buffer as it was.
class DoFileLines {
public:
    explicit DoFileLines(const std::optional<std::string>& bytes) : opened_(bytes.has_value()) {
        if (!bytes) return;
        text_.reserve(bytes->size());
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            const char ch = (*bytes)[i];
            if (ch == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') continue;
            text_ += ch;
        }
    }

    // Takes at most limit - 1 characters, the line feed included; the line feed itself is
    // not kept. A line of exactly limit - 1 characters leaves its line feed for the next read.
    void ReadLine(std::string& buffer, std::size_t limit) {
        if (!opened_) {
            buffer.clear();
            return;
        }
        if (at_end_) return;
        std::string line;
        std::size_t taken = 0;
        while (taken + 1 < limit) {
            if (position_ >= text_.size()) {
                at_end_ = true;
                break;
            }
            const char ch = text_[position_++];
            ++taken;
            if (ch == '\n') break;
            line += ch;
        }
        if (taken == 0 && at_end_) {
            buffer.clear();
            return;
        }
        // The buffer is a C string: whatever follows a NUL byte is not seen.
        buffer = line.substr(0, line.find('\0'));
    }

private:
    bool opened_;
    std::string text_;
    std::size_t position_ = 0;
    bool at_end_ = false;
};

}  // namespace

std::int32_t ParseLeadingNumber(std::string_view text) {
    // Unsigned arithmetic gives the 32-bit wrap without overflow. As in the original rule,
    // a value of -1 counts as "no digits yet", even when the wrap produced it.
    std::uint32_t value = static_cast<std::uint32_t>(-1);
    for (char ch : text) {
        if (ch < '0' || ch > '9') break;
        const std::uint32_t base = value == static_cast<std::uint32_t>(-1) ? 0u : value;
        value = base * 10u + static_cast<std::uint32_t>(ch - '0');
    }
    return static_cast<std::int32_t>(value);
}

DoFileContent ReadDoFileText(const std::optional<std::string>& bytes) {
    DoFileContent content;
    DoFileLines lines(bytes);
    std::string number_buffer;
    lines.ReadLine(number_buffer, kNumberLimit);  // header comment
    lines.ReadLine(content.wad, kWadLimit);
    for (const SettingKey& setting : kSettingKeys) {
        lines.ReadLine(number_buffer, kNumberLimit);
        content.settings.*setting.field = ParseLeadingNumber(number_buffer);
    }
    content.damaged = content.settings.weapon_tripmine == -1;
    return content;
}

DoFileContent ReadDoFile() {
    // The reader never looks past its 30 lines, so a huge file is read only as far as needed.
    constexpr std::size_t kMostBytesRead = 64 * 1024;
    // A FIFO or a device of that name reads like a missing file instead of waiting.
    FileStart start = ReadFileStart(kDoFileName, kMostBytesRead);
    std::optional<std::string> bytes;
    if (!start.failure) bytes = std::move(start.bytes);
    DoFileContent content = ReadDoFileText(bytes);
    content.read_error = start.failure;
    return content;
}

}  // namespace qlix
