// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window over a program folder of its own, for the pipeline's window tests.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "frontend/core/folders.h"
#include "frontend/pipeline/pipeline_texts.h"
#include "test_paths.h"
#include "tests/pipeline/level_bytes.h"
#include "tests/pipeline/pipeline_fakes.h"
#include "tests/pipeline/process_test_support.h"

namespace qlix::testing_support {

// Answers Yes to every question and closes every dialog; keeps what it was told and asked.
class AnsweringPrompts final : public WindowPrompts {
public:
    void ShowMessage(QWidget*, const QString& text) override { messages << text; }
    bool AskYesNo(QWidget*, const QString& text) override {
        questions << text;
        return true;
    }
    void RunDialog(QDialog& dialog) override { dialog.reject(); }
    bool OpenDocument(const QString&) override { return true; }

    QStringList messages;
    QStringList questions;
};

// The window works in the platform's own way: its path style, batch files and programs.
inline const Platform kPlatform = HostPlatform();
inline const bool kWindows = HostPlatform() == Platform::Windows;
inline QString Native(const QString& path) {
    return kWindows ? QDir::toNativeSeparators(path) : path;
}

// A preview as the generator writes it: name, seed, 64 rows of walls.
inline QByteArray PreviewBytes(const QByteArray& name) {
    QByteArray bytes = name + "\r\nseed: 5\r\n";
    for (int row = 0; row < 64; ++row) bytes += QByteArray(64, '\xdb') + "\r\n";
    return bytes;
}

// A .map text as complete as the window needs it: every block closed, the last entity ended,
// and made from the seed of PreviewBytes.
inline QByteArray CompleteMapBytes() {
    return "{\r\n\"classname\" \"worldspawn\"\r\n\"chaptertitle\" \"Seed: 5\"\r\n}\r\n";
}

// A loaded, shown main window whose program folder holds the shipped settings and also the
// game and the tools, so EnsureFolders passes without asking. Processes go to a fake launcher.
class WindowInItsFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        files_dir = Native(root.filePath(QStringLiteral("program")));
        ASSERT_TRUE(QDir().mkpath(files_dir));
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("home"))));
        WriteBytes(JoinPath(kPlatform, files_dir, GameExecutableName(kPlatform)), "");
        for (const char* tool :
             {kClassicToolSet.csg, kClassicToolSet.bsp, kClassicToolSet.vis, kClassicToolSet.rad}) {
            WriteBytes(JoinPath(kPlatform, files_dir, ToolFileName(tool, kPlatform)), "");
        }
        ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), File("dofile.txt")));

        MainWindowEnvironment environment;
        environment.files_dir = files_dir;
        environment.home_dir = root.filePath(QStringLiteral("home"));
        environment.platform = kPlatform;
        environment.posix_tool_dirs = {};
        environment.prompts = &prompts;
        environment.launcher = &launcher;
        window = std::make_unique<MainWindow>(environment);
        window->Load();
        window->show();
    }

    QString File(const char* name) const {
        return Native(files_dir + u'/' + QString::fromLatin1(name));
    }
    // Where the compile leaves the light file and the level: the tools folder (here the program
    // folder) on Windows, the compile folder beside the programs elsewhere.
    QString CompileFile(const char* name) const {
        return kWindows ? File(name) : File("compile/") + QString::fromLatin1(name);
    }
    const MainWindowControls& Controls() const { return window->Controls(); }
    // PLAY! offers the level, whole in the game's maps folder (here below the program folder).
    void OfferCompiledLevel(const char* base) {
        QDir().mkpath(File("valve/maps"));
        WriteBytes(File("valve/maps/") + QString::fromLatin1(base) + QStringLiteral(".bsp"),
                   testing_support::LevelBytes());
        const QString name = QString::fromLatin1(base) + QStringLiteral(".bsp");
        Arrange([&](FrontEndState& state) { state.pipeline.compiled_level = name; });
    }
    // Puts the window's model in the state a test starts from; the window shows it.
    void Arrange(const std::function<void(FrontEndState&)>& change) {
        change(window->Model().MutableState());
        window->Model().NotifyChanged();
    }

    QTemporaryDir root;
    QString files_dir;
    AnsweringPrompts prompts;
    FakeLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

}  // namespace qlix::testing_support
