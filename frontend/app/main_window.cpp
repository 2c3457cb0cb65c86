#include "frontend/app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "frontend/app/about_box.h"
#include "frontend/app/main_window_pipeline.h"
#include "frontend/app/prompts.h"
#include "frontend/app/settings_dialog.h"
#include "frontend/app/twips.h"
#include "frontend/core/config_file.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

constexpr std::array<const char*, kMonsterBoxCount> kMonsterLabels = {
    "Total Monster Limit:", "Alien Grunts:", "Alien Slaves:", "Barnacles:",    "Barneys:",
    "Bullchickens:",        "Headcrabs:",    "Houndeyes:",    "Human Grunts:", "Human Assassins:",
    "Ichthyosaurs:",        "Leechs:",       "Sentrys:",      "Zombies:"};

constexpr std::array<const char*, kWeaponCount> kWeaponLabels = {
    ".357 Magnum",     "9mm AR Machinegun", "9mm Handgun",  "Crossbow",
    "Egon Gun",        "Gauss Gun",         "Hand Grenade", "Hornet Gun",
    "Rocket Launcher", "Satchel Charge",    "Shotgun",      "Snark",
    "Tripmine"};

// The initial texts; LoadDoFile puts the saved settings over them.
constexpr std::array<const char*, kMonsterBoxCount> kMonsterInitialTexts = {
    "100", "5", "30", "20", "2", "10", "20", "30", "40", "10", "0", "0", "5", "30"};

// The client area: the three columns with a margin of 120 twips around them.
constexpr int kClientWidthTwips = 9375;
constexpr int kClientHeightTwips = 7575;

QString IndexedName(const char* name, int index) {
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

QLineEdit* NumberBox(QWidget* parent, const QString& name, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// A read-only status box on the button face's colour, its text centred.
QLineEdit* StatusBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

// One stroke of an arrow: a small rectangle in the text colour.
QFrame* LineStroke(QWidget* parent, int number) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line") + QString::number(number));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::WindowText);
    return line;
}

}  // namespace

Form1::Form1(Form1Environment environment, QWidget* parent)
    : QMainWindow(parent), environment_(std::move(environment)) {
    if (environment_.prompts) {
        prompts_ = environment_.prompts;
    } else {
        own_prompts_ = std::make_unique<QtPrompts>();
        prompts_ = own_prompts_.get();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kMainWindowCaption);
    // Fixed single border: a close box, no minimise and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    BuildMenus();
    BuildControls();
    pipeline_ =
        std::make_unique<Form1Pipeline>(*this, environment_.pipeline_files, environment_.launcher);
}

Form1::~Form1() = default;

void Form1::BuildMenus() {
    QMenu* file_menu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* settings = file_menu->addAction(QStringLiteral("&Settings"));
    settings->setObjectName(QStringLiteral("mnuSettings"));
    connect(settings, &QAction::triggered, this, [this] { OpenSettingsDialog(); });
    QAction* exit = file_menu->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, [this] { close(); });

    QMenu* presets_menu = menuBar()->addMenu(QStringLiteral("&Presets"));
    const std::array<std::pair<const char*, PresetKind>, 3> presets = {{
        {"Default", PresetKind::Default},
        {"Realistic", PresetKind::Realistic},
        {"Nothing", PresetKind::Nothing},
    }};
    for (const auto& [name, kind] : presets) {
        QAction* action = presets_menu->addAction(QStringLiteral("&") + QString::fromLatin1(name));
        action->setObjectName(QStringLiteral("mnu") + QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, kind = kind] { ApplyPreset(kind); });
    }

    QMenu* view_menu = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* picture = view_menu->addAction(QStringLiteral("Level &Picture"));
    picture->setObjectName(QStringLiteral("mnuLevelPicture"));
    connect(picture, &QAction::triggered, this, [this] { ShowLastPreview(); });
    QAction* log = view_menu->addAction(QStringLiteral("Pipeline &Log"));
    log->setObjectName(QStringLiteral("mnuLog"));
    connect(log, &QAction::triggered, this, [this] { ShowLog(); });

    QMenu* help_menu = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* help = help_menu->addAction(QStringLiteral("&What do I do?"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(help, &QAction::triggered, this, [this] { OpenHelp(); });
    QAction* about = help_menu->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, [this] { ShowAbout(); });
}

