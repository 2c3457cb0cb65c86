// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "frontend/app/about_box.h"
#include "frontend/app/compile_profiles_dialog.h"
#include "frontend/app/eliding_label.h"
#include "frontend/app/levels_window.h"
#include "frontend/app/main_window_pipeline.h"
#include "frontend/app/object_names.h"
#include "frontend/app/prompts.h"
#include "frontend/app/settings_dialog.h"
#include "frontend/app/twips.h"
#include "frontend/core/config_file.h"
#include "frontend/core/paths.h"
#include "frontend/core/text_files.h"
#include "frontend/pipeline/compile_status.h"
#include "frontend/pipeline/level_keeping.h"
#include "frontend/pipeline/new_level_chain.h"
#include "frontend/pipeline/remembered_levels.h"

namespace qlix {
namespace {

// With their mnemonics: Alt and the underlined letter puts the cursor in the label's box. The
// menus' letters (F, P, V, H) are left to the menus.
constexpr std::array<const char*, kMonsterBoxCount> kMonsterLabels = {"&Total Monster Limit:",
                                                                      "&Alien Grunts:",
                                                                      "Alien &Slaves:",
                                                                      "&Barnacles:",
                                                                      "Barne&ys:",
                                                                      "Bu&llchickens:",
                                                                      "Hea&dcrabs:",
                                                                      "Ho&undeyes:",
                                                                      "Human &Grunts:",
                                                                      "Huma&n Assassins:",
                                                                      "&Ichthyosaurs:",
                                                                      "L&eechs:",
                                                                      "Sent&rys:",
                                                                      "&Zombies:"};

// The position is the index, as with the monster labels above: entry i names weapon_boxes[i] and
// settings.weapons[i]. Moving a label here would put it on another weapon's setting.
constexpr std::array<const char*, kWeaponCount> kWeaponLabels = {
    ".357 Magnum",     "9mm AR Machinegun", "9mm Handgun",  "Crossbow",
    "Egon Gun",        "Gauss Gun",         "Hand Grenade", "Hornet Gun",
    "Rocket Launcher", "Satchel Charge",    "Shotgun",      "Snark",
    "Tripmine"};

// The client area: the three columns with a margin of 120 twips around them.
constexpr int kClientWidthTwips = 9375;
// Follows from the frames placed in BuildControls: 7335 high with 120 above and below gives 7575.
// The width works the same way: the right column starts at 6360 and is 2895 wide, so 6360 + 2895 +
// 120 = 9375.
constexpr int kClientHeightTwips = 7575;

// Index 3 gives the name followed by "_3". The index counts from 0 and is the control's place in
// its array in MainWindowControls.
QString IndexedName(const QString& name, int index) {
    return name + QLatin1Char('_') + QString::number(index);
}

QLineEdit* RightAlignedBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// A number box takes only the whole numbers dofile.txt gives back as typed, 0 to
// kMostNumberReadBack; a box left empty gets what saving would write for it.
class NumberBoxValidator final : public QValidator {
public:
    NumberBoxValidator(const char* when_empty, QObject* parent)
        : QValidator(parent), when_empty_(QString::fromLatin1(when_empty)) {}

    State validate(QString& input, int&) const override {
        if (input.isEmpty()) return Intermediate;
        if (input.size() > 5) return Invalid;
        for (const QChar ch : input) {
            if (ch < u'0' || ch > u'9') return Invalid;
        }
        return input.toInt() <= kMostNumberReadBack ? Acceptable : Invalid;
    }
    void fixup(QString& input) const override {
        if (input.isEmpty()) input = when_empty_;
    }

private:
    QString when_empty_;
};

QLineEdit* NumberBox(QWidget* parent, const QString& name, const char* when_empty) {
    QLineEdit* box = RightAlignedBox(parent, name);
    box->setValidator(new NumberBoxValidator(when_empty, box));
    box->setToolTip(QStringLiteral("A whole number from 0 to %1").arg(kMostNumberReadBack));
    return box;
}

// The seed and the map name are one line each in dofile.txt: a pasted line break is refused.
QLineEdit* OneLineBox(QWidget* parent, const QString& name) {
    QLineEdit* box = RightAlignedBox(parent, name);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\r\\n]*")), box));
    return box;
}

// Enter on a focused button presses it, as Space does: outside a dialog Qt leaves Enter to
// the window.
class EnterPressesButton final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button == nullptr || !button->isEnabled()) return false;
        button->animateClick();
        return true;
    }
};

// A read-only status box on the button face's colour, its text centred.
QLineEdit* StatusBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    // Keeps the Tab key moving between the controls that do something, past a box that only
    // reports.
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

// One stroke of an arrow: a small rectangle in the text colour.
QFrame* LineStroke(QWidget* parent, int number) {
    auto* line = new QFrame(parent);
    line->setObjectName(object_names::kArrowStroke + QString::number(number));
    line->setFrameShape(QFrame::NoFrame);
    // A frame without a shape draws nothing by itself. The stroke is visible only because its
    // background is filled, with the role set on the next line.
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::WindowText);
    return line;
}

}  // namespace

