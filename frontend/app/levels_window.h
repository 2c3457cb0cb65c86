// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Levels window: the player's kept levels with their pictures, names, seeds, dates and
// profiles, newest first, sorted by date, name or seed and found by a typed text; Play, Show in
// Folder, Rename, Delete (one or several) and Copy Level Code. The "Enter Level Code…" dialog
// of the File menu lives here too.

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "frontend/core/level_library.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qlix {

class WindowPrompts;

namespace object_names {
inline const QString kLevelsWindow = QStringLiteral("LevelsWindow");
inline const QString kLevelsTable = QStringLiteral("LevelsTable");
inline const QString kLevelsFilterBox = QStringLiteral("LevelsFilter");
inline const QString kLevelsOrderBox = QStringLiteral("LevelsOrder");
inline const QString kLevelsStatus = QStringLiteral("LevelsStatus");
inline const QString kPlayLevelButton = QStringLiteral("PlayLevel");
inline const QString kShowLevelFolderButton = QStringLiteral("ShowLevelFolder");
inline const QString kRenameLevelButton = QStringLiteral("RenameLevel");
inline const QString kDeleteLevelsButton = QStringLiteral("DeleteLevels");
inline const QString kCopyLevelCodeButton = QStringLiteral("CopyLevelCode");
inline const QString kRenameLevelDialog = QStringLiteral("RenameLevelDialog");
inline const QString kRenameLevelBox = QStringLiteral("RenameLevelBox");
inline const QString kLevelCodeDialog = QStringLiteral("LevelCodeDialog");
inline const QString kLevelCodeBox = QStringLiteral("LevelCodeBox");
inline const QString kEnterLevelCodeCommand = QStringLiteral("mnuEnterLevelCode");
inline const QString kLevelsCommand = QStringLiteral("mnuLevels");
}  // namespace object_names

inline const QString kLevelsWindowCaption = QStringLiteral("Quellix Levels");

// The kept levels as the window's table shows them: the ones the typed text finds, in the
// chosen order. Pictures are drawn when a row is first shown and kept.
class KeptLevelsTable : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Picture, Name, Seed, Made, Profile, Size, ColumnCount };

    explicit KeptLevelsTable(QObject* parent = nullptr);

    void SetLevels(std::vector<KeptLevel> levels);
    void SetFilter(const QString& typed);
    void SetOrder(LevelOrder order);
    LevelOrder Order() const { return order_; }
    // The levels shown, row by row.
    const std::vector<KeptLevel>& Shown() const { return shown_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A click on the name, seed or date column's header sorts by it.
    void sort(int column, Qt::SortOrder order) override;

private:
    void Show();

    std::vector<KeptLevel> all_;
    std::vector<KeptLevel> shown_;
    QString filter_;
    LevelOrder order_ = LevelOrder::NewestFirst;
    mutable QHash<QString, QPixmap> pictures_;  // by folder
};

struct LevelsWindowEnvironment {
    QString files_dir;
    WindowPrompts* prompts = nullptr;
    // Tests remove for good instead of filling the desktop's trash.
    LevelRemoval removal = LevelRemoval::ToTrash;
};

class LevelsWindow : public QWidget {
    Q_OBJECT

public:
    explicit LevelsWindow(LevelsWindowEnvironment environment, QWidget* parent = nullptr);

    // Reads levels/ again; what was selected stays selected where it is still listed.
    void Reload();
    KeptLevelsTable& Table() { return table_; }
    std::vector<KeptLevel> Selected() const;
    void Select(const QStringList& folders);
    // The line under the table: how many levels, and the folders that were skipped.
    QString StatusText() const;

    void PlaySelected();
    void ShowSelectedInFolder();
    void RenameSelected();
    void DeleteSelected();
    void CopySelectedCode();

signals:
    // Play for the kept level in this folder: into the game's maps under its name, and the
    // game started, as PLAY! does.
    void PlayRequested(const QString& level_folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSelectionState();
    // A new filter or order keeps the levels selected that it still shows.
    void KeepingSelection(const std::function<void()>& change);

    LevelsWindowEnvironment environment_;
    KeptLevelsTable table_;
    QStringList skipped_;
    QString last_action_;
    QLineEdit* filter_box_ = nullptr;
    QComboBox* order_box_ = nullptr;
    QTableView* view_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* play_button_ = nullptr;
    QPushButton* folder_button_ = nullptr;
    QPushButton* rename_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QPushButton* copy_button_ = nullptr;
};

// "Enter Level Code": a box for the code, OK and Cancel.
class LevelCodeDialog : public QDialog {
    Q_OBJECT

public:
    explicit LevelCodeDialog(QWidget* parent = nullptr);
    QString Code() const;

private:
    QLineEdit* box_ = nullptr;
};

}  // namespace qlix
