// SPDX-License-Identifier: GPL-3.0-or-later
// qlix_screenshots <out-folder> <map_prev.txt>: the pictures of the README, made by the front
// end's own windows offscreen. The main window is loaded in a scratch program folder holding
// the shipped dofile.txt, so it writes nothing anywhere else; its questions go unanswered.
//   <out-folder>/main_window.png            the main window as it opens
//   <out-folder>/level_picture_window.png   the level picture window on the preview

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <vector>

#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "frontend/levelpicture/level_picture_window.h"
#include "test_paths.h"

namespace {

class SilentPrompts final : public qlix::WindowPrompts {
public:
    void ShowMessage(QWidget*, const QString&) override {}
    bool AskYesNo(QWidget*, const QString&) override { return true; }
    void RunDialog(QDialog&) override {}
    bool OpenDocument(const QString&) override { return true; }
};

bool SaveGrab(QWidget& window, const QString& path) {
    QApplication::processEvents();
    return window.grab().save(path, "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: qlix_screenshots <out-folder> <map_prev.txt>\n";
        return 1;
    }
    std::vector<char*> qt_args = {argv[0], const_cast<char*>("-platform"),
                                  const_cast<char*>("offscreen")};
    int qt_argc = static_cast<int>(qt_args.size());
    QApplication app(qt_argc, qt_args.data());
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString preview = QString::fromLocal8Bit(argv[2]);

    QTemporaryDir program_folder;
    if (!program_folder.isValid() ||
        !QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), program_folder.filePath("dofile.txt"))) {
        err << "no scratch program folder\n";
        return 1;
    }
    SilentPrompts prompts;
    qlix::MainWindowEnvironment environment;
    environment.files_dir = QDir::toNativeSeparators(program_folder.path());
    environment.home_dir = program_folder.path();
    environment.prompts = &prompts;
    qlix::MainWindow main_window(environment);
    main_window.Load();
    main_window.show();

    bool saved = SaveGrab(main_window, out.filePath("main_window.png"));
    qlix::LevelPictureWindow* picture = qlix::ShowLevelPicture(&main_window, preview);
    saved = SaveGrab(*picture, out.filePath("level_picture_window.png")) && saved;
    if (!saved) err << "a picture could not be written to " << out.path() << "\n";
    return saved ? 0 : 1;
}
