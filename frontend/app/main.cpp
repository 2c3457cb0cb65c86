// Quellix, the front end: the main window, loaded before it is first shown.

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "frontend/app/second_start.h"
#include "frontend/core/app_info.h"
#include "frontend/core/working_folder.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The name the user's data folder is called after (~/.local/share/Quellix); the title
    // "Half-Life Quellix" is shown by the windows themselves.
    QApplication::setApplicationName(QStringLiteral("Quellix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quellix"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(qlix::kVersionMajor)
                                            .arg(qlix::kVersionMinor)
                                            .arg(qlix::kVersionRevision));

    qlix::MainWindowEnvironment environment;
    const qlix::WorkingFolder folder = qlix::ChooseWorkingFolder(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    environment.program_dir = QDir::toNativeSeparators(folder.files_dir);
    environment.programs_dir = QDir::toNativeSeparators(folder.programs_dir);
    environment.shipped_dir = QDir::toNativeSeparators(folder.shipped_dir);
    environment.home_dir = QDir::homePath();
    // One window per folder: a second one would share, and undo, the first one's files.
    qlix::FolderLock lock(folder.files_dir);
    if (!lock.Take()) {
        qlix::QtPrompts prompts;
        qlix::TellAlreadyRunning(lock, folder.files_dir, prompts);
        return 0;
    }
    qlix::MainWindow window(environment);
    window.Load();
    const qlix::ComeForwardWatch come_forward(folder.files_dir, window);
    window.show();
    return QApplication::exec();
}