MainWindow::MainWindow(MainWindowEnvironment environment, QWidget* parent)
    : QMainWindow(parent), environment_(std::move(environment)) {
    if (environment_.prompts) {
        prompts_ = environment_.prompts;
    } else {
        own_prompts_ = std::make_unique<QtPrompts>();
        prompts_ = own_prompts_.get();
    }
    setObjectName(object_names::kMainWindow);
    setWindowTitle(kMainWindowCaption);
    BuildMenus();
    BuildControls();
    BindSettingsControls();
    pipeline_ = std::make_unique<MainWindowPipeline>(*this, model_, environment_.pipeline_files,
                                                     environment_.launcher);
    // The controls show the model from the start: its initial values are the window's.
    connect(&model_, &FrontEndModel::changed, this, [this] { ShowModel(); });
    ShowModel();
}

// Defined here, where MainWindowPipeline and QtPrompts are complete types, as unique_ptr needs
// them to be in order to delete them.
MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus() {
    QMenu* file_menu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* new_level = file_menu->addAction(QStringLiteral("Play a &New Level"));
    new_level->setObjectName(object_names::kNewLevelCommand);
    new_level->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(new_level, &QAction::triggered, this, [this] { PlayNewLevelClicked(); });
    controls_.new_level_command = new_level;
    QAction* settings = file_menu->addAction(QStringLiteral("&Settings"));
    settings->setObjectName(object_names::kSettingsCommand);
    connect(settings, &QAction::triggered, this, [this] { OpenSettingsDialog(); });
    QAction* profiles = file_menu->addAction(QStringLiteral("Compile &Profiles..."));
    profiles->setObjectName(object_names::kCompileProfilesCommand);
    connect(profiles, &QAction::triggered, this, [this] {
        EditCompileProfiles(
            this, environment_.files_dir,
            ToolSetInFolder(model_.State().folders.tools_dir, environment_.platform)
                .value_or(kClassicToolSet),
            environment_.processor_count
                ? ToolThreadArguments(environment_.platform, environment_.processor_count(),
                                      ToolsMayRiseAboveDesktop())
                : ToolArguments(),
            *prompts_);
    });
    QAction* enter_code = file_menu->addAction(QStringLiteral("Enter Level &Code…"));
    enter_code->setObjectName(object_names::kEnterLevelCodeCommand);
    enter_code->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(enter_code, &QAction::triggered, this, [this] { EnterLevelCode(); });
    controls_.copy_level_code = file_menu->addAction(QStringLiteral("C&opy Level Code"));
    controls_.copy_level_code->setObjectName(object_names::kCopyGeneratedCodeCommand);
    controls_.copy_level_code->setEnabled(false);
    connect(controls_.copy_level_code, &QAction::triggered, this,
            [this] { CopyGeneratedLevelCode(); });
    QAction* exit = file_menu->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(object_names::kExitCommand);
    connect(exit, &QAction::triggered, this, [this] { close(); });

    QMenu* presets_menu = menuBar()->addMenu(QStringLiteral("&Presets"));
    struct PresetCommand {
        const char* name;
        PresetKind kind;
        const QString& object_name;
    };
    const std::array<PresetCommand, 3> presets = {{
        {"Default", PresetKind::Default, object_names::kDefaultPresetCommand},
        {"Realistic", PresetKind::Realistic, object_names::kRealisticPresetCommand},
        {"Nothing", PresetKind::Nothing, object_names::kNothingPresetCommand},
    }};
    for (const auto& [name, kind, object_name] : presets) {
        QAction* action = presets_menu->addAction(QStringLiteral("&") + QString::fromLatin1(name));
        action->setObjectName(object_name);
        connect(action, &QAction::triggered, this, [this, kind = kind] { ApplyPreset(kind); });
    }

    QMenu* view_menu = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* picture = view_menu->addAction(QStringLiteral("Level &Picture"));
    picture->setObjectName(object_names::kLevelPictureCommand);
    connect(picture, &QAction::triggered, this, [this] { ShowLastPreview(); });
    QAction* log = view_menu->addAction(QStringLiteral("Pipeline &Log"));
    log->setObjectName(object_names::kLogCommand);
    connect(log, &QAction::triggered, this, [this] { ShowLog(); });
    QAction* levels = view_menu->addAction(QStringLiteral("L&evels"));
    levels->setObjectName(object_names::kLevelsCommand);
    connect(levels, &QAction::triggered, this, [this] { ShowLevels(); });

    QMenu* help_menu = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* help = help_menu->addAction(QStringLiteral("&What do I do?"));
    help->setObjectName(object_names::kHelpCommand);
    connect(help, &QAction::triggered, this, [this] { OpenHelp(); });
    QAction* about = help_menu->addAction(QStringLiteral("&About"));
    about->setObjectName(object_names::kAboutCommand);
    connect(about, &QAction::triggered, this, [this] { ShowAbout(); });
}

