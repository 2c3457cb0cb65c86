// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/folder_browser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>

#include "frontend/app/dialog_style.h"
#include "frontend/app/object_names.h"
#include "frontend/app/twips.h"
#include "frontend/core/folders.h"

namespace qlix {
namespace {

// Lets the user walk through drives and folders until one is accepted. The constructor shows the
// start folder; after that, drive picks and activated rows both go through SetFolder, which
// redraws the lists and closes the dialog when the folder holds the wanted program. OK skips that
// test. Both ways store the result just before accepting, so Cancel adds none. Each row carries
// its absolute path under this role, because its text is only an indented name.
constexpr int kPathRole = Qt::UserRole;

// On Unix a folder needs the read right to be listed and the execute right to be entered. A path
// that does not exist gives false.
bool Reachable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// The drive entry whose root holds the folder: the longest matching root.
int DriveHolding(const QStringList& roots, const QString& folder) {
    // Stays -1 when no root matches, which leaves the drive list with no selection.
    int best = -1;
    qsizetype best_length = -1;
    const QString clean = QDir::cleanPath(folder);
    for (int i = 0; i < roots.size(); ++i) {
        const QString root = QDir::cleanPath(roots[i]);
        // The added separator keeps /mnt/a from claiming /mnt/ab; the root "/" already ends in
        // one. For /mnt/a/game both "/" and "/mnt/a" match, and the longer wins.
        const bool holds = clean.compare(root, Qt::CaseInsensitive) == 0 ||
                           clean.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + '/',
                                            Qt::CaseInsensitive);
        if (holds && root.size() > best_length) {
            best = i;
            best_length = root.size();
        }
    }
    return best;
}

}  // namespace

QStringList FolderBrowser::DriveRoots(Platform platform) {
    QStringList roots;
    if (platform == Platform::Windows) {
        // Shown as Windows writes them (C:\); Qt takes either separator.
        for (const QFileInfo& drive : QDir::drives()) {
            roots << QDir::toNativeSeparators(drive.absolutePath());
        }
        return roots;
    }
    // Added without a test, so the list is not empty even if no volume passes; the check for
    // duplicates below then drops the same mount.
    roots << QStringLiteral("/");
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && Reachable(root) && !roots.contains(root)) {
            roots << root;
        }
    }
    // Where players keep the game's Steam library.
    const QString home = QDir::homePath();
    if (Reachable(home) && !roots.contains(home)) roots << home;
    return roots;
}

