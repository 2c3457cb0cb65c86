// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as dofile.txt for the front end's reader, and its number reader on any text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/frontend_dofile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Every call either ends the text or removes at least one line, so this loop ends.
    std::string text(bytes);
    for (std::size_t calls = 0;; ++calls) {
        const std::size_t before = text.size();
        const std::int16_t number = qlix::GetNextNumber(text);
        if (number == qlix::kEndOfText) break;
        if (text.size() >= before || calls > size) std::abort();
    }

    const qlix::LoadedDoFile loaded = qlix::ParseDoFileText(bytes);
    // What the window then writes reads back to the same boxes.
    qlix::SettingsTexts texts = loaded.texts;
    qlix::NormaliseNumberBoxes(texts);
    const std::string written =
        qlix::DoFileText(texts, "C:\\sierra\\half-life", qlix::Platform::Windows);
    const qlix::LoadedDoFile again = qlix::ParseDoFileText(written);
    for (std::size_t i = 0; i < texts.monster_boxes.size(); ++i) {
        if (qlix::IsNumericText(texts.monster_boxes[i]) &&
            texts.monster_boxes[i].find_first_not_of("0123456789") == std::string::npos &&
            texts.monster_boxes[i].size() < 5 &&
            again.texts.monster_boxes[i] != std::to_string(std::stoi(texts.monster_boxes[i]))) {
            std::abort();
        }
    }
    return 0;
}