void MainWindow::BuildControls() {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignCenter);
    setCentralWidget(scroll);
    auto* client = new QWidget(scroll);
    client->setObjectName(object_names::kClientArea);
    scroll->setWidget(client);
    const TwipsLayout twips(*client);
    MainWindowControls& c = controls_;

    // Left column: the powerups.
    c.powerups_frame = new QGroupBox(QStringLiteral("Powerups"), client);
    c.powerups_frame->setObjectName(object_names::kPowerupsFrame);
    twips.Place(c.powerups_frame, 120, 120, 2895, 7335);
    c.frequency_label = new QLabel(QStringLiteral("Powerup Fre&quency:"), c.powerups_frame);
    c.frequency_label->setObjectName(object_names::kFrequencyLabel);
    c.frequency_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    twips.Place(c.frequency_label, 60, 360, 1860, 315);
    c.frequency_box = NumberBox(c.powerups_frame, object_names::kFrequencyBox, "100");
    c.frequency_label->setBuddy(c.frequency_box);
    twips.Place(c.frequency_box, 1980, 360, 795, 315);
    for (int i = 0; i < kWeaponCount; ++i) {
        auto* check = new QCheckBox(QString::fromLatin1(kWeaponLabels[static_cast<std::size_t>(i)]),
                                    c.powerups_frame);
        check->setObjectName(IndexedName(object_names::kWeaponBox, i));
        twips.Place(check, 240, 960 + 480 * i, 2535, 315);
        c.weapon_boxes[static_cast<std::size_t>(i)] = check;
    }

    // Middle column: the monster limit and the 13 monster kinds.
    c.monsters_frame = new QGroupBox(QStringLiteral("Monsters"), client);
    c.monsters_frame->setObjectName(object_names::kMonstersFrame);
    twips.Place(c.monsters_frame, 3240, 120, 2895, 7335);
    for (int i = 0; i < kMonsterBoxCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int top = 360 + 480 * i;
        auto* label = new QLabel(QString::fromLatin1(kMonsterLabels[index]), c.monsters_frame);
        label->setObjectName(IndexedName(object_names::kMonsterLabel, i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // From the frame's edge: the longest label with its underlined letter needs every pixel.
        twips.Place(label, 30, top, 1710, 315);
        auto* box = NumberBox(c.monsters_frame, IndexedName(object_names::kMonsterBox, i),
                              i == 0 ? "100" : "0");
        twips.Place(box, 1800, top, 975, 315);
        label->setBuddy(box);
        c.monster_labels[index] = label;
        c.monster_boxes[index] = box;
    }
    // Ichthyosaurs and leeches: the generator reads them but places neither.
    c.monster_boxes[10]->setEnabled(false);
    c.monster_boxes[11]->setEnabled(false);

    // Right column: seed, name, preview, and the three steps.
    c.seed_frame = new QGroupBox(QStringLiteral("Generation Seed"), client);
    c.seed_frame->setObjectName(object_names::kSeedFrame);
    twips.Place(c.seed_frame, 6360, 120, 2895, 1575);
    c.random_seed_option = new QRadioButton(QStringLiteral("Random"), c.seed_frame);
    c.random_seed_option->setObjectName(object_names::kRandomSeedOption);
    twips.Place(c.random_seed_option, 240, 300, 2415, 315);
    c.specified_seed_option = new QRadioButton(QStringLiteral("Spe&cify:"), c.seed_frame);
    c.specified_seed_option->setObjectName(object_names::kSpecifiedSeedOption);
    twips.Place(c.specified_seed_option, 240, 660, 2415, 315);
    c.seed_box = OneLineBox(c.seed_frame, object_names::kSeedBox);
    twips.Place(c.seed_box, 240, 1080, 2415, 315);

    c.map_name_frame = new QGroupBox(QStringLiteral("Map Name"), client);
    c.map_name_frame->setObjectName(object_names::kMapNameFrame);
    twips.Place(c.map_name_frame, 6360, 1800, 2895, 1575);
    c.name_after_seed_option =
        new QRadioButton(QStringLiteral("Name after seed"), c.map_name_frame);
    c.name_after_seed_option->setObjectName(object_names::kNameAfterSeedOption);
    twips.Place(c.name_after_seed_option, 240, 300, 2415, 315);
    c.specified_name_option =
        new QRadioButton(QStringLiteral("Specify: (no e&xtension)"), c.map_name_frame);
    c.specified_name_option->setObjectName(object_names::kSpecifiedNameOption);
    twips.Place(c.specified_name_option, 240, 660, 2415, 315);
    c.map_name_box = OneLineBox(c.map_name_frame, object_names::kMapNameBox);
    twips.Place(c.map_name_box, 240, 1080, 2415, 315);

    c.preview_frame = new QGroupBox(QStringLiteral("Map Preview"), client);
    c.preview_frame->setObjectName(object_names::kPreviewFrame);
    twips.Place(c.preview_frame, 6360, 3480, 2895, 1095);
    c.console_preview_box = new QCheckBox(QStringLiteral("On command prompt"), c.preview_frame);
    c.console_preview_box->setObjectName(object_names::kConsolePreviewBox);
    twips.Place(c.console_preview_box, 240, 300, 2415, 315);
    c.notepad_preview_box = new QCheckBox(QStringLiteral("In Notepad"), c.preview_frame);
    c.notepad_preview_box->setObjectName(object_names::kNotepadPreviewBox);
    twips.Place(c.notepad_preview_box, 240, 660, 2415, 315);

    c.generate_button = new QPushButton(QStringLiteral("GENERATE"), client);
    c.generate_button->setObjectName(object_names::kGenerateButton);
    twips.Place(c.generate_button, 6840, 4800, 1815, 375);
    c.generated_map_box = StatusBox(client, object_names::kGeneratedMapBox);
    twips.Place(c.generated_map_box, 6840, 5520, 1815, 315);
    c.compile_button = new QPushButton(QStringLiteral("COMPILE"), client);
    c.compile_button->setObjectName(object_names::kCompileButton);
    twips.Place(c.compile_button, 6840, 5880, 1815, 375);
    c.compiled_level_box = StatusBox(client, object_names::kCompiledLevelBox);
    twips.Place(c.compiled_level_box, 6840, 6600, 1815, 315);
    c.play_button = new QPushButton(QStringLiteral(" PLAY!"), client);
    c.play_button->setObjectName(object_names::kPlayButton);
    twips.Place(c.play_button, 6840, 6960, 1815, 375);
    // In the room right of GENERATE, inside the frames' column.
    c.new_level_button = new QPushButton(QStringLiteral("\u25B6"), client);
    c.new_level_button->setObjectName(object_names::kNewLevelButton);
    c.new_level_button->setToolTip(
        QStringLiteral("Play a New Level (Ctrl+N): generate, compile and play"));
    c.new_level_button->setAccessibleName(QStringLiteral("Play a New Level"));
    twips.Place(c.new_level_button, 8745, 4800, 480, 375);
    connect(c.new_level_button, &QPushButton::clicked, this, [this] { PlayNewLevelClicked(); });
    auto* enter_presses = new EnterPressesButton(this);
    for (QPushButton* button :
         {c.generate_button, c.compile_button, c.play_button, c.new_level_button}) {
        button->installEventFilter(enter_presses);
    }
    connect(c.generate_button, &QPushButton::clicked, this, [this] { GenerateClicked(); });
    connect(c.compile_button, &QPushButton::clicked, this, [this] { CompileClicked(); });
    connect(c.play_button, &QPushButton::clicked, this, [this] { PlayClicked(); });

    // Two small downward arrows, each a shaft and four strokes of its head, from a button's
    // lower edge to its status box.
    const int centre = c.generate_button->x() + c.generate_button->width() / 2;
    const std::array<std::pair<QWidget*, QWidget*>, 2> arrows = {{
        {c.generate_button, c.generated_map_box},
        {c.compile_button, c.compiled_level_box},
    }};
    int number = 1;
    for (const auto& [from, to] : arrows) {
        const int top = from->geometry().bottom() + 2;
        const int tip = to->y() - 2;
        QFrame* shaft = LineStroke(client, number++);
        shaft->setGeometry(centre, top, 1, std::max(1, tip - top));
        for (int stroke = 1; stroke <= 4; ++stroke) {
            QFrame* head = LineStroke(client, number++);
            head->setGeometry(centre - stroke, tip - 1 - stroke, 2 * stroke + 1, 1);
        }
    }
    for (int i = 0; i < 10; ++i) {
        c.arrow_strokes[static_cast<std::size_t>(i)] =
            client->findChild<QFrame*>(object_names::kArrowStroke + QString::number(i + 1));
    }

    c.tick_timer = new QTimer(this);
    c.tick_timer->setObjectName(object_names::kTickTimer);
    c.tick_timer->setInterval(kTickIntervalMs);
    connect(c.tick_timer, &QTimer::timeout, this, [this] { TimerTicked(); });

    // At the right, under the buttons, wide enough for the longest line it shows.
    c.compile_progress = new ElidingLabel(this);
    c.compile_progress->setObjectName(object_names::kCompileProgress);
    c.compile_progress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.compile_progress->setMinimumWidth(c.compile_progress->fontMetrics().horizontalAdvance(
        QStringLiteral("Compiling: hlrad_x64 (4 of 4), 10:00 since COMPILE, about 10:00 left")));
    // Its last character kept off the window's edge.
    const int edge = c.compile_progress->fontMetrics().averageCharWidth();
    c.compile_progress->setContentsMargins(0, 0, edge, 0);
    statusBar()->setSizeGripEnabled(false);
    // At the left, the profile the next COMPILE uses.
    c.compile_profile_box = new QComboBox(this);
    c.compile_profile_box->setObjectName(object_names::kCompileProfileBox);
    c.compile_profile_box->setToolTip(
        QStringLiteral("How thoroughly COMPILE lights the level: Quick for a first look, Normal "
                       "as always, Final for the level as it is meant to be played"));
    for (const CompileProfile profile : kCompileProfiles) {
        c.compile_profile_box->addItem(CompileProfileName(profile), static_cast<int>(profile));
    }
    auto* profile_label = new QLabel(QStringLiteral("Compile:"), this);
    profile_label->setBuddy(c.compile_profile_box);
    statusBar()->addWidget(profile_label);
    statusBar()->addWidget(c.compile_profile_box);
    c.generated_level_line = new QLabel(this);
    c.generated_level_line->setObjectName(object_names::kGeneratedLevelLine);
    statusBar()->addWidget(c.generated_level_line);
    connect(c.compile_profile_box, &QComboBox::activated, this, [this](int index) {
        ChooseCompileProfile(
            static_cast<CompileProfile>(controls_.compile_profile_box->itemData(index).toInt()));
    });
    c.compile_progress_bar = new QProgressBar(this);
    c.compile_progress_bar->setObjectName(object_names::kCompileProgressBar);
    c.compile_progress_bar->setRange(0, kProgressSteps);
    c.compile_progress_bar->setTextVisible(false);
    c.compile_progress_bar->setFixedWidth(twips.Px(1200));
    c.compile_progress_bar->hide();
    c.stop_compile_button = new QPushButton(QStringLiteral("Stop"), this);
    c.stop_compile_button->setObjectName(object_names::kStopCompileButton);
    c.stop_compile_button->setToolTip(QStringLiteral("Stops the compile and its tools"));
    c.stop_compile_button->hide();
    c.stop_compile_button->installEventFilter(enter_presses);
    connect(c.stop_compile_button, &QPushButton::clicked, this, [this] { StopClicked(); });
    statusBar()->addPermanentWidget(c.compile_progress_bar);
    statusBar()->addPermanentWidget(c.compile_progress);
    statusBar()->addPermanentWidget(c.stop_compile_button);

    // The controls keep their places at their size; the window around them can be made
    // smaller (the controls then scroll, the status bar with Stop stays in sight) or larger.
    client->setFixedSize(twips.Px(kClientWidthTwips), twips.Px(kClientHeightTwips));
    scroll->setMinimumSize(client->size());
    const QSize normal = sizeHint();
    scroll->setMinimumSize(0, 0);
    FitOnScreen(normal);
}

void MainWindow::FitOnScreen(QSize normal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(normal);
        return;
    }
    // The title bar and the border are not ours before the window is shown: room for them.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QRect available = screen->availableGeometry();
    const QSize room(available.width() - 2 * frame, available.height() - title - 2 * frame);
    resize(normal.boundedTo(room));
    QRect placed(QPoint(0, 0), size() + QSize(2 * frame, title + 2 * frame));
    placed.moveCenter(available.center());
    move(placed.topLeft().x() < available.left() ? available.left() : placed.topLeft().x(),
         placed.topLeft().y() < available.top() ? available.top() : placed.topLeft().y());
}

