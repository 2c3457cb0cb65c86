// qlix_render_preview run as a program on small preview files.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "frontend/levelpicture/level_picture.h"
#include "preview_fixtures.h"

namespace qlix {
namespace {

struct RunResult {
    int exit_code;
    QString errors;
};

RunResult RunRenderPreview(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QLIX_RENDER_PREVIEW_PATH), arguments);
    if (!process.waitForFinished(60000)) return {-1, "did not finish"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

class RenderPreview : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir folder_;
};

TEST_F(RenderPreview, WritesThePictureAsPng) {
    QList<QByteArray> lines = test::WalledPictureLines();
    lines[10][20] = 'e';
    QList<QByteArray> file = {"quellix.map", "seed: 5"};
    const QString preview = Write("map_prev.txt", test::JoinLines(file << lines));
    const QString png = folder_.filePath("out.png");

    const RunResult result = RunRenderPreview({preview, png, "3"});

    EXPECT_EQ(result.exit_code, 0) << result.errors.toStdString();
    EXPECT_FALSE(result.errors.contains(preview)) << result.errors.toStdString();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(192, 192));
    EXPECT_EQ(test::CellColour(image, 11, 20), PreviewCellColour(PreviewCell::LevelEnd));
    EXPECT_EQ(test::CellColour(image, 1, 0), PreviewCellColour(PreviewCell::Wall));
}

TEST_F(RenderPreview, ADamagedPreviewIsDrawnAndItsProblemsListed) {
    const QString preview = Write("map_prev.txt", "quellix.map\nseed: 5\n");
    const QString png = folder_.filePath("out.png");

    const RunResult result = RunRenderPreview({preview, png});

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.errors.contains("The picture lines are missing."))
        << result.errors.toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(512, 512));
}

TEST_F(RenderPreview, FailsWhenNothingCanBeWritten) {
    const QString preview = Write("map_prev.txt", test::SoundPreview());
    EXPECT_EQ(RunRenderPreview({preview}).exit_code, 1);
    EXPECT_EQ(RunRenderPreview({preview, folder_.filePath("out.png"), "0"}).exit_code, 1);
    EXPECT_EQ(RunRenderPreview({preview, folder_.filePath("no/such/out.png")}).exit_code, 1);
}

}  // namespace
}  // namespace qlix
