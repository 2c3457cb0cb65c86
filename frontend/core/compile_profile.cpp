// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/compile_profile.h"

#include "frontend/core/paths.h"
#include "frontend/core/text_files.h"

namespace qlix {

// Turns profiles and tools into fixed words and back, and keeps the chosen profile in a file of
// one line. Each word is spelled once, in a switch; the reverse lookups try every value and
// compare what the switch returns. The options file and the compile history store these words too,
// so changing one makes lines already saved unrecognizable.
QString CompileProfileName(CompileProfile profile) {
    switch (profile) {
        case CompileProfile::Normal:
            return QStringLiteral("Normal");
        case CompileProfile::Quick:
            return QStringLiteral("Quick");
        case CompileProfile::Final:
            return QStringLiteral("Final");
    }
    return QStringLiteral("Normal");
}

// The match is exact, case included: "quick" names no profile. Callers trim line ends and blanks
// first where the text may have them.
std::optional<CompileProfile> CompileProfileNamed(const QString& name) {
    for (const CompileProfile profile : kCompileProfiles) {
        if (CompileProfileName(profile) == name) return profile;
    }
    return std::nullopt;
}

ToolOptions CompileProfileOptions(CompileProfile profile) {
    switch (profile) {
        case CompileProfile::Normal:
            // The order is csg, bsp, vis, rad; an empty text means the tool gets no options from
            // the profile.
            return {"", "", "", "-bounce 2"};
        case CompileProfile::Quick:
            return {"", "", "-fast", "-fast -bounce 1"};
        case CompileProfile::Final:
            return {"", "", "-full", "-extra -bounce 2"};
    }
    return {"", "", "", "-bounce 2"};
}

QString CompileToolKey(CompileTool tool) {
    switch (tool) {
        case CompileTool::Csg:
            return QStringLiteral("csg");
        case CompileTool::Bsp:
            return QStringLiteral("bsp");
        case CompileTool::Vis:
            return QStringLiteral("vis");
        case CompileTool::Rad:
            return QStringLiteral("rad");
    }
    return QStringLiteral("csg");
}

std::optional<CompileTool> CompileToolWithKey(const QString& key) {
    for (const CompileTool tool : kCompileTools) {
        if (CompileToolKey(tool) == key) return tool;
    }
    return std::nullopt;
}

const char* ToolName(const ToolSet& tools, CompileTool tool) {
    switch (tool) {
        case CompileTool::Csg:
            return tools.csg;
        case CompileTool::Bsp:
            return tools.bsp;
        case CompileTool::Vis:
            return tools.vis;
        case CompileTool::Rad:
            return tools.rad;
    }
    return tools.csg;
}

CompileProfile ParseCompileProfile(const QByteArray& bytes) {
    // Trimming removes the CR LF that CompileProfileBytes adds, so "Quick\r\n" gives Quick; empty
    // or unknown text gives Normal.
    return CompileProfileNamed(QString::fromLatin1(bytes.trimmed()))
        .value_or(CompileProfile::Normal);
}

QByteArray CompileProfileBytes(CompileProfile profile) {
    return CompileProfileName(profile).toLatin1() + "\r\n";
}

CompileProfile ReadCompileProfile(const QString& files_dir) {
    const std::optional<QByteArray> bytes =
        ReadWholeFile(JoinPath(HostPlatform(), files_dir, kCompileProfileFile));
    // A file that could not be read gives the same profile as one with an unknown name, and the
    // caller is not told which happened.
    return bytes ? ParseCompileProfile(*bytes) : CompileProfile::Normal;
}

bool WriteCompileProfile(const QString& files_dir, CompileProfile profile) {
    return WriteWholeFile(JoinPath(HostPlatform(), files_dir, kCompileProfileFile),
                          CompileProfileBytes(profile));
}

}  // namespace qlix
