// SPDX-License-Identifier: GPL-3.0-or-later
// A level made from a level code is the level its settings made: the real qlix_gen runs once
// in the sender's folder with the sender's settings and once in the receiver's folder with
// what the code set, and both write the same preview and the same .map (but the wad line,
// which names each one's own game folder).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "frontend/core/level_code.h"
#include "frontend/core/level_library.h"
#include "frontend/core/paths.h"
#include "frontend/core/presets.h"
#include "frontend/core/text_files.h"
#include "frontend/pipeline/pipeline_texts.h"
#include "settings/dofile_reader.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Each case is generated twice by the real generator and the two results are compared. Generate
// writes dofile.txt into a temporary folder, runs the generator there and reads back the settings,
// the preview and the .map. The first run uses the sender's settings. The seed it used is read
// from its preview, packed with those settings into a level code, decoded and applied to fresh
// settings for the second run. Map name and game folder differ between the runs, so FromSecondLine
// and WithoutWadLine cut away the lines that hold them before the comparison.
const Platform kPlatform = HostPlatform();

struct LevelFiles {
    DoFileSettings read;  // what the generator read from dofile.txt
    QByteArray preview;
    QByteArray map;
};

// One GENERATE as the window makes it: dofile.txt, then the generator with the window's
// arguments, in the folder.
LevelFiles Generate(const QString& folder, SettingsTexts settings, const QString& game_dir) {
    // settings is a by-value copy, so normalising the boxes here leaves the caller's texts as
    // typed; the test later encodes those raw texts.
    NormaliseNumberBoxes(settings);
    const QString dofile = JoinPath(kPlatform, folder, QStringLiteral("dofile.txt"));
    EXPECT_FALSE(SaveWholeFile(dofile, QByteArray::fromStdString(DoFileText(
                                           settings, ToFileString(game_dir), kPlatform))));
    QProcess generator;
    generator.setWorkingDirectory(folder);
    generator.start(QStringLiteral(QLIX_GEN_PATH), GeneratorArguments(settings));
    EXPECT_TRUE(generator.waitForFinished(60000));
    // Without a specified name the file name is known only after the run, so it stays empty here
    // and is taken from the preview's first line below.
    const QString map_name = settings.name_specified
                                 ? FromFileString(settings.map_name) + QStringLiteral(".map")
                                 : QString();
    LevelFiles files;
    files.read = ReadDoFileText(ReadWholeFile(dofile).value_or("").toStdString()).settings;
    files.preview =
        ReadWholeFile(JoinPath(kPlatform, folder, QStringLiteral("map_prev.txt"))).value_or("");
    // The preview ends its lines with \r\n, so cutting at \r gives the bare file name of the .map.
    const QByteArray first_line = files.preview.left(files.preview.indexOf('\r'));
    files.map =
        ReadWholeFile(JoinPath(kPlatform, folder,
                               map_name.isEmpty() ? QString::fromUtf8(first_line) : map_name))
            .value_or("");
    return files;
}

// Drops the first line, which holds the map's file name and so differs between sender and
// receiver; the seed on the second line stays in the comparison.
QByteArray FromSecondLine(const QByteArray& preview) { return preview.mid(preview.indexOf('\n')); }

QByteArray WithoutWadLine(const QByteArray& map) {
    QList<QByteArray> lines = map.split('\n');
    lines.removeIf([](const QByteArray& line) { return line.startsWith("\"wad\""); });
    return lines.join('\n');
}

struct SentLevel {
    std::string name;
    std::function<void(SettingsTexts&)> settings;
};

