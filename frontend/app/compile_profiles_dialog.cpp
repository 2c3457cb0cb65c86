// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/compile_profiles_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frontend/app/dialog_style.h"
#include "frontend/app/prompts.h"

namespace qlix {

// Edits a working copy of the compile options, with a tab for each profile and a box for each
// tool, and saves it only after OK. A change in a box goes into the copy at once and the copy is
// checked again, so the table matches the boxes without a collecting step at the end. done() holds
// OK back while a box has a problem. EditCompileProfiles wraps the whole path: load, run the
// dialog, compare, save.
QString object_names::ProfileOptionsBox(CompileProfile profile, CompileTool tool) {
    return QStringLiteral("txtOptions_") + CompileProfileName(profile) + u'_' +
           CompileToolKey(tool);
}

CompileProfilesDialog::CompileProfilesDialog(const CompileOptionsTable& table, const ToolSet& tools,
                                             const ToolArguments& added,
                                             const std::optional<QString>& problem, QWidget* parent)
    : QDialog(parent), table_(table), tools_(tools), load_problem_(problem) {
    setObjectName(object_names::kCompileProfilesDialog);
    setWindowTitle(QStringLiteral("Compile Profiles"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("The options each tool gets before the map's name, for each profile."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(object_names::kProfileTabs);
    // Tabs are added in the order of kCompileProfiles. RestoreShipped reads the tab index as a
    // place in that array, while done() uses the profile's enum value as a tab index, so array
    // order and enum values must agree.
    for (const CompileProfile profile : kCompileProfiles) {
        auto* page = new QWidget(tabs_);
        auto* form = new QFormLayout(page);
        for (const CompileTool tool : kCompileTools) {
            auto* box = new QLineEdit(table_[profile][tool], page);
            box->setObjectName(object_names::ProfileOptionsBox(profile, tool));
            box->setMinimumWidth(260);
            boxes_[static_cast<std::size_t>(profile)][tool] = box;
            // Connected after the box has its first text, so filling the boxes does not call
            // ShowProblem while problem_label_ is still null.
            connect(box, &QLineEdit::textChanged, this, [this, profile, tool](const QString& text) {
                table_[profile][tool] = text;
                ShowProblem();
            });
            form->addRow(QString::fromLatin1(ToolName(tools, tool)) + u':', box);
            if (!added[tool].isEmpty()) {
                auto* note =
                    new QLabel(QStringLiteral("Quellix adds ") + added[tool].join(u' '), page);
                note->setEnabled(false);
                form->addRow(QString(), note);
            }
        }
        tabs_->addTab(page, CompileProfileName(profile));
    }
    tabs_->setCurrentIndex(static_cast<int>(CompileProfile::Normal));
    layout->addWidget(tabs_);

    auto* restore = new QPushButton(QStringLiteral("&Restore Shipped Options"), this);
    restore->setObjectName(object_names::kRestoreShippedButton);
    // With autoDefault on, the button would become the default while it has the focus, and Enter
    // would then restore the options instead of pressing OK.
    restore->setAutoDefault(false);
    connect(restore, &QPushButton::clicked, this, [this] { RestoreShipped(); });
    layout->addWidget(restore, 0, Qt::AlignLeft);

    problem_label_ = new QLabel(this);
    problem_label_->setObjectName(object_names::kProfileProblemLabel);
    problem_label_->setWordWrap(true);
    // Room for three lines is kept from the start, because the dialog's size is fixed below and
    // cannot grow when a long problem wraps.
    problem_label_->setMinimumHeight(3 * fontMetrics().height());
    problem_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(problem_label_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() and reject() both end in done(), which is why the check of the boxes sits there.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ShowProblem();
    // Comes last, since sizeHint() must count all the widgets of the layout before the size is
    // fixed.
    MakeToolDialog(*this, sizeHint());
}

QLineEdit* CompileProfilesDialog::OptionsBox(CompileProfile profile, CompileTool tool) const {
    return boxes_[static_cast<std::size_t>(profile)][tool];
}

// Sets the boxes and not table_: textChanged then updates the table and the problem line. The
// other profiles stay as they are, and nothing reaches the disk before OK.
void CompileProfilesDialog::RestoreShipped() {
    const CompileProfile profile =
        kCompileProfiles[static_cast<std::size_t>(tabs_->currentIndex())];
    const ProfileOptions shipped = ShippedProfileOptions(profile);
    for (const CompileTool tool : kCompileTools) OptionsBox(profile, tool)->setText(shipped[tool]);
}

// Shows one problem at a time, the first in profile and then tool order. The problem from loading
// appears only while the boxes have none, and comes back once a bad box is mended.
void CompileProfilesDialog::ShowProblem() {
    for (const CompileProfile profile : kCompileProfiles) {
        for (const CompileTool tool : kCompileTools) {
            if (const std::optional<QString> problem = OptionsProblem(table_[profile][tool])) {
                problem_label_->setText(CompileProfileName(profile) + u' ' +
                                        QString::fromLatin1(ToolName(tools_, tool)) +
                                        QStringLiteral(": ") + *problem);
                return;
            }
        }
    }
    problem_label_->setText(load_problem_.value_or(QString()));
}

// Walks the boxes in the same order as ShowProblem, so the box that gets the focus is the one the
// label names. Returning without QDialog::done() is what keeps the dialog open; Cancel passes
// unchecked.
void CompileProfilesDialog::done(int result) {
    if (result == QDialog::Accepted) {
        for (const CompileProfile profile : kCompileProfiles) {
            for (const CompileTool tool : kCompileTools) {
                if (OptionsProblem(table_[profile][tool])) {
                    tabs_->setCurrentIndex(static_cast<int>(profile));
                    OptionsBox(profile, tool)->setFocus();
                    ShowProblem();
                    return;
                }
            }
        }
    }
    QDialog::done(result);
}

bool EditCompileProfiles(QWidget* parent, const QString& files_dir, const ToolSet& tools,
                         const ToolArguments& added, WindowPrompts& prompts) {
    const ReadOptions saved = LoadCompileOptions(files_dir);
    CompileProfilesDialog dialog(saved.table, tools, added, saved.problem, parent);
    prompts.RunDialog(dialog);
    if (dialog.result() != QDialog::Accepted) return false;
    // An unchanged table is not written, except when the saved options could not be read: then OK
    // writes the table even as it was loaded.
    if (dialog.Table() == saved.table && !saved.problem) return false;
    // The dialog has closed by now, so after a failed save the edits are gone once the message is
    // shown.
    if (const std::optional<QString> failure = SaveCompileOptions(files_dir, dialog.Table())) {
        prompts.ShowMessage(parent, *failure);
        return false;
    }
    return true;
}

}  // namespace qlix