FolderBrowser::FolderBrowser(bool looks_for_tools, Platform platform, const QString& start_folder,
                             QWidget* parent)
    : QDialog(parent), looks_for_tools_(looks_for_tools), platform_(platform) {
    setObjectName(object_names::kFolderBrowser);
    setWindowTitle(QStringLiteral("Browse"));
    const TwipsLayout twips(*this);

    auto* looking_for = new QLabel(QStringLiteral("Looking for:"), this);
    looking_for->setObjectName(object_names::kLookingForLabel);
    twips.PlaceAtSize(looking_for, 240, 120);
    drive_list_ = new QComboBox(this);
    drive_list_->setObjectName(object_names::kDriveList);
    twips.Place(drive_list_, 240, 480, 2415, 315);
    folder_list_ = new QListWidget(this);
    folder_list_->setObjectName(object_names::kFolderList);
    twips.Place(folder_list_, 240, 840, 2415, 2340);
    auto* choose = new QPushButton(QStringLiteral("OK"), this);
    choose->setObjectName(object_names::kChooseFolderButton);
    choose->setDefault(true);
    twips.Place(choose, 2880, 2400, 1260, 345);
    // Esc as well.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(object_names::kDialogCloseButton);
    // Keeps Enter with OK, even while Cancel has the focus.
    cancel->setAutoDefault(false);
    twips.Place(cancel, 2880, 2880, 1260, 345);

    drive_list_->addItems(DriveRoots(platform_));
    // activated comes only from the user's choice, not from setCurrentIndex, so redrawing the list
    // does not count as a pick.
    connect(drive_list_, &QComboBox::activated, this, [this](int index) { PickDrive(index); });
    // The path is copied out of the item first, because SetFolder clears the list and deletes that
    // item.
    connect(folder_list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetFolder(item->data(kPathRole).toString()); });
    connect(choose, &QPushButton::clicked, this, [this] { ChooseShownFolder(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Cancel is placed to end at 3225, so 3390 is the height unless the button turns out taller.
    MakeToolDialog(*this,
                   QSize(twips.Px(4305),
                         std::max(twips.Px(3390), cancel->geometry().bottom() + twips.Px(120))));

    // The list opens on the start folder without testing it: only a change of folder does.
    folder_ = Reachable(start_folder) ? QDir(start_folder).absolutePath() : QDir::rootPath();
    ShowFolder();
}

void FolderBrowser::PickDrive(int index) {
    if (index < 0 || index >= drive_list_->count()) return;
    const QString root = drive_list_->itemText(index);
    if (!Reachable(root)) {
        // A drive that is not ready: stay where the list is.
        const QSignalBlocker blocker(drive_list_);
        // The box already shows the refused drive, so it is set back to the one in use.
        drive_list_->setCurrentIndex(shown_drive_);
        return;
    }
    SetFolder(root);
}

QString FolderBrowser::StoredForm(const QString& folder) const {
    QString stored = platform_ == Platform::Windows ? QDir::toNativeSeparators(folder) : folder;
    // A root as found keeps its separator; every other folder is stored without one.
    if (stored.size() > 1 &&
        (stored.endsWith(QLatin1Char('/')) || stored.endsWith(QLatin1Char('\\')))) {
        // The size test above spares "/", which would otherwise become an empty path.
        stored.chop(1);
    }
    return stored;
}

void FolderBrowser::ChooseShownFolder() {
    found_ = StoredForm(folder_);
    accept();
}

void FolderBrowser::SetFolder(const QString& folder) {
    // An unreachable folder changes nothing: the list, the current folder and the result stay as
    // they were.
    if (!Reachable(folder)) return;
    folder_ = QDir(folder).absolutePath();
    ShowFolder();
    const QString stored = StoredForm(folder_);
    const bool holds =
        looks_for_tools_ ? FolderHoldsTools(stored, platform_) : FolderHoldsGame(stored, platform_);
    if (!holds) return;
    // The very string that passed the test is stored, so the result and the check cannot differ.
    found_ = stored;
    accept();
}

void FolderBrowser::ShowFolder() {
    const QStringList roots = DriveRoots(platform_);
    shown_drive_ = DriveHolding(roots, folder_);
    {
        const QSignalBlocker blocker(drive_list_);
        drive_list_->setCurrentIndex(shown_drive_);
    }
    folder_list_->clear();
    // The open folders from the root down, indented, then the current folder's subfolders.
    QStringList chain;
    // Climbs from the current folder, putting each parent in front: /opt/zhlt gives "/", "/opt",
    // "/opt/zhlt". cdUp fails if a parent is gone, which ends the walk too.
    for (QDir walk(folder_);;) {
        chain.prepend(walk.absolutePath());
        if (walk.isRoot() || !walk.cdUp()) break;
    }
    int depth = 0;
    for (const QString& open : chain) {
        // The root is shown by its path because its fileName is empty.
        const QString name =
            depth == 0 ? (platform_ == Platform::Windows ? QDir::toNativeSeparators(open) : open)
                       : QFileInfo(open).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, folder_list_);
        item->setData(kPathRole, open);
        ++depth;
    }
    // Selects the current folder, the last of the chain: row 2 for /opt/zhlt.
    folder_list_->setCurrentRow(static_cast<int>(chain.size()) - 1);
    // Hidden folders are listed as well, so a game below a dot folder in the home folder can be
    // reached.
    const QFileInfoList children = QDir(folder_).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& child : children) {
        // depth now equals the length of the chain, so subfolders sit one step deeper than their
        // parent: six spaces under /opt/zhlt.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + child.fileName(),
                                         folder_list_);
        item->setData(kPathRole, child.absoluteFilePath());
    }
}

}  // namespace qlix
