// SPDX-License-Identifier: GPL-3.0-or-later
// The kept levels: each compile's level in a folder of its own, never replaced, listed even
// when another folder is damaged, sorted, found by a typed text, renamed and deleted.

#include "frontend/core/level_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include "frontend/core/paths.h"
#include "frontend/core/presets.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

const Platform kPlatform = HostPlatform();

// The second line carries the seed 1234, the same as Compiled's default. The padding gives the
// copy some content to compare.
const QByteArray kPreview = "quellix.map\r\nseed: 1234\r\n" + QByteArray(64, 'x') + "\r\n";

// Uses UTC so that the folder names and the made line in the record do not depend on the time zone
// of the machine.
QDateTime At(int hour, int minute = 0) {
    return QDateTime(QDate(2027, 1, 1), QTime(hour, minute), QTimeZone::utc());
}

// Each test gets a new fixture and with it a new temporary folder, which is removed when root_ is
// destroyed, so no level carries over from one test to the next.
class LevelLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        files_dir_ = QDir::toNativeSeparators(root_.path());
        levels_dir_ = LevelsDir(files_dir_);
        // The content is 3000 equal bytes: the size shows up in the record, and such bytes pack
        // down to almost nothing, which the first test uses.
        Put(In(QStringLiteral("quellix.bsp")), QByteArray(3000, 'b'));
        Put(In(QStringLiteral("map_prev.txt")), kPreview);
    }

    QString In(const QString& name) const { return JoinPath(kPlatform, files_dir_, name); }
    // Creates missing parent folders first. A failed ASSERT leaves only this function, so the
    // calling test is marked as failed but runs on.
    static void Put(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_FALSE(SaveWholeFile(path, bytes));
    }

    // Describes a compile without keeping it, so tests can still spoil a field. All descriptions
    // point at the same two source files; name, time and seed tell them apart.
    LevelToKeep Compiled(const QString& name, const QDateTime& made,
                         std::uint32_t seed = 1234) const {
        LevelToKeep keep;
        keep.bsp_path = In(QStringLiteral("quellix.bsp"));
        keep.preview_path = In(QStringLiteral("map_prev.txt"));
        keep.name = name;
        ApplyPreset(PresetKind::Default, keep.settings);
        keep.seed = seed;
        keep.profile = CompileProfile::Final;
        keep.made = made;
        return keep;
    }
    KeptLevel Keep(const LevelToKeep& keep) const {
        auto kept = KeepLevel(levels_dir_, keep);
        // KeepLevel returns either the kept level or a text with the reason. The reason is
        // reported as a failure and an empty level is returned, so the test goes on without
        // std::get throwing.
        if (const auto* why = std::get_if<QString>(&kept)) ADD_FAILURE() << why->toStdString();
        return std::get_if<KeptLevel>(&kept) ? std::get<KeptLevel>(kept) : KeptLevel{};
    }
    // Lists from disk on each call, in the order ListKeptLevels gives, which is newest first.
    QStringList Names() const {
        QStringList names;
        for (const KeptLevel& level : ListKeptLevels(levels_dir_).levels) names << level.name;
        return names;
    }

    QTemporaryDir root_;
    QString files_dir_;
    QString levels_dir_;
};

TEST_F(LevelLibraryTest, KeepsTheLevelWithARecordAPersonCanRead) {
    const KeptLevel kept = Keep(Compiled(QStringLiteral("quellix"), At(19, 29)));

    EXPECT_EQ(kept.folder, JoinPath(kPlatform, levels_dir_, QStringLiteral("20270101-192900")));
    EXPECT_EQ(KeptBspBytes(kept), QByteArray(3000, 'b'));
    // The 3000 bytes take less than 100 on disk, so the kept .bsp is compressed and has to be read
    // through KeptBspBytes.
    EXPECT_LT(QFileInfo(KeptBspPath(kept)).size(), 100);
    // The record's size is only a guess to unpack it.
    KeptLevel wrong_size = kept;
    // Starting from a guess of 1 byte, unpacking must still deliver the full 3000.
    wrong_size.size = 1;
    EXPECT_EQ(KeptBspBytes(wrong_size), QByteArray(3000, 'b'));
    EXPECT_EQ(ReadWholeFile(KeptPreviewPath(kept)), kPreview);
    SettingsTexts settings;
    ApplyPreset(PresetKind::Default, settings);
    const QString code =
        QString::fromStdString(EncodeLevelCode(LevelCodeContentOf(settings, std::uint32_t{1234})));
    // Pins the record byte for byte, with its key order and \r\n line ends, since levels kept
    // earlier have to stay readable.
    EXPECT_EQ(ReadWholeFile(JoinPath(kPlatform, kept.folder, kLevelRecordName)),
              "Quellix level\r\nname=quellix\r\nseed=1234\r\ncode=" + code.toUtf8() +
                  "\r\nprofile=Final\r\nmade=2027-01-01T19:29:00Z\r\nsize=3000\r\n");
    // No .map: the code makes it again.
    EXPECT_EQ(QDir(kept.folder).entryList(QDir::Files),
              QStringList({kKeptBspName, kLevelRecordName, kKeptPreviewName}));

    const LevelList list = ListKeptLevels(levels_dir_);
    ASSERT_EQ(list.levels.size(), 1u);
    // The level read back from disk must equal the one KeepLevel returned, so a field that is not
    // stored or is parsed differently shows here.
    EXPECT_EQ(list.levels[0], kept);
    EXPECT_TRUE(list.skipped.isEmpty());
}