SearchPlaces MainWindow::Places() const {
    const QString& programs =
        environment_.install_dir.isEmpty() ? environment_.files_dir : environment_.install_dir;
    return SearchPlaces{programs, environment_.home_dir, environment_.platform,
                        environment_.posix_tool_dirs};
}

void MainWindow::Load() {
    const LoadedConfig config = LoadConfigFile(environment_.files_dir);
    config_read_ = config.folders;
    config_may_write_over_ = config.may_write_over;
    model_.MutableState().folders = config.folders;
    model_.MutableState().compile_profile = ReadCompileProfile(environment_.files_dir);
    model_.NotifyChanged();
    if (config.problem) ShowMessage(*config.problem);
    EnsureFolders();  // at load only the messages and the dialog matter
    LoadDoFile();
    // What the last run left on disk waits again: the map for COMPILE, its level for PLAY!.
    FrontEndState& state = model_.MutableState();
    const RememberedLevels remembered = FindRememberedLevels(
        environment_.platform, environment_.files_dir, state.folders.game_dir, pipeline_->Files());
    state.pipeline.generated_map = remembered.generated_map;
    state.pipeline.compiled_level = remembered.compiled_level;
    model_.NotifyChanged();
    pipeline_->TakeUpEarlierCompile();
    controls_.tick_timer->start();
}

