// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/config_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ostream>
#include <string_view>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "frontend/core/text_files.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

struct ConfigCase {
    const char* bytes;
    const char* game_dir;
    const char* tools_dir;
    friend std::ostream& operator<<(std::ostream& out, const ConfigCase& c) {
        return out << std::string_view(c.bytes).size() << " bytes";
    }
};

class ParseConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ParseConfigTest, NamesTheFolders) {
    const Folders folders = ParseConfigBytes(QByteArray(GetParam().bytes));
    EXPECT_EQ(folders.game_dir, QString::fromLatin1(GetParam().game_dir));
    EXPECT_EQ(folders.tools_dir, QString::fromLatin1(GetParam().tools_dir));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseConfigTest,
    ::testing::Values(ConfigCase{"", "", ""},
                      // Eight bytes or less are ignored, even when they name both folders.
                      ConfigCase{"C:\\g\r\nC:", "", ""},
                      ConfigCase{"C:\\ga\r\nC:\\t", "C:\\ga", "C:\\t"},
                      ConfigCase{"C:\\games\\half-life\r\nC:\\zhlt", "C:\\games\\half-life",
                                 "C:\\zhlt"},
                      // A first line without a second: the tools folder is empty.
                      ConfigCase{"C:\\games\\half-life\r\n", "C:\\games\\half-life", ""},
                      // An empty first line leaves the game folder empty.
                      ConfigCase{"\r\nC:\\zhlt\\bin", "", "C:\\zhlt\\bin"},
                      // A single line is the game folder.
                      ConfigCase{"C:\\games\\half-life", "C:\\games\\half-life", ""},
                      // The tools folder is the last line.
                      ConfigCase{"/opt/hl\r\n/opt/other\r\n/opt/zhlt", "/opt/hl", "/opt/zhlt"},
                      // Files from other editors: LF line ends, a final line end, both mixed.
                      ConfigCase{"/opt/hl\n/opt/zhlt", "/opt/hl", "/opt/zhlt"},
                      ConfigCase{"/opt/hl\r\n/opt/zhlt\r\n", "/opt/hl", "/opt/zhlt"},
                      ConfigCase{"/opt/hl\n/opt/zhlt\r\n", "/opt/hl", "/opt/zhlt"},
                      ConfigCase{"/opt/half-life\n", "/opt/half-life", ""}),
    test::NameByMember<&ConfigCase::bytes>());

TEST(ConfigFileTest, WritesBothFoldersWithoutATrailingLineEnd) {
    EXPECT_EQ(ConfigBytes({QStringLiteral("C:\\hl"), QStringLiteral("C:\\zhlt")}),
              QByteArray("C:\\hl\r\nC:\\zhlt"));
    EXPECT_EQ(ConfigBytes({}), QByteArray("\r\n"));
}

TEST(ConfigFileTest, FirstStartCreatesAnEmptyFileAndARoundTripKeepsTheFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(ReadConfigFile(dir.path()), Folders{});
    const QFileInfo created(dir.filePath(QStringLiteral("config.txt")));
    EXPECT_TRUE(created.isFile());
    EXPECT_EQ(created.size(), 0);

    const Folders folders{QStringLiteral("/home/player/Half-Life"),
                          QStringLiteral("/usr/local/bin")};
    ASSERT_TRUE(WriteConfigFile(dir.path(), folders));
    EXPECT_EQ(ReadConfigFile(dir.path()), folders);
}

TEST(TextFilesTest, WriteWholeReplacesTheContent) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.txt"));
    ASSERT_TRUE(WriteWholeFile(path, QByteArray("a much longer first content")));
    ASSERT_TRUE(WriteWholeFile(path, QByteArray("short")));
    EXPECT_EQ(ReadWholeFile(path), QByteArray("short"));
    EXPECT_FALSE(ReadWholeFile(dir.filePath(QStringLiteral("missing.txt"))).has_value());
    EXPECT_FALSE(WriteWholeFile(dir.filePath(QStringLiteral("no/such/folder/x.txt")), "x"));
}

}  // namespace
}  // namespace qlix

