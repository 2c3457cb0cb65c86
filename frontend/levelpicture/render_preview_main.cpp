// SPDX-License-Identifier: GPL-3.0-or-later
// qlix_render_preview <map_prev.txt> <out.png> [cell-pixels]: draws a preview file as a PNG.
// Exit status 0 when the PNG was written (what a damaged preview lacks is listed on standard
// error), 1 when it was not: a preview file that cannot be read, or a PNG that cannot be
// written, leaves no picture behind. --help or --version as the only argument answers with
// status 0.

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTextStream>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "frontend/levelpicture/level_picture.h"
#include "platform/version.h"
#include "platform/whole_file.h"

namespace {

constexpr char kUsage[] = "usage: qlix_render_preview <map_prev.txt> <out.png> [cell-pixels]\n";

constexpr char kHelp[] =
    "Draws a generator preview (map_prev.txt) as a PNG picture, one square per cell.\n"
    "  cell-pixels  the side of a cell's square, 1 to 64 (8 unless given)\n"
    "Exit status: 0 picture written (what a damaged preview lacks is listed on the error\n"
    "stream), 1 no picture written.\n";

}  // namespace

int main(int argc, char* argv[]) {
    QTextStream err(stderr);
    // Only as the only argument: a preview file may be called anything.
    if (argc == 2) {
        const std::string_view argument = argv[1];
        QTextStream out(stdout);
        if (argument == "--version" || argument == "-v") {
            out << "qlix_render_preview " << qlix::kVersion << "\n";
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            out << kUsage << kHelp;
            return 0;
        }
    }
    if (argc < 3 || argc > 4) {
        err << kUsage;
        return 1;
    }
    // No window is ever shown, so no display is needed.
    std::vector<char*> qt_args = {argv[0], const_cast<char*>("-platform"),
                                  const_cast<char*>("offscreen")};
    int qt_argc = static_cast<int>(qt_args.size());
    QGuiApplication app(qt_argc, qt_args.data());

    const QString preview_path = QString::fromLocal8Bit(argv[1]);
    const QString png_path = QString::fromLocal8Bit(argv[2]);
    int cell_pixels = qlix::kDefaultCellPixels;
    if (argc == 4) {
        bool ok = false;
        cell_pixels = QString::fromLocal8Bit(argv[3]).toInt(&ok);
        if (!ok || cell_pixels < 1 || cell_pixels > qlix::kMaxCellPixels) {
            err << "cell-pixels must be a number from 1 to " << qlix::kMaxCellPixels << "\n";
            return 1;
        }
    }

    const qlix::PreviewPicture picture = qlix::DrawPreviewFile(preview_path, cell_pixels);
    if (!picture.file_read) {
        err << preview_path << ": the preview file cannot be read; no picture written\n";
        return 1;
    }
    for (const QString& problem : picture.problems) err << preview_path << ": " << problem << "\n";
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.image.save(&buffer, "PNG")) {
        err << png_path << ": the picture cannot be written (it cannot be encoded)\n";
        return 1;
    }
    // Written aside and renamed at the end, so a failed write leaves no half picture and
    // keeps an older one.
#ifdef _WIN32
    const std::filesystem::path native(png_path.toStdWString());
#else
    const std::filesystem::path native(QFile::encodeName(png_path).toStdString());
#endif
    if (const auto reason = qlix::ReplaceWholeFile(
            native, std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
        err << png_path << ": the picture cannot be written (" << QString::fromLocal8Bit(*reason)
            << ")\n";
        return 1;
    }
    return 0;
}
