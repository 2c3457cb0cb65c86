// Quellix, the front end: the main window, loaded before it is first shown.

#include <QApplication>
#include <QDir>

#include "frontend/app/main_window.h"
#include "frontend/core/app_info.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(qlix::kAppTitle));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(qlix::kVersionMajor)
                                            .arg(qlix::kVersionMinor)
                                            .arg(qlix::kVersionRevision));

    qlix::Form1Environment environment;
    environment.program_dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    environment.home_dir = QDir::homePath();
    qlix::Form1 window(environment);
    window.Load();
    window.show();
    return QApplication::exec();
}
