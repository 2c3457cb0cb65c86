// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compile profiles dialog: each profile's options for each tool, shown and edited, each
// profile restorable to the options it was shipped with. Beside each tool it shows what
// Quellix adds itself (the thread count), which the player does not type.

#include <QDialog>
#include <array>
#include <optional>

#include "frontend/core/compile_options.h"
#include "frontend/core/tool_sets.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace qlix {

class WindowPrompts;

namespace object_names {
inline const QString kCompileProfilesDialog = QStringLiteral("CompileProfilesDialog");
inline const QString kCompileProfilesCommand = QStringLiteral("mnuCompileProfiles");
inline const QString kProfileTabs = QStringLiteral("ProfileTabs");
inline const QString kRestoreShippedButton = QStringLiteral("cmdRestoreShipped");
inline const QString kProfileProblemLabel = QStringLiteral("lblProfileProblem");
// The box of one profile's options for one tool: "txtOptions_Quick_vis".
QString ProfileOptionsBox(CompileProfile profile, CompileTool tool);
}  // namespace object_names

class CompileProfilesDialog : public QDialog {
    Q_OBJECT

public:
    // `added` is what Quellix gives each tool beside the options; `problem`, when set, why the
    // saved options could not be read.
    CompileProfilesDialog(const CompileOptionsTable& table, const ToolSet& tools,
                          const ToolArguments& added, const std::optional<QString>& problem,
                          QWidget* parent = nullptr);

    // What the boxes hold now.
    const CompileOptionsTable& Table() const { return table_; }
    QLineEdit* OptionsBox(CompileProfile profile, CompileTool tool) const;
    // Puts the shipped options of the profile on show into its boxes.
    void RestoreShipped();

    // OK keeps the dialog open while a box holds options the tools cannot be given, saying
    // which and why.
    void done(int result) override;

private:
    void ShowProblem();

    CompileOptionsTable table_;
    ToolSet tools_;
    QTabWidget* tabs_ = nullptr;
    QLabel* problem_label_ = nullptr;
    std::optional<QString> load_problem_;
    std::array<PerTool<QLineEdit*>, kCompileProfiles.size()> boxes_{};
};

// Opens the dialog over the options saved in files_dir and saves what OK leaves, telling the
// player when that failed. True when new options were saved.
bool EditCompileProfiles(QWidget* parent, const QString& files_dir, const ToolSet& tools,
                         const ToolArguments& added, WindowPrompts& prompts);

}  // namespace qlix
