// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compile profiles: how thoroughly the tools work, from a quick first look to the level
// as it is meant to be played. The choice is kept in its own file beside config.txt, which
// stays the two lines every reader of it expects.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

#include "frontend/core/tool_sets.h"

namespace qlix {

enum class CompileProfile { Quick, Normal, Final };

inline constexpr std::array<CompileProfile, 3> kCompileProfiles{
    CompileProfile::Quick, CompileProfile::Normal, CompileProfile::Final};

// "Normal", "Quick", "Final": the names the window shows and the file holds.
QString CompileProfileName(CompileProfile profile);
std::optional<CompileProfile> CompileProfileNamed(const QString& name);

// The options each tool gets before the map's name, empty for none.
struct ToolOptions {
    const char* csg;
    const char* bsp;
    const char* vis;
    const char* rad;
};
// Normal: the options the compile always had (RAD with two light bounces). Quick: VIS and RAD
// in their fast modes with one bounce, for a first try. Final: VIS's full pass and RAD's
// oversampling.
ToolOptions CompileProfileOptions(CompileProfile profile);

// The four tools in the order they run.
enum class CompileTool { Csg, Bsp, Vis, Rad };
inline constexpr std::array<CompileTool, 4> kCompileTools{CompileTool::Csg, CompileTool::Bsp,
                                                          CompileTool::Vis, CompileTool::Rad};
// "csg", "bsp", "vis", "rad": the tool's word in the front end's files.
QString CompileToolKey(CompileTool tool);
std::optional<CompileTool> CompileToolWithKey(const QString& key);
// The name the set calls the tool by.
const char* ToolName(const ToolSet& tools, CompileTool tool);

// One value for each tool.
template <typename Value>
struct PerTool {
    std::array<Value, 4> of_tool{};
    Value& operator[](CompileTool tool) { return of_tool[static_cast<std::size_t>(tool)]; }
    const Value& operator[](CompileTool tool) const {
        return of_tool[static_cast<std::size_t>(tool)];
    }
    friend bool operator==(const PerTool&, const PerTool&) = default;
};

inline const QString kCompileProfileFile = QStringLiteral("compile_profile.txt");

// The profile a file of these bytes names: its name, blanks and line ends around it allowed;
// Normal for anything else.
CompileProfile ParseCompileProfile(const QByteArray& bytes);
QByteArray CompileProfileBytes(CompileProfile profile);

// Normal when the file is missing or unreadable.
CompileProfile ReadCompileProfile(const QString& files_dir);
// False when it could not be written (the old file is kept).
bool WriteCompileProfile(const QString& files_dir, CompileProfile profile);

}  // namespace qlix
