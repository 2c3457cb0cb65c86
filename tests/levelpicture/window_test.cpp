// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

#include "frontend/levelpicture/level_picture_window.h"
#include "preview_fixtures.h"
#include "tests/support/full_disk.h"

namespace qlix {
namespace {

// The destructor closes the file on return, so the bytes are written out before a window reads
// them. A file that is already there is truncated. The assertion leaves only this helper: on a
// failed open the test is marked failed but still runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Picture windows are children of main_window_. As the last member it is destroyed first, so the
// windows are gone before folder_ removes the files they watch.
class LevelPictureWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        preview_path_ = folder_.filePath("map_prev.txt");
        WriteFile(preview_path_, test::SoundPreview());
    }

    QTemporaryDir folder_;
    QString preview_path_;
    QWidget main_window_;
};

TEST_F(LevelPictureWindowTest, ShowsThePictureWithNameAndSeedInTheTitle) {
    LevelPictureWindow* window = ShowLevelPicture(&main_window_, preview_path_);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Level Picture - quellix.map, seed 1234");

    auto* label = window->findChild<QLabel*>("pictureLabel");
    ASSERT_NE(label, nullptr);
    // QImage counts images of different formats as unequal even when their pixels match, so the
    // label's pixmap is converted to RGB32 before the comparison.
    EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              DrawPreview(test::SoundPreview()).image);
    // isVisibleTo asks whether the box itself is hidden inside the window, whatever the state of
    // the window on screen.
    EXPECT_FALSE(window->findChild<QPlainTextEdit*>("problemsBox")->isVisibleTo(window));

    auto* legend = window->findChild<QWidget*>("legend");
    ASSERT_NE(legend, nullptr);
    for (const LegendEntry& entry : PreviewLegend()) {
        bool found = false;
        for (const QLabel* text : legend->findChildren<QLabel*>())
            found |= text->text() == entry.label;
        EXPECT_TRUE(found) << entry.label.toStdString();
    }
    EXPECT_NE(window->findChild<QAction*>("savePngAction"), nullptr);
}

TEST_F(LevelPictureWindowTest, OneWindowPerPreviewRefreshedOnEveryShow) {
    LevelPictureWindow* first = ShowLevelPicture(&main_window_, preview_path_);
    // Closing must hide the window without deleting it: the next show for the same path has to
    // return this same pointer.
    first->close();

    // Name and seed alone are enough for a title, while the absent picture lines fill the problems
    // box. One short file thus shows that both were read afresh.
    QList<QByteArray> lines = {"next.map", "seed: 99"};
    WriteFile(preview_path_, test::JoinLines(lines));
    LevelPictureWindow* second = ShowLevelPicture(&main_window_, preview_path_);

    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowTitle(), "Level Picture - next.map, seed 99");
    auto* problems = second->findChild<QPlainTextEdit*>("problemsBox");
    EXPECT_TRUE(problems->isVisibleTo(second));
    EXPECT_TRUE(problems->toPlainText().contains("The picture lines are missing."));

    const QString other = folder_.filePath("other_prev.txt");
    WriteFile(other, test::SoundPreview());
    EXPECT_NE(ShowLevelPicture(&main_window_, other), first);
    EXPECT_EQ(main_window_.findChildren<LevelPictureWindow*>().size(), 2);
}

// Lets the window's file watch report, for at most a few seconds, until the title is `title`.
bool TitleBecomes(const QWidget* window, const QString& title) {
    // File change notices arrive through the event loop, so the title cannot change unless events
    // are processed here. The loop ends as soon as the title matches, and the comparison after it
    // decides the result.
    QDeadlineTimer deadline(5000);
    while (window->windowTitle() != title && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return window->windowTitle() == title;
}

TEST_F(LevelPictureWindowTest, FollowsThePreviewFileAsItIsWrittenDeletedAndWrittenAgain) {
    QList<QByteArray> lines = {"quellix.map", "seed: 1234"};
    WriteFile(preview_path_, test::JoinLines(lines));
    LevelPictureWindow* window = ShowLevelPicture(&main_window_, preview_path_);
    ASSERT_FALSE(window->Picture().problems.isEmpty());

    // The short file and the full one give the same title, quellix.map with seed 1234, so the wait
    // has to look at the problems list and not at the title.
    WriteFile(preview_path_, test::SoundPreview());
    QDeadlineTimer deadline(5000);
    while (!window->Picture().problems.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(window->Picture().problems.isEmpty());

    ASSERT_TRUE(QFile::remove(preview_path_));
    // A change to another file in the same folder must not make the window drop its picture while
    // the preview is gone. The title of the last good read has to stay.
    WriteFile(folder_.filePath("dofile.txt"), "monsterlimit 100\r\n");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(window->windowTitle(), "Level Picture - quellix.map, seed 1234");

    QList<QByteArray> next = {"gen77.map", "seed: 77"};
    // The << appends the picture lines to `next` itself and passes it on, so the file holds name,
    // seed and picture. Seeing it proves that the watch outlives the deletion.
    WriteFile(preview_path_, test::JoinLines(next << test::WalledPictureLines()));
    EXPECT_TRUE(TitleBecomes(window, "Level Picture - gen77.map, seed 77"));
    EXPECT_TRUE(window->Picture().problems.isEmpty());
}

TEST_F(LevelPictureWindowTest, SavesAPngAndWritesNothingElse) {
    LevelPictureWindow* window = ShowLevelPicture(&main_window_, preview_path_);
    const QString png = folder_.filePath("level.png");
    ASSERT_TRUE(window->SavePicture(png));
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), window->Picture().image);
    EXPECT_FALSE(window->SavePicture(folder_.filePath("no/such/folder/level.png")));

    const QStringList files = QDir(folder_.path()).entryList(QDir::Files);
    // entryList sorts by name, so the expected list is in that order. A stray file left by the
    // good or the failed save would show up here.
    EXPECT_EQ(files, QStringList({"level.png", "map_prev.txt"}));
}

// On a disk filled to its last byte the save fails and the older picture stays as it was.
TEST_F(LevelPictureWindowTest, ASaveOnAFullDiskKeepsTheOlderPicture) {
    const test::SmallDisk disk;
    QLIX_SKIP_WITHOUT(disk);
    LevelPictureWindow* window = ShowLevelPicture(&main_window_, preview_path_);
    const QString png = QString::fromStdString((disk.Path() / "level.png").string());
    // The older picture has to be written before the disk is filled, since afterwards there is no
    // room for it.
    WriteFile(png, "an older picture");
    disk.Fill();
    EXPECT_FALSE(window->SavePicture(png));
    QFile kept(png);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an older picture");
}

// A path without a file still yields a window, with placeholders for name and seed in its title,
// so the caller gets no null pointer to handle.
TEST_F(LevelPictureWindowTest, AMissingPreviewShowsAnEmptyPictureAndSaysSo) {
    LevelPictureWindow* window = ShowLevelPicture(&main_window_, folder_.filePath("gone.txt"));
    EXPECT_EQ(window->windowTitle(), "Level Picture - (no map name), seed ?");
    EXPECT_TRUE(window->findChild<QPlainTextEdit*>("problemsBox")
                    ->toPlainText()
                    .contains("cannot be read"));
}

}  // namespace
}  // namespace qlix