TEST_F(LevelLibraryTest, NeverReplacesALevel) {
    const KeptLevel first = Keep(Compiled(QStringLiteral("quellix"), At(20)));
    // Same name and same second as the first, so both ask for the folder 20270101-200000; the
    // second gets -2 added instead of overwriting it.
    const KeptLevel second = Keep(Compiled(QStringLiteral("quellix"), At(20), 99));
    EXPECT_NE(first.folder, second.folder);
    EXPECT_EQ(second.id, QStringLiteral("20270101-200000-2"));
    EXPECT_EQ(ListKeptLevels(levels_dir_).levels.size(), 2u);
}

TEST_F(LevelLibraryTest, AFailedKeepLeavesNothingBehind) {
    LevelToKeep keep = Compiled(QStringLiteral("quellix"), At(20));
    // The source .bsp does not exist, so the keep has to fail after its description was accepted
    // as far as the name goes.
    keep.bsp_path = In(QStringLiteral("missing.bsp"));
    EXPECT_TRUE(std::holds_alternative<QString>(KeepLevel(levels_dir_, keep)));
    // Hidden entries are included because an unfinished keep works in a folder whose name begins
    // with a dot, which a plain listing could pass over.
    EXPECT_TRUE(QDir(levels_dir_)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());

    // The name later becomes a file name in the game's maps folder, so one that climbs out of a
    // folder is refused when the level is kept.
    keep = Compiled(QStringLiteral("../elsewhere"), At(20));
    EXPECT_TRUE(std::holds_alternative<QString>(KeepLevel(levels_dir_, keep)));
}

// A keep cut off before its rename leaves a hidden folder, which the list passes over.
TEST_F(LevelLibraryTest, ListsNoHalfKeptLevel) {
    Keep(Compiled(QStringLiteral("whole"), At(20)));
    Put(JoinPath(kPlatform, levels_dir_, QStringLiteral(".keeping-20270101-210000-77/level.bsp")),
        "half");
    const LevelList list = ListKeptLevels(levels_dir_);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("whole")});
    // A half-kept folder is not reported as damaged either, because it may belong to a keep that
    // is still running.
    EXPECT_TRUE(list.skipped.isEmpty());
}

// Each folder that is no kept level is skipped with a word; the others are listed.
TEST_F(LevelLibraryTest, SkipsDamagedAndForeignFoldersWithAWord) {
    Keep(Compiled(QStringLiteral("first"), At(20)));
    Keep(Compiled(QStringLiteral("second"), At(21)));
    const auto folder = [this](const char* id) {
        return JoinPath(kPlatform, levels_dir_, QString::fromLatin1(id));
    };
    ASSERT_TRUE(QDir().mkpath(folder("empty")));
    Put(folder("foreign") + QStringLiteral("/level.txt"), "[level]\r\nname=x\r\n");
    // Takes the record of the newest level, second, as a sound base. Each copy below is then
    // spoiled in one way, so its message can be tied to that one fault.
    const QByteArray good =
        ReadWholeFile(
            JoinPath(kPlatform, ListKeptLevels(levels_dir_).levels[0].folder, kLevelRecordName))
            .value();
    QByteArray bad_code = good;
    bad_code.replace("code=QLX1-", "code=QLX2-");
    Put(folder("badcode") + QStringLiteral("/level.txt"), bad_code);
    // The listing needs this file to exist but does not unpack it, so one byte is enough to make
    // the code the folder's only reported problem.
    Put(folder("badcode") + QStringLiteral("/level.bsp.zlib"), "b");
    QByteArray bad_name = good;
    bad_name.replace("name=second", "name=../../second");
    Put(folder("badname") + QStringLiteral("/level.txt"), bad_name);
    Put(folder("badname") + QStringLiteral("/level.bsp.zlib"), "b");
    Put(folder("nobsp") + QStringLiteral("/level.txt"), good);
    // The first 30 bytes hold the heading (15 with its line end), name=second (13) and the first
    // two letters of the seed line. The heading and name are sound, and the missing date is what
    // gets reported.
    Put(folder("cut") + QStringLiteral("/level.txt"), good.left(30));
    Put(folder("cut") + QStringLiteral("/level.bsp.zlib"), "b");

    const LevelList list = ListKeptLevels(levels_dir_);
    EXPECT_EQ(Names(), QStringList({QStringLiteral("second"), QStringLiteral("first")}));
    // The messages come sorted by folder name, not in the order the folders were made. Joining
    // them into one text shows the whole list when a line differs.
    EXPECT_EQ(
        list.skipped.join(u'\n').toStdString(),
        QStringList({
                        QStringLiteral("badcode: its level code is damaged (The level code was "
                                       "made by a newer Quellix.)"),
                        QStringLiteral("badname: the record names no level the game can take"),
                        QStringLiteral("cut: the record has no date"),
                        QStringLiteral("empty: no level record"),
                        QStringLiteral("foreign: its level.txt is no Quellix level record"),
                        QStringLiteral("nobsp: its level.bsp.zlib is missing"),
                    })
            .join(u'\n')
            .toStdString());
}

