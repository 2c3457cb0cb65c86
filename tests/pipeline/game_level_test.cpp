// SPDX-License-Identifier: GPL-3.0-or-later
// The level in the game's maps folder on real disks that fail: a maps folder on a nearly full
// tmpfs, where the script's copy is cut short, and a read-only one, where it cannot be made.
// The script's own steps are played here by writing what it would have written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "frontend/pipeline/compile_runner.h"
#include "frontend/pipeline/disk_files.h"
#include "frontend/pipeline/pipeline.h"
#include "level_bytes.h"
#include "pipeline_fakes.h"
#include "process_test_support.h"
#include "tests/support/full_disk.h"

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace qlix {
namespace {

using testing_support::LevelBytes;
using testing_support::ReadWhole;
using testing_support::WriteBytes;

// A whole level whose last lump runs to its end, `bytes` long: cut anywhere, it is not whole.
QByteArray LevelOfSize(qsizetype bytes) {
    QByteArray level = LevelBytes();
    const qsizetype last = kBspLumpCount - 1;
    const qsizetype offset = kBspHeaderBytes + testing_support::kLevelLumpBytes * last;
    const qint64 length = bytes - offset;
    for (int i = 0; i < 4; ++i)
        level[8 + last * 8 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    level.resize(bytes, 'L');
    return level;
}

// A program folder, the four tools and a game whose maps folder is `maps` (a mount point).
class GameLevelOnDisk : public testing::Test {
protected:
    void Prepare(const std::filesystem::path& maps) {
        ASSERT_TRUE(root.isValid());
        files_dir = root.filePath(QStringLiteral("quellix"));
        const QString tools = root.filePath(QStringLiteral("zhlt"));
        game_dir = root.filePath(QStringLiteral("hl"));
        for (const QString& dir : {files_dir, tools, game_dir + QStringLiteral("/valve")}) {
            ASSERT_TRUE(QDir().mkpath(dir));
        }
        ASSERT_TRUE(QFile::link(QString::fromStdString(maps.string()), MapsDir()));
        for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
            WriteBytes(tools + u'/' + QString::fromLatin1(tool), "");
        }
        WriteBytes(files_dir + QStringLiteral("/quellix.map"), "{\n}\n");
        state.folders = {game_dir, tools};
        state.pipeline.generated_map = QStringLiteral("quellix.map");
        state.pipeline.compiled_level = QStringLiteral("quellix.bsp");
    }
    QString MapsDir() const { return game_dir + QStringLiteral("/valve/maps"); }
    QString GameBsp() const { return MapsDir() + QStringLiteral("/quellix.bsp"); }
    QString Kept() const { return files_dir + QStringLiteral("/previous_level.bsp"); }
    // The script has ended after copying `copied` into the game as cp does: truncating the
    // file there and writing until the disk is full.
    void ScriptEndsHavingCopied(const QByteArray& level) {
        WriteBytes(files_dir + QStringLiteral("/compile/quellix.bsp"), level);
        {
            std::ofstream copy(GameBsp().toStdString(), std::ios::binary | std::ios::trunc);
            copy.write(level.constData(), level.size());
        }
        ASSERT_TRUE(QFile::remove(files_dir + QStringLiteral("/batch.tmp")));
        for (int i = 0; i <= kCompileDelayTicks; ++i) TimerTick(state, env);
    }

    QTemporaryDir root;
    QString files_dir;
    QString game_dir;
    testing_support::FakeHost host;
    DiskFiles files;
    testing_support::FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, QString(), Platform::Posix};
    FrontEndState state;
};

TEST_F(GameLevelOnDisk, ACopyCutByAFullMapsFolderGoesAndTheLevelBeforeComesBackWhole) {
    test::SmallDisk disk(64 * 1024);
    QLIX_SKIP_WITHOUT(disk);
    ASSERT_NO_FATAL_FAILURE(Prepare(disk.Path()));
    env.files_dir = files_dir;
    const QByteArray good = LevelOfSize(12 * 1024);
    WriteBytes(GameBsp(), good);

    ClickCompile(state, env);
    ASSERT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    EXPECT_EQ(ReadWhole(Kept()), good);
    // The new level is twice the disk: its copy is cut where the disk is full.
    ASSERT_NO_FATAL_FAILURE(ScriptEndsHavingCopied(LevelOfSize(128 * 1024)));

    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(
        QStringLiteral("The level copied into the game is not complete: ") + GameBsp()))
        << host.messages[0].toStdString();
    EXPECT_TRUE(
        host.messages[0].endsWith(QStringLiteral("The level that was in the game before, ") +
                                  GameBsp() + QStringLiteral(", is kept.")));
    EXPECT_EQ(ReadWhole(GameBsp()), good);
    EXPECT_FALSE(QFile::exists(Kept()));
    EXPECT_FALSE(QFile::exists(GameBsp() + QStringLiteral(".part")));
    // PLAY! offers the level the game holds whole again.
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
}

TEST_F(GameLevelOnDisk, AReadOnlyMapsFolderIsNamedWithTheReason) {
#ifndef __linux__
    GTEST_SKIP() << "a read-only tmpfs is Linux's";
#else
    QTemporaryDir maps_dir;
    ASSERT_TRUE(maps_dir.isValid());
    // Read-only for root too, where permissions would not stop it.
    if (::mount("tmpfs", maps_dir.path().toLocal8Bit().constData(), "tmpfs", MS_RDONLY,
                "size=64k") != 0) {
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root on Linux)";
    }
    ASSERT_NO_FATAL_FAILURE(Prepare(maps_dir.path().toStdString()));
    env.files_dir = files_dir;
    state.pipeline.compiled_level.clear();
    ClickCompile(state, env);
    WriteBytes(files_dir + QStringLiteral("/compile/quellix.bsp"), LevelBytes());
    ASSERT_TRUE(QFile::remove(files_dir + QStringLiteral("/batch.tmp")));
    for (int i = 0; i <= kCompileDelayTicks; ++i) TimerTick(state, env);
    ::umount2(maps_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0],
              QStringLiteral("The level was compiled, but could not be copied into the game: ") +
                  GameBsp() + QStringLiteral(": Read-only file system."));
#endif
}

}  // namespace
}  // namespace qlix
