// SPDX-License-Identifier: GPL-3.0-or-later
// Quellix, the front end: the main window, loaded before it is first shown. --help or
// --version as the only argument answers on the console instead, without a window.

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "frontend/app/about_box.h"
#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "frontend/app/second_start.h"
#include "frontend/console/console_answer.h"
#include "frontend/core/app_info.h"
#include "frontend/core/working_folder.h"

namespace {

// A Windows program with a window has no console of its own: its output reaches a pipe or a
// file it was given, else the console of the command prompt that started it.
void WriteToConsole(const std::string& text) {
#ifdef _WIN32
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::FILE* console = nullptr;
        freopen_s(&console, "CONOUT$", "w", stdout);
    }
#endif
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::string answer = qlix::ConsoleAnswer(argc, argv); !answer.empty()) {
        WriteToConsole(answer);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setWindowIcon(qlix::ProgramIcon());
    // The name the user's data folder is called after (~/.local/share/Quellix); the title
    // "Half-Life Quellix" is shown by the windows themselves.
    QApplication::setApplicationName(QStringLiteral("Quellix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quellix"));
    QApplication::setApplicationVersion(QString::fromLatin1(qlix::kVersion));

    qlix::MainWindowEnvironment environment;
    const qlix::WorkingFolder folder = qlix::ChooseWorkingFolder(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    environment.files_dir = QDir::toNativeSeparators(folder.files_dir);
    environment.install_dir = QDir::toNativeSeparators(folder.install_dir);
    environment.shipped_dir = QDir::toNativeSeparators(folder.shipped_dir);
    environment.home_dir = QDir::homePath();
    environment.processor_count = qlix::SystemProcessorCount;
    // One window per folder: a second one would share, and undo, the first one's files.
    qlix::FolderLock lock(folder.files_dir);
    {
        qlix::QtPrompts prompts;
        if (!qlix::TakeFolder(lock, folder.files_dir, prompts)) return 0;
    }
    qlix::MainWindow window(environment);
    window.Load();
    const qlix::ComeForwardWatch come_forward(folder.files_dir, window);
    window.show();
    return QApplication::exec();
}
