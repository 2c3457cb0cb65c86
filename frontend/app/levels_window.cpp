// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/levels_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "frontend/app/level_pictures.h"
#include "frontend/app/prompts.h"
#include "frontend/pipeline/pipeline_texts.h"

namespace qlix {
namespace {

// Shows the kept levels in a table and acts on the selected ones. The model holds the full list
// and a filtered, sorted copy, and the view's rows index that copy. Each change of list, filter or
// order rebuilds the copy in a model reset, which clears the selection, so LevelsWindow wraps such
// changes in KeepingSelection, which finds the levels again by folder. Rename and Delete change
// the disk first and then Reload; playing is only signalled, with the level's folder.
constexpr int kPictureSide = 64;

struct OrderChoice {
    const char* label;
    LevelOrder order;
};
// NewestFirst stands first because the box starts on its first entry and the table starts in that
// order; the constructor does not set one from the other.
constexpr std::array<OrderChoice, 3> kOrderChoices = {{
    {"Newest first", LevelOrder::NewestFirst},
    {"By name", LevelOrder::ByName},
    {"By seed", LevelOrder::BySeed},
}};

// Converts to local time for display only; sorting works on the levels and not on this text.
QString MadeForPeople(const QDateTime& made) {
    return made.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString Listing(const std::vector<KeptLevel>& levels) {
    QStringList names;
    for (const KeptLevel& level : levels) names << level.name;
    return names.join(QStringLiteral(", "));
}

}  // namespace

KeptLevelsTable::KeptLevelsTable(QObject* parent) : QAbstractTableModel(parent) {}

// Pictures go by folder: a level still listed under the same folder keeps its pixmap, and no
// picture file is read again for it.
void KeptLevelsTable::SetLevels(std::vector<KeptLevel> levels) {
    all_ = std::move(levels);
    // A level whose folder is gone or renamed draws its picture anew.
    QHash<QString, QPixmap> kept;
    for (const KeptLevel& level : all_) {
        if (const auto found = pictures_.constFind(level.folder); found != pictures_.cend()) {
            kept.insert(level.folder, *found);
        }
    }
    pictures_ = std::move(kept);
    Show();
}

void KeptLevelsTable::SetFilter(const QString& typed) {
    filter_ = typed;
    Show();
}

void KeptLevelsTable::SetOrder(LevelOrder order) {
    order_ = order;
    Show();
}

// Starts from all_ each time, so a shorter filter text brings back levels that a longer one had
// hidden. shown_ may change only between beginResetModel and endResetModel, as the view's old
// indexes mean nothing afterwards.
void KeptLevelsTable::Show() {
    beginResetModel();
    shown_.clear();
    std::copy_if(all_.begin(), all_.end(), std::back_inserter(shown_),
                 [this](const KeptLevel& level) { return LevelMatches(level, filter_); });
    SortKeptLevels(shown_, order_);
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no rows under them.
int KeptLevelsTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int KeptLevelsTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant KeptLevelsTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const KeptLevel& level = shown_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DecorationRole && index.column() == Picture) {
        // The picture is fetched when the view first asks for it, so levels that are never
        // scrolled into sight cost no drawing. This happens in a const method, hence the mutable
        // cache.
        auto found = pictures_.find(level.folder);
        if (found == pictures_.end()) {
            const QImage picture = KeptLevelPicture(level);
            // A null picture is cached too, as an empty pixmap, so an unreadable preview is not
            // tried again at each repaint. A drawn picture of 128 by 128 pixels, 2 to a cell,
            // shrinks to 64 by 64, one to a cell; the fast scaling takes existing pixels and does
            // not blend neighbours.
            found = pictures_.insert(
                level.folder, picture.isNull() ? QPixmap()
                                               : QPixmap::fromImage(picture.scaled(
                                                     kPictureSide, kPictureSide,
                                                     Qt::KeepAspectRatio, Qt::FastTransformation)));
        }
        return *found;
    }
    if (role == Qt::ToolTipRole) return level.code;
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case Name:
            return level.name;
        case Seed:
            return level.seed;
        case Made:
            return MadeForPeople(level.made);
        case Profile:
            return CompileProfileName(level.profile);
        case Size:
            // The traditional format counts in steps of 1024, so 1536 bytes read as 1.5 kB, with
            // the locale's own decimal sign.
            return QLocale().formattedDataSize(level.size, 1, QLocale::DataSizeTraditionalFormat);
        default:
            return {};
    }
}

