// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options each profile gives each tool, as the player edited them. Kept in their own file
// beside config.txt, which holds only the lines that differ from the shipped ones: a profile
// the player never touched follows the shipped options of a later version.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "frontend/core/compile_profile.h"

namespace qlix {

// One profile's options, one line of them per tool ("-fast -bounce 1"), empty for none.
using ProfileOptions = PerTool<QString>;
// Arguments for each tool, one word each.
using ToolArguments = PerTool<QStringList>;

// Every profile's options.
struct CompileOptionsTable {
    std::array<ProfileOptions, kCompileProfiles.size()> of_profile{};
    ProfileOptions& operator[](CompileProfile profile) {
        return of_profile[static_cast<std::size_t>(profile)];
    }
    const ProfileOptions& operator[](CompileProfile profile) const {
        return of_profile[static_cast<std::size_t>(profile)];
    }
    friend bool operator==(const CompileOptionsTable&, const CompileOptionsTable&) = default;
};

ProfileOptions ShippedProfileOptions(CompileProfile profile);
CompileOptionsTable ShippedOptionsTable();

// The options the profile gives each tool, as words, from the player's table.
ToolArguments CompileProfileOptions(const CompileOptionsTable& table, CompileProfile profile);
// The words of one line of options, split at blanks.
QStringList OptionWords(const QString& options);

// Why a line of options cannot be given to a tool, in a sentence the dialog shows; nothing
// when it can. The line goes into compile.bat or compile.sh among the tool's words, so only
// characters neither cmd nor sh gives a meaning of their own are allowed; -threads is
// Quellix's to set.
std::optional<QString> OptionsProblem(const QString& options);
inline constexpr qsizetype kMaxOptionsLength = 200;

inline const QString kCompileOptionsFile = QStringLiteral("compile_options.txt");

// "Quick vis: -fast" for each tool whose options differ from the shipped ones, CR LF after
// each line.
QByteArray CompileOptionsBytes(const CompileOptionsTable& table);

struct ReadOptions {
    CompileOptionsTable table = ShippedOptionsTable();
    // Set when the file was not one Quellix writes: the shipped table is used, and this says
    // why ("line 2: ...").
    std::optional<QString> problem;
};
ReadOptions ParseCompileOptions(const QByteArray& bytes);

// The file in files_dir: the shipped table when it is missing. When it cannot be read or is
// damaged, the shipped table and what the player is told; the damaged file is kept as .bak.
ReadOptions LoadCompileOptions(const QString& files_dir);
// Nothing when saved; otherwise "Could not save compile_options.txt: ..." (the old file kept).
std::optional<QString> SaveCompileOptions(const QString& files_dir,
                                          const CompileOptionsTable& table);

}  // namespace qlix