void MainWindow::ChooseCompileProfile(CompileProfile profile) {
    if (showing_model_) return;
    model_.MutableState().compile_profile = profile;
    model_.NotifyChanged();
    if (!WriteCompileProfile(environment_.files_dir, profile)) {
        ShowMessage(QStringLiteral("Could not write ") +
                    QDir::toNativeSeparators(
                        JoinPath(HostPlatform(), environment_.files_dir, kCompileProfileFile)) +
                    QStringLiteral("."));
    }
}

void MainWindow::WriteConfig() {
    if (const std::optional<QString> failure = SaveConfig()) ShowMessage(*failure);
}

std::optional<QString> MainWindow::SaveConfig() {
    // A config.txt the front end could not read as its own is not written over.
    if (!config_may_write_over_) return std::nullopt;
    const Folders kept = FoldersToKeep(config_read_, model_.State().folders, folder_choices_);
    return SaveConfigFile(environment_.files_dir, kept);
}

bool MainWindow::EnsureFolders() {
    // The qlix:: prefix picks the free function; without it the name would find this member. The
    // folders are handed over for changing, so the model reports a change afterwards whatever the
    // result is.
    const bool valid = qlix::EnsureFolders(model_.MutableState().folders, Places(), *this);
    model_.NotifyChanged();
    return valid;
}

// Messages from this window go through prompts_, so prompts supplied by the environment receive
// them in place of the window's own QtPrompts.
void MainWindow::ShowMessage(const QString& text) { prompts_->ShowMessage(this, text); }