void Form1::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    const TwipsLayout twips(*client);
    Form1Controls& c = controls_;

    // Left column: the powerups.
    c.Frame2 = new QGroupBox(QStringLiteral("Powerups"), client);
    c.Frame2->setObjectName(QStringLiteral("Frame2"));
    twips.Place(c.Frame2, 120, 120, 2895, 7335);
    c.Label2 = new QLabel(QStringLiteral("Powerup Frequency:"), c.Frame2);
    c.Label2->setObjectName(QStringLiteral("Label2"));
    c.Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    twips.Place(c.Label2, 60, 360, 1860, 315);
    c.Text2 = NumberBox(c.Frame2, QStringLiteral("Text2"), QStringLiteral("100"));
    twips.Place(c.Text2, 1980, 360, 795, 315);
    for (int i = 0; i < kWeaponCount; ++i) {
        auto* check = new QCheckBox(QString::fromLatin1(kWeaponLabels[static_cast<std::size_t>(i)]),
                                    c.Frame2);
        check->setObjectName(IndexedName("Check1", i));
        twips.Place(check, 240, 960 + 480 * i, 2535, 315);
        c.Check1[static_cast<std::size_t>(i)] = check;
    }

    // Middle column: the monster limit and the 13 monster kinds.
    c.Frame1 = new QGroupBox(QStringLiteral("Monsters"), client);
    c.Frame1->setObjectName(QStringLiteral("Frame1"));
    twips.Place(c.Frame1, 3240, 120, 2895, 7335);
    for (int i = 0; i < kMonsterBoxCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int top = 360 + 480 * i;
        auto* label = new QLabel(QString::fromLatin1(kMonsterLabels[index]), c.Frame1);
        label->setObjectName(IndexedName("Label1", i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        twips.Place(label, 120, top, 1620, 315);
        auto* box = NumberBox(c.Frame1, IndexedName("Text1", i),
                              QString::fromLatin1(kMonsterInitialTexts[index]));
        twips.Place(box, 1800, top, 975, 315);
        c.Label1[index] = label;
        c.Text1[index] = box;
    }
    // Ichthyosaurs and leeches: the generator reads them but places neither.
    c.Text1[10]->setEnabled(false);
    c.Text1[11]->setEnabled(false);

    // Right column: seed, name, preview, and the three steps.
    c.Frame3 = new QGroupBox(QStringLiteral("Generation Seed"), client);
    c.Frame3->setObjectName(QStringLiteral("Frame3"));
    twips.Place(c.Frame3, 6360, 120, 2895, 1575);
    c.Option1 = new QRadioButton(QStringLiteral("Random"), c.Frame3);
    c.Option1->setObjectName(QStringLiteral("Option1"));
    twips.Place(c.Option1, 240, 300, 2415, 315);
    c.Option2 = new QRadioButton(QStringLiteral("Specify:"), c.Frame3);
    c.Option2->setObjectName(QStringLiteral("Option2"));
    twips.Place(c.Option2, 240, 660, 2415, 315);
    c.Text3 = NumberBox(c.Frame3, QStringLiteral("Text3"), QStringLiteral("123456789"));
    twips.Place(c.Text3, 240, 1080, 2415, 315);
    c.Option1->setChecked(true);

    c.Frame4 = new QGroupBox(QStringLiteral("Map Name"), client);
    c.Frame4->setObjectName(QStringLiteral("Frame4"));
    twips.Place(c.Frame4, 6360, 1800, 2895, 1575);
    c.Option3 = new QRadioButton(QStringLiteral("Name after seed"), c.Frame4);
    c.Option3->setObjectName(QStringLiteral("Option3"));
    twips.Place(c.Option3, 240, 300, 2415, 315);
    c.Option4 = new QRadioButton(QStringLiteral("Specify: (no extension)"), c.Frame4);
    c.Option4->setObjectName(QStringLiteral("Option4"));
    twips.Place(c.Option4, 240, 660, 2415, 315);
    c.Text4 = NumberBox(c.Frame4, QStringLiteral("Text4"), QStringLiteral("quellix"));
    twips.Place(c.Text4, 240, 1080, 2415, 315);
    c.Option4->setChecked(true);

    c.Frame5 = new QGroupBox(QStringLiteral("Map Preview"), client);
    c.Frame5->setObjectName(QStringLiteral("Frame5"));
    twips.Place(c.Frame5, 6360, 3480, 2895, 1095);
    c.Check2 = new QCheckBox(QStringLiteral("On command prompt"), c.Frame5);
    c.Check2->setObjectName(QStringLiteral("Check2"));
    twips.Place(c.Check2, 240, 300, 2415, 315);
    c.Check3 = new QCheckBox(QStringLiteral("In Notepad"), c.Frame5);
    c.Check3->setObjectName(QStringLiteral("Check3"));
    twips.Place(c.Check3, 240, 660, 2415, 315);
    c.Check3->setChecked(true);

    c.Command1 = new QPushButton(QStringLiteral("GENERATE"), client);
    c.Command1->setObjectName(QStringLiteral("Command1"));
    twips.Place(c.Command1, 6840, 4800, 1815, 375);
    c.Text5 = StatusBox(client, QStringLiteral("Text5"));
    twips.Place(c.Text5, 6840, 5520, 1815, 315);
    c.Command2 = new QPushButton(QStringLiteral("COMPILE"), client);
    c.Command2->setObjectName(QStringLiteral("Command2"));
    twips.Place(c.Command2, 6840, 5880, 1815, 375);
    c.Text6 = StatusBox(client, QStringLiteral("Text6"));
    twips.Place(c.Text6, 6840, 6600, 1815, 315);
    c.Text6->setProperty("Tag", QString());
    c.Command3 = new QPushButton(QStringLiteral(" PLAY!"), client);
    c.Command3->setObjectName(QStringLiteral("Command3"));
    twips.Place(c.Command3, 6840, 6960, 1815, 375);
    connect(c.Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
    connect(c.Command2, &QPushButton::clicked, this, [this] { Command2Click(); });
    connect(c.Command3, &QPushButton::clicked, this, [this] { Command3Click(); });

    // Two small downward arrows, each a shaft and four strokes of its head, from a button's
    // lower edge to its status box.
    const int centre = c.Command1->x() + c.Command1->width() / 2;
    const std::array<std::pair<QWidget*, QWidget*>, 2> arrows = {{
        {c.Command1, c.Text5},
        {c.Command2, c.Text6},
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
        c.Line[static_cast<std::size_t>(i)] =
            client->findChild<QFrame*>(QStringLiteral("Line") + QString::number(i + 1));
    }

    c.Timer1 = new QTimer(this);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    c.Timer1->setInterval(kTimer1IntervalMs);
    connect(c.Timer1, &QTimer::timeout, this, [this] { Timer1Tick(); });

    // At the right, under the buttons, wide enough for the longest line it shows.
    c.CompileProgress = new QLabel(this);
    c.CompileProgress->setObjectName(QStringLiteral("CompileProgress"));
    c.CompileProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.CompileProgress->setMinimumWidth(c.CompileProgress->fontMetrics().horizontalAdvance(
        QStringLiteral("Compiling: hlrad_x64 (4 of 4), 10:00 since COMPILE")));
    // Its last character kept off the window's edge.
    const int edge = c.CompileProgress->fontMetrics().averageCharWidth();
    c.CompileProgress->setContentsMargins(0, 0, edge, 0);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addPermanentWidget(c.CompileProgress);

    // Fixed size, centred on the screen.
    client->setFixedSize(twips.Px(kClientWidthTwips), twips.Px(kClientHeightTwips));
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed = frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

SearchPlaces Form1::Places() const {
    const QString& programs =
        environment_.programs_dir.isEmpty() ? environment_.program_dir : environment_.programs_dir;
    return SearchPlaces{programs, environment_.home_dir, environment_.style,
                        environment_.posix_tool_dirs};
}

void Form1::Load() {
    variables_.quoteChar = QStringLiteral("\"");
    const ConfigFolders folders = ReadConfigFile(environment_.program_dir);
    variables_.gameDIR = folders.game_dir;
    variables_.zhltDIR = folders.tools_dir;
    MakeSure();  // at load only the messages and the dialog matter
    LoadDoFile();
    controls_.Timer1->start();
}

bool Form1::MakeSure() { return qlix::MakeSure(variables_, Places(), *this); }

void Form1::ShowMessage(const QString& text) { prompts_->ShowMessage(this, text); }

DoFileWindowTexts Form1::WindowTexts() const {
    const Form1Controls& c = controls_;
    DoFileWindowTexts texts;
    for (std::size_t i = 0; i < texts.monster_boxes.size(); ++i) {
        texts.monster_boxes[i] = ToFileString(c.Text1[i]->text());
    }
    texts.frequency_box = ToFileString(c.Text2->text());
    for (std::size_t i = 0; i < texts.weapons.size(); ++i)
        texts.weapons[i] = c.Check1[i]->isChecked();
    texts.seed_specified = c.Option2->isChecked();
    texts.name_specified = c.Option4->isChecked();
    texts.console_preview = c.Check2->isChecked();
    texts.notepad_preview = c.Check3->isChecked();
    texts.seed_text = ToFileString(c.Text3->text());
    texts.map_name = ToFileString(c.Text4->text());
    return texts;
}

void Form1::ShowWindowTexts(const DoFileWindowTexts& texts) {
    const Form1Controls& c = controls_;
    for (std::size_t i = 0; i < texts.monster_boxes.size(); ++i) {
        c.Text1[i]->setText(FromFileString(texts.monster_boxes[i]));
    }
    c.Text2->setText(FromFileString(texts.frequency_box));
    for (std::size_t i = 0; i < texts.weapons.size(); ++i)
        c.Check1[i]->setChecked(texts.weapons[i]);
    (texts.seed_specified ? c.Option2 : c.Option1)->setChecked(true);
    (texts.name_specified ? c.Option4 : c.Option3)->setChecked(true);
    c.Check2->setChecked(texts.console_preview);
    c.Check3->setChecked(texts.notepad_preview);
    c.Text3->setText(FromFileString(texts.seed_text));
    c.Text4->setText(FromFileString(texts.map_name));
}

bool Form1::SaveDoFile() {
    DoFileWindowTexts texts = WindowTexts();
    NormaliseNumberBoxes(texts);
    ShowWindowTexts(texts);
    const std::string text =
        DoFileText(texts, ToFileNameBytes(variables_.gameDIR).toStdString(), environment_.style);
    const QString path = ProgramFile(environment_.program_dir, kDoFileFileName);
    if (WriteWholeFile(path, QByteArray::fromStdString(text))) return true;
    // Not in the original design: without this the settings would be lost silently.
    ShowMessage(QStringLiteral("Could not write ") + QDir::toNativeSeparators(path) +
                QStringLiteral("."));
    return false;
}

void Form1::LoadDoFile() {
    const QString path = ProgramFile(environment_.program_dir, kDoFileFileName);
    EnsureFileExists(path);
    const QByteArray bytes = ReadWholeFile(path).value_or(QByteArray());
    const LoadedDoFile loaded = ParseDoFileText(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    ShowWindowTexts(loaded.texts);
    if (loaded.read_error) ShowMessage(QString::fromLatin1(kDoFileReadError));
}

void Form1::ApplyPreset(PresetKind kind) {
    DoFileWindowTexts texts = WindowTexts();
    qlix::ApplyPreset(kind, texts);
    ShowWindowTexts(texts);
}

void Form1::OpenSettingsDialog() {
    Form2 dialog(variables_, environment_.style, environment_.program_dir, *prompts_, this);
    settings_dialog_ = &dialog;
    prompts_->RunDialog(dialog);
    settings_dialog_ = nullptr;
}

void Form1::ShowAbout() {
    Form3 dialog(this);
    prompts_->RunDialog(dialog);
}

void Form1::OpenHelp() {
    // Opened with its associated program, as the user's desktop has it.
    const QString& shipped =
        environment_.shipped_dir.isEmpty() ? environment_.program_dir : environment_.shipped_dir;
    const QString path = ProgramFile(shipped, kHelpFileName);
    if (!prompts_->OpenDocument(path)) {
        ShowMessage(QStringLiteral("Could not open ") + QDir::toNativeSeparators(path) +
                    QStringLiteral("."));
    }
}

QString Form1::Text6Tag() const { return controls_.Text6->property("Tag").toString(); }

void Form1::SetText6Tag(const QString& tag) { controls_.Text6->setProperty("Tag", tag); }

// Each click's first step is MakeSure, inside the pipeline.
void Form1::Command1Click() { pipeline_->Generate(); }

void Form1::Command2Click() { pipeline_->Compile(); }

// The last thing it does may be closing the window.
void Form1::Command3Click() { pipeline_->Play(); }

void Form1::Timer1Tick() { pipeline_->Tick(); }

void Form1::SetCompileProgress(const QString& text) { controls_.CompileProgress->setText(text); }

QRect Form1::PipelineButtonsArea() const {
    const Form1Controls& c = controls_;
    QRect area;
    for (const QWidget* widget :
         {static_cast<const QWidget*>(c.Command1), static_cast<const QWidget*>(c.Text5),
          static_cast<const QWidget*>(c.Command2), static_cast<const QWidget*>(c.Text6),
          static_cast<const QWidget*>(c.Command3),
          static_cast<const QWidget*>(c.CompileProgress)}) {
        area |= QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    return area;
}

void Form1::ShowLastPreview() { pipeline_->ShowLastPreview(); }

void Form1::ShowLog() { pipeline_->ShowLogWindow(); }

bool Form1::Unload() {
    if (!controls_.Text6->text().isEmpty() && !prompts_->AskYesNo(this, kExitLosesCompiledMap)) {
        return false;
    }
    if (!controls_.Command2->isEnabled() && !prompts_->AskYesNo(this, kExitLosesCompilingMap)) {
        return false;
    }
    // Its own closing stores its two folder boxes.
    if (settings_dialog_) settings_dialog_->done(QDialog::Rejected);
    controls_.Timer1->stop();
    if (!WriteConfigFile(environment_.program_dir, {variables_.gameDIR, variables_.zhltDIR})) {
        ShowMessage(
            QStringLiteral("Could not write ") +
            QDir::toNativeSeparators(ProgramFile(environment_.program_dir, kConfigFileName)) +
            QStringLiteral("."));
    }
    SaveDoFile();
    return true;
}

void Form1::closeEvent(QCloseEvent* event) {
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
