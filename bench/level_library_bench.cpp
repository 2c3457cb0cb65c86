// SPDX-License-Identifier: GPL-3.0-or-later
// The kept levels. The Levels window's table over 1,000 kept levels (stand-in .bsp files):
// read from levels/ and shown, goal at most 100 ms. And what one kept level of the shipped
// settings compiled at Normal takes on disk with the real tools, goal at most 1.2 MB: skipped
// without them (QLIX_COMPILE_TOOLS names their folder, QLIX_TEST_WAD a wad holding every
// texture a level names).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_processes.h"
#include "frontend/app/level_pictures.h"
#include "frontend/app/levels_window.h"
#include "frontend/core/level_library.h"
#include "frontend/core/presets.h"
#include "frontend/core/tool_sets.h"
#include "frontend/pipeline/pipeline_texts.h"

namespace {

using qlix::Run;

constexpr int kKeptLevels = 1000;

// True only when the file took every byte. It closes on return, so the next step can read it by
// its path.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Two heading lines, then 64 rows of 64 equal bytes and a line end, 66 bytes a row and 4,224 in
// all. The seed is the only part that differs between levels.
QByteArray StandInPreview(int seed) {
    QByteArray bytes = "quellix.map\r\nseed: " + QByteArray::number(seed) + "\r\n";
    for (int row = 0; row < 64; ++row) bytes += QByteArray(64, '\xDB') + "\r\n";
    return bytes;
}

// levels/ as a thousand compiles leave it, written straight (KeepLevel's flushing would make
// the setting up take minutes), with each level's picture already drawn.
bool MakeThousandLevels(const QString& levels_dir) {
    qlix::SettingsTexts settings;
    qlix::ApplyPreset(qlix::PresetKind::Default, settings);
    // qCompress puts a four-byte length before the zlib data, and mid(4) drops it. The result is
    // made once and written for each level.
    const QByteArray bsp = qCompress(QByteArray(300 * 1024, 'b')).mid(4);
    for (int i = 0; i < kKeptLevels; ++i) {
        qlix::KeptLevel level;
        // Padded to four digits, so 0 to 999 become level-0000 to level-0999, each with its own
        // folder.
        level.id = QStringLiteral("level-%1").arg(i, 4, 10, QLatin1Char('0'));
        level.folder = levels_dir + u'/' + level.id;
        // Names repeat on purpose of the remainder: levels 0, 37 and 74 are all quellix0, so the
        // id alone tells them apart.
        level.name = QStringLiteral("quellix%1").arg(i % 37);
        // Falls by 7919 a level, from 1767295775 to 1759384694 at level 999: all different, and
        // all within 32 bits, so the cast below loses nothing.
        level.seed = QString::number(1767295775 - i * 7919);
        level.code = QString::fromStdString(qlix::EncodeLevelCode(qlix::LevelCodeContentOf(
            settings, static_cast<std::uint32_t>(level.seed.toULongLong()))));
        // Each level is a minute older than the one before; the last lies 59,940 seconds back.
        level.made = QDateTime::currentDateTimeUtc().addSecs(-60 * i);
        level.size = bsp.size();
        // The order matters: QFile makes no folders, so the folder comes first, and the picture is
        // asked for last, when the preview and the record are on disk. The first failure ends the
        // chain.
        if (!QDir().mkpath(level.folder) || !Write(qlix::KeptBspPath(level), bsp) ||
            !Write(qlix::KeptPreviewPath(level), StandInPreview(i)) ||
            !Write(level.folder + u'/' + qlix::kLevelRecordName, qlix::LevelRecordBytes(level)) ||
            qlix::KeptLevelPicture(level).isNull()) {
            return false;
        }
    }
    return true;
}

// The levels are made once, outside the timing. An iteration reads the folder again, hands the
// result to the table and asks for the first rows, which is the work behind opening the window.
void BM_ListThousandKeptLevels(benchmark::State& state) {
    QTemporaryDir root;
    const QString levels_dir = qlix::LevelsDir(root.path());
    if (!MakeThousandLevels(levels_dir)) {
        state.SkipWithError("could not make the kept levels");
        return;
    }
    qlix::KeptLevelsTable table;
    for (auto _ : state) {
        qlix::LevelList list = qlix::ListKeptLevels(levels_dir);
        // A short listing would be quicker and give a flattering time, so it fails the benchmark
        // instead.
        if (list.levels.size() != kKeptLevels) {
            state.SkipWithError("not every level was listed");
            return;
        }
        // Moving is fine because the list is built anew in each iteration and not used after this.
        table.SetLevels(std::move(list.levels));
        // The rows a window shows first, pictures and all.
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < qlix::KeptLevelsTable::ColumnCount; ++column) {
                // Text and picture are asked for separately, as a view would; DoNotOptimize keeps
                // the unused results from being dropped.
                benchmark::DoNotOptimize(table.data(table.index(row, column), Qt::DisplayRole));
                benchmark::DoNotOptimize(table.data(table.index(row, column), Qt::DecorationRole));
            }
        }
    }
}
// Iterations go on until they add up to at least a second, which steadies the mean.
BENCHMARK(BM_ListThousandKeptLevels)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Bytes of the files, and bytes of the disk blocks they take.
std::pair<qint64, qint64> FolderBytes(const QString& folder) {
    qint64 bytes = 0;
    qint64 blocks = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        // A file whose status can't be read is left out of both sums.
        if (stat(QFile::encodeName(path).constData(), &status) != 0) continue;
        bytes += status.st_size;
        // Linux counts st_blocks in units of 512 bytes whatever the file system's own block size:
        // a one-byte file in a 4096-byte block has 8 of them and adds 4096 here but 1 to bytes.
        blocks += static_cast<qint64>(status.st_blocks) * 512;
    }
    return {bytes, blocks};
}

