// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compile-tool builds Quellix recognises, on every platform: one table, used by EnsureFolders'
// search, by the folder browser's check and by the compile scripts, which name the tools of
// the set a folder holds.

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "settings/frontend_dofile.h"

namespace qlix {

// The four tools of one build, by the names the batch and the script call them (on Windows
// the files carry ".exe" as well).
struct ToolSet {
    const char* csg;
    const char* bsp;
    const char* vis;
    const char* rad;
};

// In the order they are looked for: the classic names, the 64-bit builds, and the builds
// whose names start with "sd".
inline constexpr std::array<ToolSet, 3> kToolSets{{
    {"hlcsg", "hlbsp", "hlvis", "hlrad"},
    {"hlcsg_x64", "hlbsp_x64", "hlvis_x64", "hlrad_x64"},
    {"sdHLCSG", "sdHLBSP", "sdHLVIS", "sdHLRAD"},
}};

inline constexpr const ToolSet& kClassicToolSet = kToolSets[0];

// The file a tool is installed as: its name, with ".exe" on Windows.
inline QString ToolFileName(const char* tool, Platform platform) {
    QString name = QString::fromLatin1(tool);
    if (platform == Platform::Windows) name += QStringLiteral(".exe");
    return name;
}

// The first set whose first tool (hlcsg and its namesakes) the folder holds, as
// holds_file(file name) tells; nothing when it holds none.
inline std::optional<ToolSet> FindToolSet(Platform platform,
                                          const std::function<bool(const QString&)>& holds_file) {
    for (const ToolSet& set : kToolSets) {
        if (holds_file(ToolFileName(set.csg, platform))) return set;
    }
    return std::nullopt;
}

// The first tool of the set the folder lacks, as holds_file(file name) tells; nothing when
// it holds all four.
inline std::optional<QString> MissingTool(const ToolSet& set, Platform platform,
                                          const std::function<bool(const QString&)>& holds_file) {
    for (const char* tool : {set.csg, set.bsp, set.vis, set.rad}) {
        const QString file = ToolFileName(tool, platform);
        if (!holds_file(file)) return file;
    }
    return std::nullopt;
}

}  // namespace qlix