TEST_F(LevelLibraryTest, SortsByDateNameOrSeed) {
    Keep(Compiled(QStringLiteral("beta"), At(10), 300));
    Keep(Compiled(QStringLiteral("Alpha"), At(12), 20));
    Keep(Compiled(QStringLiteral("gamma"), At(11), 1000));
    std::vector<KeptLevel> levels = ListKeptLevels(levels_dir_).levels;
    // Captures levels by reference, so each call shows the order left by the latest sort.
    const auto names = [&levels] {
        QStringList list;
        for (const KeptLevel& level : levels) list << level.name;
        return list.join(u' ');
    };
    EXPECT_EQ(names(), QStringLiteral("Alpha gamma beta"));
    SortKeptLevels(levels, LevelOrder::ByName);
    EXPECT_EQ(names(), QStringLiteral("Alpha beta gamma"));
    SortKeptLevels(levels, LevelOrder::BySeed);
    // Seeds sort as numbers: 20, 300, 1000. Sorted as text, 1000 would come first and put gamma in
    // front.
    EXPECT_EQ(names(), QStringLiteral("Alpha beta gamma"));
    SortKeptLevels(levels, LevelOrder::NewestFirst);
    EXPECT_EQ(names(), QStringLiteral("Alpha gamma beta"));
}

TEST_F(LevelLibraryTest, FindsLevelsByATypedText) {
    const KeptLevel level = Keep(Compiled(QStringLiteral("Crates"), At(10), 4711));
    // An empty text matches each level, so a cleared search box shows the full list. The others
    // are a part of the name in another case, of the seed 4711, the profile, the date with blanks
    // around it, and the code's first group in small letters.
    for (const QString& typed :
         {QString(), QStringLiteral("crat"), QStringLiteral("471"), QStringLiteral("final"),
          QStringLiteral(" 2027-01 "), level.code.mid(5, 5).toLower()}) {
        EXPECT_TRUE(LevelMatches(level, typed)) << typed.toStdString();
    }
    EXPECT_FALSE(LevelMatches(level, QStringLiteral("pits")));
}

TEST_F(LevelLibraryTest, RenamesALevelInItsRecord) {
    KeptLevel level = Keep(Compiled(QStringLiteral("quellix"), At(10)));
    // On success the new name is written both to the record and into the level passed in; the next
    // two lines check one each.
    EXPECT_FALSE(RenameKeptLevel(level, QStringLiteral("crate hall")));
    EXPECT_EQ(level.name, QStringLiteral("crate hall"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("crate hall")});

    // A slash would make the name a path, and an empty name gives no file name. Both are refused
    // with a reason, and the record must keep the earlier name.
    EXPECT_TRUE(RenameKeptLevel(level, QStringLiteral("a/b")));
    EXPECT_TRUE(RenameKeptLevel(level, QString()));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("crate hall")});
}

TEST_F(LevelLibraryTest, DeletesOneOrSeveral) {
    const KeptLevel a = Keep(Compiled(QStringLiteral("a"), At(10)));
    const KeptLevel b = Keep(Compiled(QStringLiteral("b"), At(11)));
    const KeptLevel c = Keep(Compiled(QStringLiteral("c"), At(12)));
    // Returns the problems met, so an empty list means both folders are gone. The level between
    // them must survive.
    EXPECT_TRUE(DeleteKeptLevels({a, c}, LevelRemoval::ForGood).isEmpty());
    EXPECT_EQ(Names(), QStringList{QStringLiteral("b")});
    EXPECT_FALSE(QFileInfo::exists(a.folder));
}

