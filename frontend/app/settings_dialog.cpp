// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/settings_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "frontend/app/dialog_style.h"
#include "frontend/app/folder_browser.h"
#include "frontend/app/object_names.h"
#include "frontend/app/prompts.h"
#include "frontend/app/twips.h"

namespace qlix {

// Builds the settings dialog, keeps its texts in step with the tools folder and stores the two
// folder names on closing. The constructor takes the boxes' contents from the caller's Folders,
// and Browse or typing changes only the boxes. Folders is written in done(), once the names have
// been checked. SettingsDialogTexts supplies the wording: fixed on Windows, elsewhere built from
// the tool set found, or from the classic set when there is none.
SettingsDialogLabels SettingsDialogTexts(Platform platform,
                                         const std::optional<ToolSet>& tools_found) {
    if (platform == Platform::Windows) {
        return {
            QStringLiteral("Game Directory: (location of HL.EXE)"),
            QStringLiteral("Compile Directory: (location of ZHLT)"),
            QStringLiteral("You need to have Zoner's Half-Life Compile Tools to compile maps so "
                           "that they can be played in Half-Life. If you need to get them, go "
                           "to ") +
                kToolsDownloadPage,
            QStringLiteral("P.S. Get the one labelled win32 installer.")};
    }
    const ToolSet& tools = tools_found.value_or(kClassicToolSet);
    const QString names = QString::fromLatin1(tools.csg) + QStringLiteral(", ") +
                          QString::fromLatin1(tools.bsp) + QStringLiteral(", ") +
                          QString::fromLatin1(tools.vis) + QStringLiteral(", ") +
                          QString::fromLatin1(tools.rad);
    return {
        QStringLiteral("Game Directory: (location of hl_linux)"),
        QStringLiteral("Compile Directory: (location of ") + QString::fromLatin1(tools.csg) + u')',
        QStringLiteral("You need the map compile tools (") + names +
            QStringLiteral(") to compile maps so that they can be played in Half-Life. If "
                           "you need to get them, go to ") +
            kToolsDownloadPage,
        QStringLiteral("P.S. Get the Linux build; Quellix finds hlcsg... and sdHLCSG...")};
}

// Keeps references to folders and prompts, so both must outlive the dialog. Controls are placed
// from top to bottom, because the height of the wrapped texts decides where the later ones go.
SettingsDialog::SettingsDialog(Folders& folders, Platform platform, QString start_folder,
                               WindowPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      folders_(folders),
      platform_(platform),
      start_folder_(std::move(start_folder)),
      prompts_(prompts) {
    setObjectName(object_names::kSettingsDialog);
    setWindowTitle(QStringLiteral("Settings"));
    const TwipsLayout twips(*this);

    // Uses the stored tools folder, which is also what the box starts with, so label and box agree
    // before anything is typed.
    const SettingsDialogLabels texts =
        SettingsDialogTexts(platform_, ToolSetInFolder(folders_.tools_dir, platform_));
    auto* label1 = new QLabel(texts.game_label, this);
    label1->setObjectName(object_names::kGameFolderLabel);
    twips.PlaceAtSize(label1, 120, 240);
    auto* browse_game = new QPushButton(QStringLiteral("Browse"), this);
    browse_game->setObjectName(object_names::kBrowseGameButton);
    twips.Place(browse_game, 3720, 200, 855, 255);
    game_folder_box_ = new QLineEdit(folders_.game_dir, this);
    game_folder_box_->setObjectName(object_names::kGameFolderBox);
    twips.Place(game_folder_box_, 120, 480, 4455, 375);

    tools_folder_label_ = new QLabel(texts.tools_label, this);
    tools_folder_label_->setObjectName(object_names::kToolsFolderLabel);
    twips.PlaceAtSize(tools_folder_label_, 120, 1080);
    auto* browse_tools = new QPushButton(QStringLiteral("Browse"), this);
    browse_tools->setObjectName(object_names::kBrowseToolsButton);
    twips.Place(browse_tools, 3720, 1040, 855, 255);
    tools_folder_box_ = new QLineEdit(folders_.tools_dir, this);
    tools_folder_box_->setObjectName(object_names::kToolsFolderBox);
    twips.Place(tools_folder_box_, 120, 1320, 4455, 375);

    auto* label3 = new QLabel(texts.get_tools, this);
    label3->setObjectName(object_names::kToolsDownloadLabel);
    label3->setWordWrap(true);
    // Lets the user copy the download page's address out of the text.
    label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    twips.Place(label3, 120, 1800, 4455, 615);
    // The text wraps to as many lines as the font needs; what follows moves down with it.
    label3->resize(label3->width(),
                   std::max(label3->height(), label3->heightForWidth(label3->width())));
    auto* label4 = new QLabel(texts.postscript, this);
    label4->setObjectName(object_names::kToolsInstallerLabel);
    // Wrapped within the dialog's width, like the text above: cut off at the edge otherwise.
    label4->setWordWrap(true);
    // The width has to be fixed before the next line asks how tall the wrapped text is at that
    // width.
    label4->setFixedWidth(twips.Px(4455));
    label4->setFixedHeight(label4->heightForWidth(label4->width()));
    // Starts at 2520 twips, or 60 below the text above when that has grown past it.
    label4->move(twips.Px(120),
                 std::max(twips.Px(2520), label3->geometry().bottom() + twips.Px(60)));

    // Both the default and the cancel button: Enter and Esc close the dialog as OK does.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(object_names::kDialogCloseButton);
    ok->setDefault(true);
    twips.Place(ok, 3120, 2640, 1260, 345);
    // OK moves down only when the postscript comes too near. A postscript starting at 2520 twips
    // and 200 tall ends near 2720; with the gap of 60 that makes 2780, so OK leaves its planned
    // 2640.
    if (ok->y() < label4->geometry().bottom() + twips.Px(60)) {
        ok->move(ok->x(), label4->geometry().bottom() + twips.Px(60));
    }

    connect(browse_game, &QPushButton::clicked, this, [this] { Browse(false); });
    connect(browse_tools, &QPushButton::clicked, this, [this] { Browse(true); });
    // accept() ends in done(), as do Esc and the title bar's close button through reject(), so the
    // checks there cover these ways out.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Connected after the box got its first text, so it fires for later changes only, including a
    // folder that Browse puts in.
    connect(tools_folder_box_, &QLineEdit::textChanged, this, [this] { ShowToolNames(); });

    // The height follows OK's final position, so this comes after the moves above. The width of
    // 4680 twips leaves 105 to the right of the boxes, which end at 120 + 4455 = 4575.
    MakeToolDialog(*this, QSize(twips.Px(4680),
                                std::max(twips.Px(3090), ok->geometry().bottom() + twips.Px(120))));
}

void SettingsDialog::ShowToolNames() {
    tools_folder_label_->setText(
        SettingsDialogTexts(platform_, ToolSetInFolder(tools_folder_box_->text(), platform_))
            .tools_label);
    // The label was sized for its earlier text; a longer tool name would be cut off without this.
    tools_folder_label_->adjustSize();
}

void SettingsDialog::Browse(bool looks_for_tools) {
    FolderBrowser browser(looks_for_tools, platform_, start_folder_, this);
    prompts_.RunDialog(browser);
    // No folder was found, so the box keeps what it had.
    if (browser.FoundFolder().isEmpty()) return;
    (looks_for_tools ? tools_folder_box_ : game_folder_box_)->setText(browser.FoundFolder());
}

// Checks first, stores second and closes last. The result does not matter to the storing: a dialog
// closed with Esc stores its boxes just as OK does.
void SettingsDialog::done(int result) {
    // Names are tested in both boxes before any program is looked for, and this test runs on exit
    // too.
    std::optional<QString> game_problem =
        UnusableFolderName(game_folder_box_->text(), QStringLiteral("game folder"), platform_);
    std::optional<QString> tools_problem = UnusableFolderName(
        tools_folder_box_->text(), QStringLiteral("compile tools folder"), platform_);
    // A folder that is not there would be passed over at the next action for one the search
    // finds, without a word.
    if (!closing_for_exit_ && !game_problem && !tools_problem) {
        // The tools folder is searched only when the game folder passed, so one message at a time
        // is enough.
        game_problem = MissingProgramProblem(game_folder_box_->text(), false, platform_);
        if (!game_problem) {
            tools_problem = MissingProgramProblem(tools_folder_box_->text(), true, platform_);
        }
    }
    // Returning without calling QDialog::done keeps the dialog open, with the focus in the box to
    // correct. If both names are unusable, the game folder is reported first and the tools folder
    // at the next attempt.
    if (!closing_for_exit_ && (game_problem || tools_problem)) {
        prompts_.ShowMessage(this, game_problem ? *game_problem : *tools_problem);
        (game_problem ? game_folder_box_ : tools_folder_box_)->setFocus();
        return;
    }
    // Stored as typed otherwise: the next EnsureFolders tests them.
    if (!game_problem) folders_.game_dir = game_folder_box_->text();
    // A problem can still be set here only when closing for exit. With an unusable game name and a
    // usable tools name, the tools folder is stored and the game folder keeps its earlier value.
    if (!tools_problem) folders_.tools_dir = tools_folder_box_->text();
    QDialog::done(result);
}

void SettingsDialog::CloseForExit() {
    // Must be set before done() runs: it turns off the message and the search for programs, so
    // nothing holds up the window's closing.
    closing_for_exit_ = true;
    done(QDialog::Rejected);
}

}  // namespace qlix
