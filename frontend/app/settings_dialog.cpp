#include "frontend/app/settings_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "frontend/app/dialog_style.h"
#include "frontend/app/folder_browser.h"
#include "frontend/app/prompts.h"
#include "frontend/app/twips.h"

namespace qlix {

SettingsTexts SettingsDialogTexts(FolderStyle style, const std::optional<ToolSet>& tools_found) {
    if (style == FolderStyle::Drives) {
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

Form2::Form2(Folders& folders, FolderStyle style, QString start_folder, WindowPrompts& prompts,
             QWidget* parent)
    : QDialog(parent),
      folders_(folders),
      style_(style),
      start_folder_(std::move(start_folder)),
      prompts_(prompts) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Settings"));
    const TwipsLayout twips(*this);

    const SettingsTexts texts =
        SettingsDialogTexts(style_, ToolSetInFolder(folders_.zhltDIR, style_));
    auto* label1 = new QLabel(texts.game_label, this);
    label1->setObjectName(QStringLiteral("Label1"));
    twips.PlaceAtSize(label1, 120, 240);
    auto* command1 = new QPushButton(QStringLiteral("Browse"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    twips.Place(command1, 3720, 200, 855, 255);
    text1_ = new QLineEdit(folders_.gameDIR, this);
    text1_->setObjectName(QStringLiteral("Text1"));
    twips.Place(text1_, 120, 480, 4455, 375);

    label2_ = new QLabel(texts.tools_label, this);
    label2_->setObjectName(QStringLiteral("Label2"));
    twips.PlaceAtSize(label2_, 120, 1080);
    auto* command2 = new QPushButton(QStringLiteral("Browse"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    twips.Place(command2, 3720, 1040, 855, 255);
    text2_ = new QLineEdit(folders_.zhltDIR, this);
    text2_->setObjectName(QStringLiteral("Text2"));
    twips.Place(text2_, 120, 1320, 4455, 375);

    auto* label3 = new QLabel(texts.get_tools, this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setWordWrap(true);
    label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    twips.Place(label3, 120, 1800, 4455, 615);
    // The text wraps to as many lines as the font needs; what follows moves down with it.
    label3->resize(label3->width(),
                   std::max(label3->height(), label3->heightForWidth(label3->width())));
    auto* label4 = new QLabel(texts.postscript, this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->adjustSize();
    label4->move(twips.Px(120),
                 std::max(twips.Px(2520), label3->geometry().bottom() + twips.Px(60)));

    // Both the default and the cancel button: Enter and Esc close the dialog as OK does.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    twips.Place(ok, 3120, 2640, 1260, 345);
    if (ok->y() < label4->geometry().bottom() + twips.Px(60)) {
        ok->move(ok->x(), label4->geometry().bottom() + twips.Px(60));
    }

    connect(command1, &QPushButton::clicked, this, [this] { Browse(false); });
    connect(command2, &QPushButton::clicked, this, [this] { Browse(true); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(text2_, &QLineEdit::textChanged, this, [this] { ShowToolNames(); });

    MakeToolDialog(*this, QSize(twips.Px(4680),
                                std::max(twips.Px(3090), ok->geometry().bottom() + twips.Px(120))));
}

void Form2::ShowToolNames() {
    label2_->setText(
        SettingsDialogTexts(style_, ToolSetInFolder(text2_->text(), style_)).tools_label);
    label2_->adjustSize();
}

void Form2::Browse(bool zhlt) {
    Form4 browser(zhlt, style_, start_folder_, this);
    prompts_.RunDialog(browser);
    if (browser.FoundFolder().isEmpty()) return;
    (zhlt ? text2_ : text1_)->setText(browser.FoundFolder());
}

void Form2::done(int result) {
    // Stored as typed: the next MakeSure tests them.
    folders_.gameDIR = text1_->text();
    folders_.zhltDIR = text2_->text();
    QDialog::done(result);
}

}  // namespace qlix