// The shipped settings and seed 1234, generated, compiled at Normal by compile.sh as the front
// end writes it, and kept with its picture.
void BM_KeptLevelOnDisk(benchmark::State& state) {
    const QString tools_dir = qEnvironmentVariable("QLIX_COMPILE_TOOLS");
    const QString wad = qEnvironmentVariable("QLIX_TEST_WAD");
    if (tools_dir.isEmpty() || wad.isEmpty()) {
        state.SkipWithError("no compile tools: set QLIX_COMPILE_TOOLS and QLIX_TEST_WAD");
        return;
    }
    // Holds the game folder, the program's folder and the kept level, and removes them all when
    // the function returns.
    QTemporaryDir root;
    qlix::CompileFolders folders;
    folders.game_dir = root.path() + QStringLiteral("/game");
    folders.tools_dir = tools_dir;
    folders.files_dir = root.path() + QStringLiteral("/quellix");
    const QString work_dir = qlix::CompileWorkDir(folders.files_dir);
    const QString maps = folders.game_dir + QStringLiteral("/valve/maps");
    const std::optional<qlix::ToolSet> set = qlix::FindToolSet(
        qlix::Platform::Posix,
        [&](const QString& file) { return QFile::exists(tools_dir + u'/' + file); });
    if (!set || !QDir().mkpath(maps) || !QDir().mkpath(work_dir) ||
        !QFile::copy(wad, folders.game_dir + QStringLiteral("/valve/halflife.wad"))) {
        state.SkipWithError("could not set up the game and the tools");
        return;
    }
    // Has to be set before CompileShText below, which writes the script from these folders.
    folders.tools = *set;
    qlix::SettingsTexts settings;
    qlix::ApplyPreset(qlix::PresetKind::Default, settings);
    settings.seed_specified = true;
    settings.seed_text = "1234";
    settings.map_name = "quellix";
    const std::string dofile =
        qlix::DoFileText(settings, folders.game_dir.toStdString(), qlix::Platform::Posix);
    const QString script = folders.files_dir + QStringLiteral("/compile.sh");
    // Each step builds on the ones before: the settings file before the generator, which runs in
    // the same folder, then the script and the light file before the shell. The first failure
    // skips the rest. The script is handed to /bin/sh as an argument, so it needs no execute
    // permission.
    if (!Write(folders.files_dir + QStringLiteral("/dofile.txt"),
               QByteArray::fromStdString(dofile)) ||
        !Run(QStringLiteral(QLIX_GEN_PROGRAM_PATH), qlix::GeneratorArguments(settings),
             folders.files_dir) ||
        !Write(script, qlix::CompileShText(QStringLiteral("quellix"), folders, work_dir,
                                           qlix::CompileProfile::Normal)
                           .toLocal8Bit()) ||
        !Write(work_dir + QStringLiteral("/quellix.rad"), qlix::LightFileText().toLatin1()) ||
        !Run(QStringLiteral("/bin/sh"), {script}, folders.files_dir)) {
        state.SkipWithError("the generation or the compile failed");
        return;
    }
    // Declared outside the loop because the counters and the printed line use them after it.
    qint64 bytes = 0;
    qint64 blocks = 0;
    for (auto _ : state) {
        // The timed part starts here: keeping the level, drawing its picture and counting its
        // files. Generation and compile are already over.
        qlix::LevelToKeep keep;
        keep.bsp_path = maps + QStringLiteral("/quellix.bsp");
        keep.preview_path = folders.files_dir + QStringLiteral("/map_prev.txt");
        keep.name = QStringLiteral("quellix");
        keep.settings = settings;
        keep.seed = std::uint32_t{1234};
        keep.made = QDateTime::currentDateTimeUtc();
        auto kept = qlix::KeepLevel(qlix::LevelsDir(folders.files_dir), keep);
        // KeepLevel answers with a variant, and std::get is reached only once it is known to hold
        // a KeptLevel. The picture comes before the counting, so whatever it leaves in the level's
        // folder is counted too.
        if (!std::holds_alternative<qlix::KeptLevel>(kept) ||
            qlix::KeptLevelPicture(std::get<qlix::KeptLevel>(kept)).isNull()) {
            state.SkipWithError("the level could not be kept");
            return;
        }
        std::tie(bytes, blocks) = FolderBytes(std::get<qlix::KeptLevel>(kept).folder);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // Already turned into bytes by FolderBytes, despite the variable's name.
    state.counters["disk_bytes"] = static_cast<double>(blocks);
    // A megabyte is 1e6 bytes here, so 1,200,000 bytes print as 1.200.
    std::printf(
        "kept level of the shipped settings at Normal: %.3f MB in its files, %.3f MB "
        "of disk blocks (goal: at most 1.2 MB)\n",
        static_cast<double>(bytes) / 1e6, static_cast<double>(blocks) / 1e6);
}
// One iteration is fixed because the result is a size. Left to choose, the library could call the
// function again with a higher count, and each call repeats the whole compile.
BENCHMARK(BM_KeptLevelOnDisk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // No window is shown; the pictures need the drawing only.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform while this object is constructed, so the variable has to be set before
    // it; a value the caller gave is kept. It is a QApplication because the benchmarks use the
    // window's table and pictures.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