void MainWindow::ShowModel() { ShowState(model_.State()); }

void MainWindow::ShowState(const FrontEndState& state) {
    const MainWindowControls& c = controls_;
    const SettingsTexts& settings = state.settings;
    const PipelineState& pipeline = state.pipeline;
    // The controls' own signals report changes made here too: they are not the user's edits.
    showing_model_ = true;
    for (std::size_t i = 0; i < settings.monster_boxes.size(); ++i) {
        ShowSettingText(*c.monster_boxes[i], settings.monster_boxes[i]);
    }
    ShowSettingText(*c.frequency_box, settings.frequency_box);
    for (std::size_t i = 0; i < settings.weapons.size(); ++i) {
        c.weapon_boxes[i]->setChecked(settings.weapons[i]);
    }
    (settings.seed_specified ? c.specified_seed_option : c.random_seed_option)->setChecked(true);
    (settings.name_specified ? c.specified_name_option : c.name_after_seed_option)
        ->setChecked(true);
    c.console_preview_box->setChecked(settings.console_preview);
    c.notepad_preview_box->setChecked(settings.notepad_preview);
    ShowSettingText(*c.seed_box, settings.seed_text);
    ShowSettingText(*c.map_name_box, settings.map_name);
    c.generate_button->setEnabled(pipeline.generate_enabled);
    c.compile_button->setEnabled(pipeline.compile_enabled);
    c.play_button->setEnabled(pipeline.play_enabled);
    c.new_level_button->setEnabled(NewLevelAvailable(pipeline));
    c.new_level_command->setEnabled(NewLevelAvailable(pipeline));
    if (c.generated_map_box->text() != pipeline.generated_map) {
        c.generated_map_box->setText(pipeline.generated_map);
    }
    const bool code_waits = !pipeline.generated_map.isEmpty() && !pipeline.generated_code.isEmpty();
    const std::optional<QString> seed =
        code_waits ? SeedOfLevelCode(pipeline.generated_code) : std::nullopt;
    c.generated_level_line->setText(seed ? QStringLiteral("Seed ") + *seed : QString());
    c.generated_level_line->setToolTip(code_waits ? pipeline.generated_code : QString());
    c.generated_map_box->setToolTip(
        code_waits ? QStringLiteral("Seed ") + seed.value_or(QString()) +
                         QStringLiteral(", level code ") + pipeline.generated_code
                   : QString());
    c.copy_level_code->setEnabled(code_waits);
    if (c.compiled_level_box->text() != pipeline.compiled_level) {
        c.compiled_level_box->setText(pipeline.compiled_level);
    }
    c.compile_profile_box->setCurrentIndex(
        c.compile_profile_box->findData(static_cast<int>(state.compile_profile)));
    ShowCompileStatus(pipeline);
    showing_model_ = false;
}

// Typing "12" shows why the comparison matters: the edit stores ToFileString("12") in the model,
// the change runs ShowModel, and that comes back to the same box. The bytes are equal, so setText
// is not called in the middle of typing.
void MainWindow::ShowSettingText(QLineEdit& box, const std::string& text) {
    // A box that already holds these bytes keeps its text, and the user's cursor with it.
    if (ToFileString(box.text()) != text) box.setText(FromFileString(text));
}

// The way from the bound controls into the model's settings. The check comes first because
// ShowModel sets the controls one by one: without it, the toggled signal of the first box would
// change the model and start another ShowModel inside the one still running.
void MainWindow::EditSettings(const std::function<void(SettingsTexts&)>& edit) {
    if (showing_model_) return;
    edit(model_.MutableState().settings);
    model_.NotifyChanged();
}

// Each binding gets a small function that returns a reference to its field in the settings it is
// handed. It is applied anew at each edit, so no connection holds a pointer into the model.
void MainWindow::BindSettingsControls() {
    const MainWindowControls& c = controls_;
    const auto bind_text = [this](QLineEdit* box, auto field) {
        // The field function is copied into the slot, since the binder's parameter is gone when
        // the signal comes. The inner lambda may capture by reference because EditSettings calls
        // it before returning.
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            EditSettings([&](SettingsTexts& settings) { field(settings) = ToFileString(text); });
        });
    };
    const auto bind_check = [this](QAbstractButton* button, auto field) {
        connect(button, &QAbstractButton::toggled, this, [this, field](bool checked) {
            EditSettings([&](SettingsTexts& settings) { field(settings) = checked; });
        });
    };
    for (std::size_t i = 0; i < c.monster_boxes.size(); ++i) {
        bind_text(c.monster_boxes[i], [i](SettingsTexts& settings) -> std::string& {
            return settings.monster_boxes[i];
        });
    }
    bind_text(c.frequency_box,
              [](SettingsTexts& settings) -> std::string& { return settings.frequency_box; });
    for (std::size_t i = 0; i < c.weapon_boxes.size(); ++i) {
        bind_check(c.weapon_boxes[i],
                   [i](SettingsTexts& settings) -> bool& { return settings.weapons[i]; });
    }
    // Each pair of options is one choice: the second option's state says it.
    bind_check(c.specified_seed_option,
               [](SettingsTexts& settings) -> bool& { return settings.seed_specified; });
    // Choosing "Name after seed" switches this button off, and its toggled signal then stores
    // false in name_specified. The first option therefore needs no binding.
    bind_check(c.specified_name_option,
               [](SettingsTexts& settings) -> bool& { return settings.name_specified; });
    bind_check(c.console_preview_box,
               [](SettingsTexts& settings) -> bool& { return settings.console_preview; });
    bind_check(c.notepad_preview_box,
               [](SettingsTexts& settings) -> bool& { return settings.notepad_preview; });
    bind_text(c.seed_box,
              [](SettingsTexts& settings) -> std::string& { return settings.seed_text; });
    bind_text(c.map_name_box,
              [](SettingsTexts& settings) -> std::string& { return settings.map_name; });
}