std::vector<SentLevel> SentLevels() {
    // Builds an edit that types the given seed. The text is captured by value because the returned
    // function outlives this call.
    const auto seed = [](std::string text) {
        return [text](SettingsTexts& s) {
            s.seed_specified = true;
            s.seed_text = text;
        };
    };
    return {
        {"RandomSeed", [](SettingsTexts& s) { s.seed_specified = false; }},
        {"TypedSeed", seed("1234")},
        {"LetterSeed", seed("12a")},
        {"MinusSeed", seed("-5")},
        {"WordSeed", seed("hello")},
        {"LargestSeed", seed("4294967295")},
        {"ZeroSeedIsTheClock", seed("0")},
        {"Realistic",
         [seed](SettingsTexts& s) {
             ApplyPreset(PresetKind::Realistic, s);
             // The seed is set after the preset, so nothing the preset writes can replace it.
             seed("77")(s);
         }},
        {"Nothing",
         [seed](SettingsTexts& s) {
             ApplyPreset(PresetKind::Nothing, s);
             seed("78")(s);
         }},
        {"ExtremeBoxes",
         [seed](SettingsTexts& s) {
             // Generate normalises these texts before they reach dofile.txt, so the code has to
             // carry the normalised values. For instance, LevelCodeBoxes expects 3.5 in the third
             // box to come back as 4.
             s.monster_boxes = {"32767",      "-32768", "3.5", " 7", "+2", "007",  "99999",
                                "4294967291", "-0",     "0",   "-1", "12", "many", "1"};
             s.frequency_box = "32767";
             for (std::size_t i = 0; i < s.weapons.size(); ++i) s.weapons[i] = i % 2 == 1;
             seed("31337")(s);
         }},
        {"FewMonstersNoFrequency",
         [seed](SettingsTexts& s) {
             s.monster_boxes = {"3",  "10", "30", "20", "2", "10", "20",
                                "30", "40", "5",  "0",  "0", "5",  "30"};
             s.frequency_box = "-5";
             seed("9")(s);
         }},
    };
}

class LevelFromCode : public ::testing::TestWithParam<SentLevel> {};

TEST_P(LevelFromCode, IsTheLevelItsSettingsMade) {
    QTemporaryDir sender;
    QTemporaryDir receiver;
    ASSERT_TRUE(sender.isValid() && receiver.isValid());

    SettingsTexts sent;
    ApplyPreset(PresetKind::Default, sent);
    sent.map_name = "sent";
    GetParam().settings(sent);
    const LevelFiles made = Generate(QDir::toNativeSeparators(sender.path()), sent,
                                     QStringLiteral("C:\\sierra\\half-life"));
    // The code must carry the seed the generator really used. With RandomSeed no seed is specified
    // in the settings, so the preview is where it can be learned.
    const std::optional<std::uint32_t> seed = PreviewSeed(made.preview);
    ASSERT_TRUE(seed) << made.preview.left(80).toStdString();
    // A .map that could not be read arrives as empty bytes; stopping here keeps two missing files
    // from counting as equal levels.
    ASSERT_FALSE(made.map.isEmpty());

    const std::string code = EncodeLevelCode(LevelCodeContentOf(sent, *seed));
    const auto decoded = DecodeLevelCode(code);
    ASSERT_TRUE(std::holds_alternative<LevelCodeContent>(decoded)) << code;
    // A fresh window elsewhere, its own map name and preview choices.
    SettingsTexts received;
    received.map_name = "received";
    ApplyLevelCode(std::get<LevelCodeContent>(decoded), received);
    const LevelFiles remade = Generate(QDir::toNativeSeparators(receiver.path()), received,
                                       QStringLiteral("D:\\games\\halflife"));

    // Compares the settings parsed back from both dofile.txt files, so a setting lost in the code
    // is named by its key even where it leaves the map unchanged.
    for (const SettingKey& setting : kSettingKeys) {
        EXPECT_EQ(remade.read.*setting.field, made.read.*setting.field) << setting.key;
    }
    EXPECT_EQ(FromSecondLine(remade.preview), FromSecondLine(made.preview)) << code;
    EXPECT_EQ(WithoutWadLine(remade.map), WithoutWadLine(made.map)) << code;
    // Shows that both game folders reached their maps, so that the wad line really is the
    // difference removed above.
    EXPECT_NE(remade.map, made.map) << "the wad lines name different game folders";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFromCode, ::testing::ValuesIn(SentLevels()),
                         test::NameByField());

}  // namespace
}  // namespace qlix
