// SPDX-License-Identifier: GPL-3.0-or-later
// Windows opened from the main window go beside it, on the screen, off its buttons.
#include "frontend/core/window_placement.h"

#include <gtest/gtest.h>

namespace qlix {
namespace {

const QRect kScreen(0, 0, 1920, 1080);
// The buttons column lies in the right part of the main window.
QRect ButtonsOf(const QRect& main) {
    return QRect(main.left() + main.width() * 7 / 10, main.top() + main.height() * 6 / 10,
                 main.width() / 5, main.height() * 4 / 10 - 10);
}

struct PlacementCase {
    const char* name;
    QRect main;
    QSize size;
    QRect screen;
    std::vector<QRect> others;
    QPoint expected;
    friend std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
        return out << c.name;
    }
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, BesideTheMainWindowOnTheScreen) {
    const PlacementCase& c = GetParam();
    const QPoint corner = PlaceBeside(c.main, ButtonsOf(c.main), c.size, c.screen, c.others);
    EXPECT_EQ(corner, c.expected);
    const QRect placed(corner, c.size);
    if (c.size.width() <= c.screen.width() && c.size.height() <= c.screen.height()) {
        EXPECT_TRUE(c.screen.contains(placed)) << placed.x() << "," << placed.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    testing::Values(
        // Centred main window: room on its right.
        PlacementCase{"RightOfACentredWindow",
                      QRect(647, 270, 626, 540),
                      QSize(600, 500),
                      kScreen,
                      {},
                      QPoint(1273, 270)},
        // No room anywhere clear of the main window: moved into the screen on the right,
        // over the main window's settings but clear of its buttons.
        PlacementCase{"OverTheSettingsButNotTheButtons",
                      QRect(647, 270, 626, 540),
                      QSize(700, 600),
                      kScreen,
                      {},
                      QPoint(1220, 270)},
        // Room on the right but the window would run off the bottom: moved up.
        PlacementCase{"MovedUpIntoTheScreen",
                      QRect(100, 700, 626, 540),
                      QSize(700, 600),
                      kScreen,
                      {},
                      QPoint(726, 480)},
        // Main window at the right edge: the window goes left of it.
        PlacementCase{"LeftWhenTheRightIsFull",
                      QRect(1294, 100, 626, 540),
                      QSize(700, 600),
                      kScreen,
                      {},
                      QPoint(594, 100)},
        // The picture already right of it: the log goes left.
        PlacementCase{"LeftOfItWhenTheRightIsTaken",
                      QRect(647, 270, 626, 540),
                      QSize(600, 500),
                      kScreen,
                      {QRect(1273, 270, 600, 560)},
                      QPoint(47, 270)},
        // A small screen where every place covers some of the buttons: the least.
        PlacementCase{"SmallScreenCoversTheLeastOfTheButtons",
                      QRect(0, 0, 626, 540),
                      QSize(500, 400),
                      QRect(0, 0, 800, 600),
                      {},
                      QPoint(0, 0)},
        // Larger than the screen: its corner stays on the screen, as little over the
        // buttons as can be.
        PlacementCase{"LargerThanTheScreen",
                      QRect(0, 0, 626, 540),
                      QSize(900, 700),
                      QRect(0, 0, 800, 600),
                      {},
                      QPoint(0, 0)}),
    [](const testing::TestParamInfo<PlacementCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(Placement, NeverOverTheButtonsWhenAnyPlaceKeepsThemFree) {
    const QRect screen(0, 0, 1024, 768);
    for (int x = 0; x + 626 <= 1024; x += 37) {
        for (int y = 0; y + 540 <= 768; y += 29) {
            const QRect main(x, y, 626, 540);
            const QPoint corner = PlaceBeside(main, ButtonsOf(main), QSize(420, 380), screen);
            const QRect placed(corner, QSize(420, 380));
            EXPECT_TRUE(screen.contains(placed));
            EXPECT_FALSE(placed.intersects(ButtonsOf(main))) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace qlix