#ifndef _WIN32
// On a desktop with a trash the folder goes there, whole.
TEST_F(LevelLibraryTest, DeletesIntoTheDesktopsTrash) {
    const QString home = JoinPath(kPlatform, files_dir_, QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(home));
    // qgetenv gives a null array when the variable is not set, which isNull below tells apart from
    // one set to an empty text, so the old state can be restored exactly.
    const QByteArray old_data_home = qgetenv("XDG_DATA_HOME");
    // The desktop trash lies under XDG_DATA_HOME, so pointing it into the temporary folder keeps
    // test levels out of the user's own trash.
    qputenv("XDG_DATA_HOME", home.toLocal8Bit());
    const KeptLevel level = Keep(Compiled(QStringLiteral("a"), At(10)));
    // Uses EXPECT and not ASSERT, so that a failure here does not skip restoring the variable for
    // the tests that follow.
    EXPECT_TRUE(DeleteKeptLevels({level}, LevelRemoval::ToTrash).isEmpty());
    if (old_data_home.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", old_data_home);
    }
    EXPECT_FALSE(QFileInfo::exists(level.folder));
    // The trash keeps the folder under its id with the record still inside, so it was moved whole
    // and can be put back.
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/Trash/files/") + level.id + u'/' +
                                  kLevelRecordName));
}
#endif

TEST_F(LevelLibraryTest, PutsTheLevelIntoTheGameUnderItsName) {
    const KeptLevel level = Keep(Compiled(QStringLiteral("crates"), At(10)));
    // The platform is a parameter, so both path styles are checked on whichever system runs the
    // test.
    EXPECT_EQ(LevelInGamePath(level, QStringLiteral("C:\\Half-Life"), Platform::Windows),
              QStringLiteral("C:\\Half-Life\\valve\\maps\\crates.bsp"));
    EXPECT_EQ(LevelInGamePath(level, QStringLiteral("/games/hl"), Platform::Posix),
              QStringLiteral("/games/hl/valve/maps/crates.bsp"));

    const QString game = In(QStringLiteral("game"));
    // The game folder does not exist yet, so valve/maps has to be created on the way. The file put
    // there is the unpacked .bsp, not the compressed one.
    EXPECT_FALSE(PutLevelIntoGame(level, game, kPlatform));
    EXPECT_EQ(ReadWholeFile(LevelInGamePath(level, game, kPlatform)), QByteArray(3000, 'b'));
}

// A kept .bsp that is damaged is not put over the level the game has.
TEST_F(LevelLibraryTest, PutsNoDamagedLevelIntoTheGame) {
    const KeptLevel level = Keep(Compiled(QStringLiteral("crates"), At(10)));
    const QString game = In(QStringLiteral("game"));
    Put(LevelInGamePath(level, game, kPlatform), "the game's own");
    QByteArray stream = ReadWholeFile(KeptBspPath(level)).value();
    // Half of the compressed stream still begins correctly, so the damage shows only when
    // unpacking reaches the missing end.
    Put(KeptBspPath(level), stream.left(stream.size() / 2));
    EXPECT_EQ(PutLevelIntoGame(level, game, kPlatform),
              QStringLiteral("The kept level crates is damaged: its .bsp cannot be read."));
    // The game's file is unchanged, which requires unpacking to succeed before anything is written
    // over it.
    EXPECT_EQ(ReadWholeFile(LevelInGamePath(level, game, kPlatform)), "the game's own");
}

TEST(PreviewSeed, IsTheNumberOnThePreviewsSecondLine) {
    // The largest 32-bit seed is accepted, while 4294967296, one more, must give no seed and not
    // wrap around to 0. A plain \n line end is read too, and a preview without a second line has
    // no seed.
    EXPECT_EQ(PreviewSeed("gen1.map\r\nseed: 4294967295\r\n"), 4294967295u);
    EXPECT_EQ(PreviewSeed("gen1.map\nseed: 7\n"), 7u);
    EXPECT_EQ(PreviewSeed("gen1.map\r\nseed: 4294967296\r\n"), std::nullopt);
    EXPECT_EQ(PreviewSeed("gen1.map\r\nseed: x\r\n"), std::nullopt);
    EXPECT_EQ(PreviewSeed("gen1.map"), std::nullopt);
}

}  // namespace
}  // namespace qlix
