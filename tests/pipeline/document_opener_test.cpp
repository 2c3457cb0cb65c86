// SPDX-License-Identifier: GPL-3.0-or-later
// "In Notepad" on a Linux desktop, with the real script, shell and search path: the document
// opens through xdg-open where there is one, and without it the user is told and no script
// is left behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "frontend/pipeline/disk_files.h"
#include "frontend/pipeline/pipeline.h"
#include "frontend/pipeline/process_launcher.h"
#include "pipeline_fakes.h"

namespace qlix {
namespace {

// The search path of this process set to one folder while the object lives.
class SearchPath {
public:
    explicit SearchPath(const QString& folder) : saved_(qgetenv("PATH")) {
        qputenv("PATH", folder.toLocal8Bit());
    }
    ~SearchPath() { qputenv("PATH", saved_); }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    QByteArray saved_;
};

class DocumentOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        if (HostPlatform() != Platform::Posix) GTEST_SKIP() << "xdg-open opens documents on Linux";
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir("bin"));
    }
    QString Bin() const { return folder_.filePath("bin"); }
    QString TempSh() const { return folder_.filePath("temp.sh"); }

    testing_support::FakeHost host;
    DiskFiles files;
    QtProcessLauncher launcher{QString(), QString()};
    QTemporaryDir folder_;
    FrontEndState state;
};

TEST_F(DocumentOpenerTest, WithoutXdgOpenTheUserIsToldAndNoScriptIsLeft) {
    // A script left by an earlier window goes too.
    ASSERT_FALSE(files.WriteWhole(TempSh(), "#!/bin/sh\nxdg-open 'help.txt'\n").has_value());
    const SearchPath path(Bin());
    PipelineEnv env{host, files, launcher, folder_.path(), Platform::Posix};
    OpenDocument(state, env, QStringLiteral("help.txt"));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0],
              "Could not open " + folder_.filePath("help.txt") +
                  ": no program opens text files here (xdg-open, which opens them on a Linux "
                  "desktop, was not found). Install xdg-utils, or open the file with a text "
                  "editor.");
    EXPECT_FALSE(QFile::exists(TempSh()));
    EXPECT_EQ(state.pipeline.temp_script_ticks, 0);
}

TEST_F(DocumentOpenerTest, WithXdgOpenTheDocumentIsOpened) {
    const QString opened = folder_.filePath("opened.txt");
    const QString opener = Bin() + QStringLiteral("/xdg-open");
    ASSERT_FALSE(
        files.WriteWhole(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.toLocal8Bit() + "'\n")
            .has_value());
    QFile(opener).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner);
    const SearchPath path(Bin() + QStringLiteral(":/bin:/usr/bin"));
    PipelineEnv env{host, files, launcher, folder_.path(), Platform::Posix};
    OpenDocument(state, env, QStringLiteral("help.txt"));
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(opened) && waited.elapsed() < 10000) QThread::msleep(20);
    QThread::msleep(50);
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("help.txt"));
    EXPECT_EQ(state.pipeline.temp_script_ticks, kTempScriptTicks);
}

}  // namespace
}  // namespace qlix
