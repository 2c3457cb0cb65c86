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
#include "frontend/app/twips.h"
#include "frontend/core/folders.h"

namespace qlix {
namespace {

constexpr int kPathRole = Qt::UserRole;

bool Reachable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// The drive entry whose root holds the folder: the longest matching root.
int DriveHolding(const QStringList& roots, const QString& folder) {
    int best = -1;
    qsizetype best_length = -1;
    const QString clean = QDir::cleanPath(folder);
    for (int i = 0; i < roots.size(); ++i) {
        const QString root = QDir::cleanPath(roots[i]);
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

QStringList Form4::DriveRoots(FolderStyle style) {
    QStringList roots;
    if (style == FolderStyle::Drives) {
        // Shown as Windows writes them (C:\); Qt takes either separator.
        for (const QFileInfo& drive : QDir::drives()) {
            roots << QDir::toNativeSeparators(drive.absolutePath());
        }
        return roots;
    }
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

Form4::Form4(bool zhlt, FolderStyle style, const QString& start_folder, QWidget* parent)
    : QDialog(parent), ZHLT(zhlt), style_(style) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Browse"));
    const TwipsLayout twips(*this);

    auto* label1 = new QLabel(QStringLiteral("Looking for:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    twips.PlaceAtSize(label1, 240, 120);
    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    twips.Place(drive1_, 240, 480, 2415, 315);
    dir1_ = new QListWidget(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    twips.Place(dir1_, 240, 840, 2415, 2340);
    auto* choose = new QPushButton(QStringLiteral("OK"), this);
    choose->setObjectName(QStringLiteral("cmdChoose"));
    choose->setDefault(true);
    twips.Place(choose, 2880, 2400, 1260, 345);
    // Esc as well.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdOK"));
    cancel->setAutoDefault(false);
    twips.Place(cancel, 2880, 2880, 1260, 345);

    drive1_->addItems(DriveRoots(style_));
    connect(drive1_, &QComboBox::activated, this, [this](int index) { PickDrive(index); });
    connect(dir1_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetFolder(item->data(kPathRole).toString()); });
    connect(choose, &QPushButton::clicked, this, [this] { ChooseShownFolder(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    MakeToolDialog(*this,
                   QSize(twips.Px(4305),
                         std::max(twips.Px(3390), cancel->geometry().bottom() + twips.Px(120))));

    // The list opens on the start folder without testing it: only a change of folder does.
    folder_ = Reachable(start_folder) ? QDir(start_folder).absolutePath() : QDir::rootPath();
    ShowFolder();
}

void Form4::PickDrive(int index) {
    if (index < 0 || index >= drive1_->count()) return;
    const QString root = drive1_->itemText(index);
    if (!Reachable(root)) {
        // A drive that is not ready: stay where the list is.
        const QSignalBlocker blocker(drive1_);
        drive1_->setCurrentIndex(shown_drive_);
        return;
    }
    SetFolder(root);
}

QString Form4::StoredForm(const QString& folder) const {
    QString stored = style_ == FolderStyle::Drives ? QDir::toNativeSeparators(folder) : folder;
    // A root as found keeps its separator; every other folder is stored without one.
    if (stored.size() > 1 &&
        (stored.endsWith(QLatin1Char('/')) || stored.endsWith(QLatin1Char('\\')))) {
        stored.chop(1);
    }
    return stored;
}

void Form4::ChooseShownFolder() {
    found_ = StoredForm(folder_);
    accept();
}

void Form4::SetFolder(const QString& folder) {
    if (!Reachable(folder)) return;
    folder_ = QDir(folder).absolutePath();
    ShowFolder();
    const QString stored = StoredForm(folder_);
    const bool holds = ZHLT ? FolderHoldsTools(stored, style_) : FolderHoldsGame(stored, style_);
    if (!holds) return;
    found_ = stored;
    accept();
}

void Form4::ShowFolder() {
    const QStringList roots = DriveRoots(style_);
    shown_drive_ = DriveHolding(roots, folder_);
    {
        const QSignalBlocker blocker(drive1_);
        drive1_->setCurrentIndex(shown_drive_);
    }
    dir1_->clear();
    // The open folders from the root down, indented, then the current folder's subfolders.
    QStringList chain;
    for (QDir walk(folder_);;) {
        chain.prepend(walk.absolutePath());
        if (walk.isRoot() || !walk.cdUp()) break;
    }
    int depth = 0;
    for (const QString& open : chain) {
        const QString name =
            depth == 0 ? (style_ == FolderStyle::Drives ? QDir::toNativeSeparators(open) : open)
                       : QFileInfo(open).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dir1_);
        item->setData(kPathRole, open);
        ++depth;
    }
    dir1_->setCurrentRow(static_cast<int>(chain.size()) - 1);
    const QFileInfoList children = QDir(folder_).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& child : children) {
        auto* item =
            new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + child.fileName(), dir1_);
        item->setData(kPathRole, child.absoluteFilePath());
    }
}

}  // namespace qlix