bool MainWindow::SaveDoFile() {
    const std::optional<QString> failure = WriteDoFile();
    if (!failure) return true;
    // Not in the original design: without this the settings would be lost silently.
    ShowMessage(*failure);
    return false;
}

std::optional<QString> MainWindow::WriteDoFile() {
    FrontEndState& state = model_.MutableState();
    NormaliseNumberBoxes(state.settings);
    model_.NotifyChanged();
    const std::string text =
        DoFileText(state.settings, ToFileNameBytes(state.folders.game_dir).toStdString(),
                   environment_.platform);
    const QString path = JoinPath(HostPlatform(), environment_.files_dir, kDoFileFileName);
    // A player's file that could not be read, nor kept aside, stays as it is at the close.
    if (closing_ && !dofile_may_write_over_) return std::nullopt;
    const std::optional<QString> reason = SaveWholeFile(path, QByteArray::fromStdString(text));
    if (!reason) return std::nullopt;
    return SaveFailureText(kDoFileFileName, *reason);
}

void MainWindow::LoadDoFile() {
    const QString path = JoinPath(HostPlatform(), environment_.files_dir, kDoFileFileName);
    const OwnFile own = ReadOwnFile(path, kDoFileFileName);
    if (own.missing || own.problem) {
        // What the shipped dofile.txt holds; the file is written at the next GENERATE.
        SettingsTexts shipped;
        qlix::ApplyPreset(PresetKind::Default, shipped);
        model_.MutableState().settings = shipped;
        model_.NotifyChanged();
        dofile_may_write_over_ = own.may_write_over;
        if (own.problem) ShowMessage(*own.problem);
        return;
    }
    const QByteArray& bytes = own.bytes;
    const LoadedDoFile loaded = ParseDoFileText(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    model_.MutableState().settings = loaded.texts;
    model_.NotifyChanged();
    if (!loaded.read_error) return;
    QString message = QString::fromLatin1(kDoFileReadError);
    // A file of a few bytes (made empty on the first start) holds nothing to keep.
    if (bytes.size() > 2) {
        const std::optional<QString> backup_failure = KeepBackup(path);
        dofile_may_write_over_ = !backup_failure.has_value();
        message += u' ' + KeptBackupText(kDoFileFileName, backup_failure);
    }
    ShowMessage(message);
}

// Only the settings in the model change; the file follows at the next SaveDoFile. The qlix::
// prefix is needed here for the same reason as in EnsureFolders.
void MainWindow::ApplyPreset(PresetKind kind) {
    qlix::ApplyPreset(kind, model_.MutableState().settings);
    model_.NotifyChanged();
}

void MainWindow::OpenSettingsDialog() {
    SettingsDialog dialog(model_.MutableState().folders, environment_.platform,
                          environment_.files_dir, *prompts_, this);
    settings_dialog_ = &dialog;
    const Folders before = model_.State().folders;
    prompts_->RunDialog(dialog);
    settings_dialog_ = nullptr;
    // What the player changed in the boxes is the player's choice, an empty box included.
    const Folders& after = model_.State().folders;
    if (after.game_dir != before.game_dir) folder_choices_.game_chosen = true;
    if (after.tools_dir != before.tools_dir) folder_choices_.tools_chosen = true;
    model_.NotifyChanged();
    // OK writes the folders at once; a window closed later, or never, keeps them.
    if (dialog.result() == QDialog::Accepted) WriteConfig();
}

void MainWindow::ShowAbout() {
    AboutBox dialog(this);
    prompts_->RunDialog(dialog);
}

void MainWindow::OpenHelp() {
    // Opened with its associated program, as the user's desktop has it.
    const QString& shipped =
        environment_.shipped_dir.isEmpty() ? environment_.files_dir : environment_.shipped_dir;
    const QString path = JoinPath(HostPlatform(), shipped, kHelpFileName);
    if (!prompts_->OpenDocument(path)) {
        ShowMessage(QStringLiteral("Could not open ") + QDir::toNativeSeparators(path) +
                    QStringLiteral("."));
    }
}

// Each click's first step is EnsureFolders, inside the pipeline.
void MainWindow::GenerateClicked() { pipeline_->Generate(); }

void MainWindow::CompileClicked() { pipeline_->Compile(); }

// The last thing it does may be closing the window.
void MainWindow::PlayClicked() { pipeline_->Play(); }

// The last thing it does may be closing the window, when the game starts.
void MainWindow::PlayNewLevelClicked() { pipeline_->PlayNewLevel(); }

void MainWindow::TimerTicked() { pipeline_->Tick(); }

void MainWindow::ShowCompileStatus(const PipelineState& pipeline) {
    const CompileStatus status = CompileStatusOf(pipeline, pipeline_->NowMs());
    controls_.compile_progress->SetWholeText(status.text);
    controls_.compile_progress_bar->setVisible(status.running);
    controls_.stop_compile_button->setVisible(StopOffered(pipeline));
    if (status.running) controls_.compile_progress_bar->setValue(status.bar);
}

void MainWindow::StopClicked() { pipeline_->Stop(); }

// The smallest screen rectangle around the three buttons, the two status boxes and the progress
// text. The progress bar, the Stop button and the profile box are not counted.
QRect MainWindow::PipelineButtonsArea() const {
    const MainWindowControls& c = controls_;
    QRect area;
    for (const QWidget* widget : {static_cast<const QWidget*>(c.generate_button),
                                  static_cast<const QWidget*>(c.generated_map_box),
                                  static_cast<const QWidget*>(c.compile_button),
                                  static_cast<const QWidget*>(c.compiled_level_box),
                                  static_cast<const QWidget*>(c.play_button),
                                  static_cast<const QWidget*>(c.compile_progress)}) {
        // Screen coordinates are needed because the widgets have different parents, the client
        // area and the status bar. The first union starts from a null rectangle, which adds
        // nothing to the result.
        area |= QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    return area;
}

void MainWindow::ShowLastPreview() { pipeline_->ShowLastPreview(); }

void MainWindow::ShowLog() { pipeline_->ShowLogWindow(); }

void MainWindow::EnterLevelCode() {
    LevelCodeDialog dialog(this);
    prompts_->RunDialog(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    const EnteredLevelCode entered =
        qlix::EnterLevelCode(dialog.Code().toStdString(), model_.MutableState().settings);
    model_.NotifyChanged();
    ShowMessage(QString::fromStdString(entered.words));
}

LevelsWindow& MainWindow::ShowLevels() {
    if (!levels_window_) {
        levels_window_ = new LevelsWindow({environment_.files_dir, prompts_}, this);
        connect(levels_window_, &LevelsWindow::PlayRequested, this,
                [this](const QString& folder) { PlayKeptLevel(folder); });
    }
    levels_window_->show();
    levels_window_->raise();
    levels_window_->activateWindow();
    return *levels_window_;
}

void MainWindow::CopyGeneratedLevelCode() {
    const PipelineState& pipeline = model_.State().pipeline;
    if (pipeline.generated_map.isEmpty() || pipeline.generated_code.isEmpty()) return;
    QGuiApplication::clipboard()->setText(pipeline.generated_code);
    statusBar()->showMessage(QStringLiteral("Copied the level code of ") + pipeline.generated_map,
                             5000);
}

void MainWindow::LevelKept() {
    if (levels_window_) levels_window_->Reload();
}

void MainWindow::PlayKeptLevel(const QString& level_folder) {
    const LevelList list = ListKeptLevels(LevelsDir(environment_.files_dir));
    const auto found =
        std::find_if(list.levels.begin(), list.levels.end(),
                     [&](const KeptLevel& level) { return level.folder == level_folder; });
    if (found == list.levels.end()) {
        ShowMessage(QStringLiteral("That level is no longer among your levels."));
        return;
    }
    pipeline_->PlayKept(*found);
}

bool MainWindow::Unload() {
    const PipelineState& pipeline = model_.State().pipeline;
    // A compiled level waiting for PLAY! is not asked about: it stays in the game, among the
    // player's levels, and the next start offers it again.
    // A compile written down goes on without the window and the next start takes it up.
    if (!pipeline.compile_enabled &&
        !prompts_->AskYesNo(
            this, pipeline_->CompileRecorded() ? kExitCompileGoesOn : kExitLosesCompilingMap)) {
        return false;
    }
    // Its own closing stores its two folder boxes.
    if (settings_dialog_) settings_dialog_->CloseForExit();
    controls_.tick_timer->stop();
    closing_ = true;
    QStringList failures;
    for (const std::optional<QString>& failure : {SaveConfig(), WriteDoFile()}) {
        if (failure) failures << *failure + u'.';
    }
    // Closing now would lose what could not be saved: the player may free some room and
    // close again.
    if (!failures.isEmpty() &&
        !prompts_->AskChoice(this, failures.join(u'\n') + kExitLosesUnsavedSettings,
                             QStringLiteral("Exit anyway"), QStringLiteral("Keep the window open"),
                             false)) {
        closing_ = false;
        controls_.tick_timer->start();
        return false;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A second close event, once Unload has succeeded, passes straight through, so the questions
    // and the saving do not happen twice.
    if (unloaded_) {
        event->accept();
        return;
    }
    if (!Unload()) {
        event->ignore();
        return;
    }
    unloaded_ = true;
    event->accept();
}

}  // namespace qlix