QVariant KeptLevelsTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case Picture:
            return QStringLiteral("Level");
        case Name:
            return QStringLiteral("Name");
        case Seed:
            return QStringLiteral("Seed");
        case Made:
            return QStringLiteral("Made");
        case Profile:
            return QStringLiteral("Compile");
        case Size:
            return QStringLiteral("Size");
        default:
            return {};
    }
}

// The direction is ignored, since each LevelOrder already implies one. Columns without an order of
// their own leave the present order alone.
void KeptLevelsTable::sort(int column, Qt::SortOrder) {
    if (column == Name) SetOrder(LevelOrder::ByName);
    if (column == Seed) SetOrder(LevelOrder::BySeed);
    if (column == Made) SetOrder(LevelOrder::NewestFirst);
}

LevelsWindow::LevelsWindow(LevelsWindowEnvironment environment, QWidget* parent)
    : QWidget(parent, Qt::Window), environment_(std::move(environment)) {
    setObjectName(object_names::kLevelsWindow);
    setWindowTitle(kLevelsWindowCaption);

    filter_box_ = new QLineEdit(this);
    filter_box_->setObjectName(object_names::kLevelsFilterBox);
    filter_box_->setPlaceholderText(QStringLiteral("Find a name, seed, code, profile or date"));
    filter_box_->setClearButtonEnabled(true);
    order_box_ = new QComboBox(this);
    order_box_->setObjectName(object_names::kLevelsOrderBox);
    for (const OrderChoice& choice : kOrderChoices) {
        order_box_->addItem(QString::fromLatin1(choice.label), static_cast<int>(choice.order));
    }

    view_ = new QTableView(this);
    view_->setObjectName(object_names::kLevelsTable);
    // Must come before the header set-up, whose sections exist only once the model gives columns,
    // and before selectionModel() is connected, because setModel installs a new one.
    view_->setModel(&table_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setIconSize(QSize(kPictureSide, kPictureSide));
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are 64 + 6 = 70 pixels high and the picture column 64 + 12 = 76 wide, both fixed, so
    // the layout does not depend on the pictures' sizes.
    view_->verticalHeader()->setDefaultSectionSize(kPictureSide + 6);
    view_->horizontalHeader()->setSectionResizeMode(KeptLevelsTable::Picture, QHeaderView::Fixed);
    view_->horizontalHeader()->resizeSection(KeptLevelsTable::Picture, kPictureSide + 12);
    view_->horizontalHeader()->setSectionResizeMode(KeptLevelsTable::Name, QHeaderView::Stretch);
    for (const int column : {KeptLevelsTable::Seed, KeptLevelsTable::Made, KeptLevelsTable::Profile,
                             KeptLevelsTable::Size}) {
        view_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    view_->horizontalHeader()->setSectionsClickable(true);
    // With sorting on, the view would call sort() itself on a header click, outside
    // KeepingSelection, and the selection would be lost. The sectionClicked handler below does it
    // instead.
    view_->setSortingEnabled(false);
    view_->setWordWrap(false);

    const auto button = [this](const char* text, const QString& name) {
        // Read as UTF-8 because a label may hold "…", which Latin-1 lacks.
        auto* made = new QPushButton(QString::fromUtf8(text), this);
        made->setObjectName(name);
        return made;
    };
    play_button_ = button("&Play", object_names::kPlayLevelButton);
    folder_button_ = button("Show in &Folder", object_names::kShowLevelFolderButton);
    rename_button_ = button("&Rename…", object_names::kRenameLevelButton);
    delete_button_ = button("&Delete", object_names::kDeleteLevelsButton);
    copy_button_ = button("&Copy Level Code", object_names::kCopyLevelCodeButton);
    status_ = new QLabel(this);
    status_->setObjectName(object_names::kLevelsStatus);
    status_->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(filter_box_, 1);
    top->addWidget(order_box_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* each :
         {play_button_, folder_button_, rename_button_, delete_button_, copy_button_}) {
        buttons->addWidget(each);
    }
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    resize(760, 560);

    connect(filter_box_, &QLineEdit::textChanged, this,
            [this](const QString& typed) { KeepingSelection([&] { table_.SetFilter(typed); }); });
    // activated comes only from the player's choice, so the setCurrentIndex call in the header
    // handler does not sort a second time.
    connect(order_box_, &QComboBox::activated, this, [this](int index) {
        KeepingSelection(
            [&] { table_.SetOrder(static_cast<LevelOrder>(order_box_->itemData(index).toInt())); });
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        KeepingSelection([&] { table_.sort(column, Qt::AscendingOrder); });
        // Follows the table's order and not the clicked column, so a click on Size or Compile
        // leaves the box where it was.
        order_box_->setCurrentIndex(order_box_->findData(static_cast<int>(table_.Order())));
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowSelectionState(); });
    connect(view_, &QTableView::doubleClicked, this, [this] { PlaySelected(); });
    connect(play_button_, &QPushButton::clicked, this, [this] { PlaySelected(); });
    connect(folder_button_, &QPushButton::clicked, this, [this] { ShowSelectedInFolder(); });
    connect(rename_button_, &QPushButton::clicked, this, [this] { RenameSelected(); });
    connect(delete_button_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(copy_button_, &QPushButton::clicked, this, [this] { CopySelectedCode(); });
    // Last, because it ends in ShowSelectionState, which uses the view, the buttons and the status
    // line.
    Reload();
}

// Reads the folder again at each show, so levels added while the window was hidden are listed.
void LevelsWindow::showEvent(QShowEvent* event) {
    Reload();
    QWidget::showEvent(event);
}

void LevelsWindow::Reload() {
    KeepingSelection([this] {
        LevelList list = ListKeptLevels(LevelsDir(environment_.files_dir));
        // Set inside the change, so the status line that KeepingSelection writes afterwards
        // already names the newly skipped folders.
        skipped_ = list.skipped;
        table_.SetLevels(std::move(list.levels));
    });
}

// Remembers folders and not rows, because a change moves rows: a level selected in row 0 may stand
// in row 4 after sorting by name. A level the change hides drops out of the selection and is not
// selected again when the filter is cleared.
void LevelsWindow::KeepingSelection(const std::function<void()>& change) {
    QStringList selected;
    for (const KeptLevel& level : Selected()) selected << level.folder;
    change();
    Select(selected);
    // Called directly because a model reset clears the selection without a selectionChanged
    // signal, and the count of levels may have changed even with nothing selected.
    ShowSelectionState();
}

std::vector<KeptLevel> LevelsWindow::Selected() const {
    std::vector<KeptLevel> levels;
    if (!view_ || !view_->selectionModel()) return levels;
    QModelIndexList rows = view_->selectionModel()->selectedRows();
    // selectedRows() promises no order; sorting gives the levels from top to bottom, as the delete
    // question lists them.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& row : rows) {
        // Copies the level, so callers can go on using it after a Reload has replaced the model's
        // lists.
        levels.push_back(table_.Shown()[static_cast<std::size_t>(row.row())]);
    }
    return levels;
}

// Replaces the selection in a single call. Only column 0 is collected, and the Rows flag widens it
// to whole rows; folders not shown are passed over.
void LevelsWindow::Select(const QStringList& folders) {
    QItemSelection selection;
    const std::vector<KeptLevel>& shown = table_.Shown();
    for (std::size_t row = 0; row < shown.size(); ++row) {
        if (!folders.contains(shown[row].folder)) continue;
        const QModelIndex index = table_.index(static_cast<int>(row), 0);
        selection.select(index, index);
    }
    view_->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString LevelsWindow::StatusText() const { return status_->text(); }

void LevelsWindow::ShowSelectionState() {
    const std::size_t selected = Selected().size();
    play_button_->setEnabled(selected == 1);
    folder_button_->setEnabled(selected == 1);
    rename_button_->setEnabled(selected == 1);
    copy_button_->setEnabled(selected == 1);
    delete_button_->setEnabled(selected >= 1);

    // Counts the rows the filter leaves, not all kept levels. With two shown, one folder skipped
    // and a rename done, the line reads "2 levels. Skipped, as no kept level: a. Renamed to b."
    const std::size_t shown = table_.Shown().size();
    QString text =
        shown == 1 ? QStringLiteral("1 level") : QString::number(shown) + QStringLiteral(" levels");
    if (!skipped_.isEmpty()) {
        text +=
            QStringLiteral(". Skipped, as no kept level: ") + skipped_.join(QStringLiteral("; "));
    }
    if (!last_action_.isEmpty()) text += QStringLiteral(". ") + last_action_;
    status_->setText(text);
}

void LevelsWindow::PlaySelected() {
    const std::vector<KeptLevel> selected = Selected();
    // A double click arrives here without passing the Play button, so the count is checked again
    // and not left to the button's disabled state.
    if (selected.size() == 1) emit PlayRequested(selected.front().folder);
}

void LevelsWindow::ShowSelectedInFolder() {
    const std::vector<KeptLevel> selected = Selected();
    if (selected.size() != 1) return;
    if (!environment_.prompts->OpenDocument(selected.front().folder)) {
        environment_.prompts->ShowMessage(
            this, QStringLiteral("Could not open ") +
                      QDir::toNativeSeparators(selected.front().folder) + QStringLiteral("."));
    }
}

void LevelsWindow::RenameSelected() {
    std::vector<KeptLevel> selected = Selected();
    if (selected.size() != 1) return;
    // Refers into the local copy and not into the model, so the reference holds until this method
    // returns.
    KeptLevel& level = selected.front();

    QDialog dialog(this);
    dialog.setObjectName(object_names::kRenameLevelDialog);
    dialog.setWindowTitle(QStringLiteral("Rename Level"));
    auto* box = new QLineEdit(level.name, &dialog);
    box->setObjectName(object_names::kRenameLevelBox);
    box->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        QStringLiteral("The level's name, one word, as the game's maps get it:"), &dialog));
    layout->addWidget(box);
    layout->addWidget(buttons);
    environment_.prompts->RunDialog(dialog);
    if (dialog.result() != QDialog::Accepted) return;

    // The name the game's maps folder gets: as a map name is tidied for the compile.
    const QString name = CleanMapName(box->text());
    // Compared after tidying, so a typed text that tidies to the present name changes nothing on
    // the disk.
    if (name == level.name) return;
    if (const std::optional<QString> why = RenameKeptLevel(level, name)) {
        environment_.prompts->ShowMessage(this, *why);
        return;
    }
    // Set before Reload, which writes the status line by way of ShowSelectionState.
    last_action_ = QStringLiteral("Renamed to ") + name + u'.';
    Reload();
}

void LevelsWindow::DeleteSelected() {
    const std::vector<KeptLevel> selected = Selected();
    if (selected.empty()) return;
    // One level is asked for by name, several by number and names, as in "Delete these 2 levels:
    // a, b?".
    const QString question =
        selected.size() == 1 ? QStringLiteral("Delete the level ") + selected.front().name + u'?'
                             : QStringLiteral("Delete these ") + QString::number(selected.size()) +
                                   QStringLiteral(" levels: ") + Listing(selected) + u'?';
    if (!environment_.prompts->AskYesNo(this, question)) return;
    // The list is read again even when there were problems, so levels that could not be removed
    // are still shown.
    const QStringList problems = DeleteKeptLevels(selected, environment_.removal);
    if (!problems.isEmpty()) environment_.prompts->ShowMessage(this, problems.join(u'\n'));
    last_action_ = QStringLiteral("Deleted ") + Listing(selected) + u'.';
    Reload();
}

void LevelsWindow::CopySelectedCode() {
    const std::vector<KeptLevel> selected = Selected();
    if (selected.size() != 1) return;
    QGuiApplication::clipboard()->setText(selected.front().code);
    last_action_ = QStringLiteral("Copied the level code of ") + selected.front().name +
                   QStringLiteral(": ") + selected.front().code;
    // Nothing changed on the disk, so the status line is renewed without reading the levels again.
    ShowSelectionState();
}

// Does not check the code: OK closes the dialog with whatever text the box holds, so judging it is
// left to the caller.
LevelCodeDialog::LevelCodeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(object_names::kLevelCodeDialog);
    setWindowTitle(QStringLiteral("Enter Level Code"));
    box_ = new QLineEdit(this);
    box_->setObjectName(object_names::kLevelCodeBox);
    box_->setPlaceholderText(QStringLiteral("QLX1-…"));
    // Measured from a sample code in the box's own font, so the minimum width follows the font
    // size.
    box_->setMinimumWidth(box_->fontMetrics().horizontalAdvance(
        QStringLiteral("QLX1-00000-00000-00000-00000-00000")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("A level code sets the settings and the seed of the level it names:"),
        this));
    layout->addWidget(box_);
    layout->addWidget(buttons);
}

// Gives the text as typed, untrimmed, and does so after Cancel too; the dialog's result tells the
// two apart.
QString LevelCodeDialog::Code() const { return box_->text(); }

}  // namespace qlix