namespace qlix {
namespace {

// A folder named in Latin-1 on a UTF-8 system, say, and a stray byte of every kind: the close
// writes back the very bytes the start read.
class ConfigBytesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ConfigBytesTest, FolderBytesThatAreNotUtf8SurviveAReadAndAWrite) {
    const QByteArray bytes(GetParam());
    EXPECT_EQ(ConfigBytes(ParseConfigBytes(bytes)), bytes);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile file(dir.filePath(QStringLiteral("config.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ASSERT_TRUE(WriteConfigFile(dir.path(), ReadConfigFile(dir.path())));
    EXPECT_EQ(ReadWholeFile(dir.filePath(QStringLiteral("config.txt"))), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ConfigBytesTest,
    ::testing::Values("/home/p/Spiele/Half-Life \xe9t\xe9\r\n/opt/zhlt",
                      "/opt/caf\xc3\xa9/hl\r\n/opt/\xff\xfe\x80tools",
                      // An overlong slash, a surrogate in UTF-8 form, a cut-off sequence.
                      "/opt/\xc0\xaf/hl\r\n/opt/\xed\xa0\x80/x\xe2\x82",
                      "/opt/\xf0\x9f\x8e\xae hl\r\n/opt/zhlt"));

TEST(ConfigBytesTest, ANameInTheSystemsEncodingReadsAsItsCharacters) {
#ifdef _WIN32
    // Windows keeps the file in its single-byte code page.
    const QByteArray name = QStringLiteral("C:\\caf\u00e9").toLocal8Bit();
    if (QString::fromLocal8Bit(name) != QStringLiteral("C:\\caf\u00e9")) {
        GTEST_SKIP() << "this code page has no e with an acute accent";
    }
    EXPECT_EQ(ParseConfigBytes(name + "\r\nC:\\zhlt").game_dir, QStringLiteral("C:\\caf\u00e9"));
#else
    const Folders folders = ParseConfigBytes("/opt/caf\xc3\xa9\r\n/opt/zhlt");
    EXPECT_EQ(folders.game_dir, QStringLiteral("/opt/caf\u00e9"));
#endif
}

// A letter the code page has no form for (Ł on a Western Windows) would come back as another
// letter, naming another folder, which the next start replaces by the search's: it reads back.
TEST(ConfigBytesTest, ALetterWithoutAFormInTheCodePageReadsBack) {
    const Folders folders{QStringLiteral("C:\\Gry\\\u0141uk\\Half-Life"),
                          QStringLiteral("C:\\Narz\u0119dzia\\zhlt")};
    EXPECT_EQ(ParseConfigBytes(ConfigBytes(folders)), folders);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteConfigFile(dir.path(), folders));
    EXPECT_EQ(ReadConfigFile(dir.path()), folders);
    // Names the code page holds are written in it, as they always were.
    const Folders plain{QStringLiteral("C:\\sierra\\half-life"), QStringLiteral("C:\\zhlt")};
    EXPECT_EQ(ConfigBytes(plain), QByteArray("C:\\sierra\\half-life\r\nC:\\zhlt"));
}

// The start reads config.txt without waiting on a FIFO of that name and without reading a
// file larger than any config.txt, telling the user; a large one is moved aside whole.
TEST(ConfigFileTest, AFifoOrAHugeFileIsNotReadAndSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("config.txt"));
    QByteArray huge(3 * 1024 * 1024, 'x');
    huge.replace(0, 4, "/hl\n");
    ASSERT_TRUE(WriteWholeFile(path, huge));
    const LoadedConfig large = LoadConfigFile(dir.path());
    ASSERT_TRUE(large.problem.has_value());
    EXPECT_EQ(
        *large.problem,
        QStringLiteral("config.txt is larger than Quellix ever writes it (over 1024 KB), so it "
                       "was not read. It has been moved to config.txt.bak, so nothing of it "
                       "is lost."));
    EXPECT_TRUE(large.may_write_over);
    EXPECT_EQ(large.folders, Folders{});
    EXPECT_EQ(ReadWholeFile(path + QStringLiteral(".bak")), huge);
#ifndef _WIN32
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    const LoadedConfig fifo = LoadConfigFile(dir.path());
    ASSERT_TRUE(fifo.problem.has_value());
    EXPECT_EQ(*fifo.problem, QStringLiteral("config.txt could not be read (Not a regular file), so "
                                            "Quellix leaves it as it is."));
    EXPECT_FALSE(fifo.may_write_over);
#endif
}

}  // namespace
}  // namespace qlix
