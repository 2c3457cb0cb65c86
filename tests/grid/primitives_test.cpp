// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/grid/primitives.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "generator/grid/random.h"

namespace qlix {
namespace {

// A room of three cells (row 4) above a door, and a room of four cells below it.
Grid RoomWithDoor() {
    return GridFromPicture(R"(
        #####
        #...#
        ##^##
        #..##
        #..##
        #####)",
                           WALL);
}

TEST(FloodFill, StartOutsideOrBlockedChangesNothing) {
    Grid layout = RoomWithDoor();
    const Grid before = layout;
    EXPECT_EQ(FloodFill(layout, layout, -1, 0, WALL, WALL), 0);
    EXPECT_EQ(FloodFill(layout, layout, 0, 64, WALL, WALL), 0);
    EXPECT_EQ(FloodFill(layout, layout, 0, 0, WALL, WALL), 0);  // a wall cell
    Grid reach;
    reach.at(1, 1) = '.';
    EXPECT_EQ(FloodFill(layout, reach, 1, 1, '.', WALL), 0);  // already filled
    EXPECT_EQ(layout, before);
}

TEST(FloodFill, WallingUpPassesThroughExits) {
    Grid layout = RoomWithDoor();
    EXPECT_EQ(FloodFill(layout, layout, 1, 1, WALL, WALL), 1);
    EXPECT_EQ(CountCode(layout, WALL), 4096);  // door and the room beyond it too
}

TEST(FloodFill, MarksConnectedCellsInAnotherLayer) {
    const Grid layout = RoomWithDoor();
    Grid reach;
    EXPECT_EQ(FloodFill(layout, reach, 1, 1, '.', WALL), 1);
    EXPECT_EQ(CountCode(reach, '.'), 4 + 1 + 3);
    EXPECT_EQ(reach.at(3, 2), '.');
    EXPECT_EQ(reach.at(0, 0), 0);
}

TEST(FloodFill, WholeGridAreaNeedsNoRecursion) {
    Grid layout;  // 4096 open cells: the deepest possible flood
    EXPECT_EQ(FloodFill(layout, layout, 63, 63, WALL, WALL), 1);
    EXPECT_EQ(CountCode(layout, WALL), 4096);
}

TEST(FloodToTarget, StartOnTargetCountsOneAndChangesNothing) {
    const Grid layout = RoomWithDoor();
    Grid reach;
    reach.at(1, 1) = '.';
    const Grid before = reach;
    EXPECT_EQ(FloodToTarget(layout, reach, 1, 1, '!', WALL, '.'), 1);
    EXPECT_EQ(reach, before);
}

TEST(FloodToTarget, CountsEveryFilledNeighbourOfATarget) {
    // Target cell in the middle of a plus of open cells: touched from four sides.
    const Grid layout = GridFromPicture(R"(
        #####
        #...#
        #...#
        #...#
        #####)",
                                        WALL);
    Grid reach;
    reach.at(2, 2) = '.';
    EXPECT_EQ(FloodToTarget(layout, reach, 1, 1, '!', WALL, '.'), 4);
    EXPECT_EQ(CountCode(reach, '!'), 8);
    Grid untouched;
    EXPECT_EQ(FloodToTarget(layout, untouched, 1, 1, '!', WALL, '.'), 0);
    EXPECT_EQ(FloodToTarget(layout, untouched, -1, 1, '!', WALL, '.'), 0);
}

TEST(CountExits, CountsContactsAndCellsDifferently) {
    const Grid layout = RoomWithDoor();
    // One cell of the upper room touches the door.
    EXPECT_EQ(CountExits(layout, 4, 1), 1);
    EXPECT_EQ(CountExitCells(layout, 4, 1), 1);
    const Grid wide = GridFromPicture(R"(
        ######
        #....#
        #.^..#
        #....#
        ######)",
                                      WALL);
    // The door in the middle of a room touches it from all four sides.
    EXPECT_EQ(CountExits(wide, 1, 1), 4);
    EXPECT_EQ(CountExitCells(wide, 1, 1), 1);
}

TEST(CountExits, StartCellCases) {
    const Grid layout = RoomWithDoor();
    EXPECT_EQ(CountExits(layout, 3, 2), 1);  // on the door itself
    EXPECT_EQ(CountExits(layout, 0, 0), 0);  // on a wall
    EXPECT_EQ(CountExitCells(layout, 3, 2), 1);
    Grid crate = RoomWithDoor();
    crate.at(4, 2) = 'K';
    EXPECT_EQ(CountExitCells(crate, 4, 2), 0);  // any other non-open code
    EXPECT_EQ(CountExits(crate, 4, 2), 1);      // counts as area for CountExits
}

TEST(CountExits, AreaIncludesOtherCodesButExitCellsSplitIt) {
    // A pit cell is part of the area for CountExits but stops CountExitCells.
    const Grid layout = GridFromPicture(R"(
        #####
        #.o-#
        #####)",
                                        WALL);
    EXPECT_EQ(CountExits(layout, 1, 1), 1);
    EXPECT_EQ(CountExitCells(layout, 1, 1), 0);
}

// The counts cell by cell, the way the exit counts are defined.
Grid ExitCountsCellByCell(const Grid& layer, Grid exit_count) {
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (layer.at(r, c) == OPEN && exit_count.at(r, c) == 0) {
                exit_count.at(r, c) = AsCode(CountExits(layer, r, c));
            }
        }
    }
    return exit_count;
}

// The distinct exit cells by a plain flood: visited marks set as cells come off the stack.
int ExitCellsByPlainFlood(const Grid& layer, int row, int col) {
    if (!InGrid(row, col)) return 0;
    std::array<bool, kGridSize * kGridSize> visited{};
    std::vector<std::pair<int, int>> stack{{row, col}};
    int exits = 0;
    while (!stack.empty()) {
        const auto [r, c] = stack.back();
        stack.pop_back();
        if (!InGrid(r, c) || visited[static_cast<std::size_t>(r * kGridSize + c)]) continue;
        visited[static_cast<std::size_t>(r * kGridSize + c)] = true;
        if (IsExitCode(layer.at(r, c))) {
            ++exits;
            continue;
        }
        if (layer.at(r, c) != OPEN) continue;
        stack.insert(stack.end(), {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}});
    }
    return exits;
}

// Layers of open floor, walls, doors, corridors and pits in random mixtures, open up to the
// border; the mixtures range from one big area to many small ones.
Grid MixedLayer(std::uint32_t seed) {
    Random random(seed);
    const Code codes[] = {OPEN, OPEN, OPEN, WALL, WALL, DOOR, CORRIDOR_H, JUNCTION, PIT};
    const int spread = 4 + random.Draw(6);
    Grid layer;
    for (Code& cell : layer.cells) cell = codes[random.Draw(spread)];
    return layer;
}

// The floods as first written: every cell is judged when it comes off the stack.
int FloodToTargetByPlainStack(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall,
                              Code target) {
    int contacts = 0;
    std::vector<std::pair<int, int>> stack{{row, col}};
    while (!stack.empty()) {
        const auto [r, c] = stack.back();
        stack.pop_back();
        if (!InGrid(r, c)) continue;
        if (dst.at(r, c) == target) {
            ++contacts;
            continue;
        }
        if (src.at(r, c) == wall || dst.at(r, c) == fill) continue;
        dst.at(r, c) = fill;
        stack.insert(stack.end(), {{r, c + 1}, {r, c - 1}, {r + 1, c}, {r - 1, c}});
    }
    return contacts;
}

int FloodFillByPlainStack(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall) {
    if (!InGrid(row, col) || src.at(row, col) == wall || dst.at(row, col) == fill) return 0;
    // With no target in play the target flood fills the same cells.
    FloodToTargetByPlainStack(src, dst, row, col, fill, wall, AsCode(fill + 1));
    return 1;
}

TEST(Floods, FillTheSameCellsAndCountTheSameContactsAsAPlainStack) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const Grid src = MixedLayer(seed);
        Grid dst = MixedLayer(seed + 1000);
        Random random(seed);
        const int row = random.Draw(kGridSize);
        const int col = random.Draw(kGridSize);

        Grid filled = dst;
        Grid filled_plain = dst;
        EXPECT_EQ(FloodFill(src, filled, row, col, '!', WALL),
                  FloodFillByPlainStack(src, filled_plain, row, col, '!', WALL));
        EXPECT_EQ(filled, filled_plain) << "seed " << seed;

        // One layer as both source and destination, walled up as the first stage does it.
        Grid same = src;
        Grid same_plain = src;
        EXPECT_EQ(FloodFill(same, same, row, col, WALL, WALL),
                  FloodFillByPlainStack(same_plain, same_plain, row, col, WALL, WALL));
        EXPECT_EQ(same, same_plain) << "seed " << seed;

        Grid reach = dst;
        Grid reach_plain = dst;
        EXPECT_EQ(FloodToTarget(src, reach, row, col, '!', WALL, DOOR),
                  FloodToTargetByPlainStack(src, reach_plain, row, col, '!', WALL, DOOR))
            << "seed " << seed;
        EXPECT_EQ(reach, reach_plain) << "seed " << seed;
    }
}

TEST(FillExitCounts, GivesEveryOpenCellItsOwnCountExits) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        const Grid layer = MixedLayer(seed);
        Grid exit_count;
        // Some cells already have a count, as after the walls are opened; they keep it.
        Random random(seed * 7);
        for (Code& cell : exit_count.cells) cell = random.Draw(20) == 0 ? AsCode(3) : Code{0};
        const Grid expected = ExitCountsCellByCell(layer, exit_count);
        FillExitCounts(layer, exit_count);
        EXPECT_EQ(exit_count, expected) << "seed " << seed;
    }
}

TEST(FillExitCounts, AreaWhoseCountWrapsToZeroStaysZero) {
    // Two open rows between three rows of doors, joined at the west end: 256 contacts.
    Grid layer;
    layer.cells.fill(WALL);
    for (int c = 0; c < kGridSize; ++c) {
        layer.at(9, c) = DOOR;
        layer.at(10, c) = OPEN;
        layer.at(11, c) = DOOR;
        layer.at(12, c) = OPEN;
        layer.at(13, c) = DOOR;
    }
    layer.at(11, 0) = OPEN;
    layer.at(9, 0) = OPEN;
    layer.at(8, 0) = DOOR;
    ASSERT_EQ(CountExits(layer, 10, 5), 256);
    Grid exit_count;
    FillExitCounts(layer, exit_count);
    EXPECT_EQ(exit_count, ExitCountsCellByCell(layer, Grid{}));
    EXPECT_EQ(CountCode(exit_count, 0), kGridSize * kGridSize);
}

TEST(CountExitCells, MatchesAPlainFloodFromEveryCell) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const Grid layer = MixedLayer(seed);
        for (int r = 0; r < kGridSize; ++r) {
            for (int c = 0; c < kGridSize; ++c) {
                ASSERT_EQ(CountExitCells(layer, r, c), ExitCellsByPlainFlood(layer, r, c))
                    << "seed " << seed << " at " << r << "," << c;
            }
        }
    }
}

TEST(CountExitCells, AreaHoldsTheOpenCellsReached) {
    Grid layout = RoomWithDoor();
    CellSet area;
    area.Add(20, 20);  // cleared by the count
    EXPECT_EQ(CountExitCells(layout, 4, 1, area), 1);
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            EXPECT_EQ(area.Has(r, c), r == 4 && c >= 1 && c <= 3) << r << "," << c;
        }
    }
    EXPECT_EQ(CountExitCells(layout, 3, 2, area), 1);  // on the door: no open cell
    EXPECT_EQ(area.rows, CellSet{}.rows);
}

TEST(ReplaceAndCount, ReplaceCodeTouchesOnlyThatCode) {
    Grid layer = GridFromPicture("#.^\n^.#");
    ReplaceCode(layer, DOOR, OPEN);
    EXPECT_EQ(CountCode(layer, DOOR), 0);
    EXPECT_EQ(CountCode(layer, WALL), 2);
    EXPECT_EQ(CountCode(layer, OPEN), 4094);
}

TEST(CountNeighbours, BorderCellsDoNotWrap) {
    Grid layer;
    layer.cells.fill(WALL);
    EXPECT_EQ(CountNeighbours(layer, 10, 63, WALL), 3);
    EXPECT_EQ(CountNeighbours(layer, 0, 0, WALL), 2);
    EXPECT_EQ(CountNeighbours(layer, 10, 10, WALL), 4);
    layer.at(11, 10) = OPEN;
    EXPECT_EQ(CountNeighbours(layer, 10, 10, OPEN), 1);
}

TEST(DoorSides, FirstGoesToAAndTheLastToB) {
    Grid zone_id;
    zone_id.at(4, 5) = 5;  // south
    zone_id.at(6, 5) = 9;  // north
    int a = -7;
    int b = -7;
    EXPECT_EQ(DoorSides(zone_id, 5, 5, a, b), 2);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 9);

    zone_id.at(6, 5) = 0;
    a = -7;
    b = -7;
    EXPECT_EQ(DoorSides(zone_id, 5, 5, a, b), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, -7);  // untouched

    zone_id.at(5, 4) = 3;   // west
    zone_id.at(5, 6) = 12;  // east
    EXPECT_EQ(DoorSides(zone_id, 5, 5, a, b), 3);
    EXPECT_EQ(b, 12);
    zone_id.at(5, 6) = AsCode(-3);  // read as a signed byte
    DoorSides(zone_id, 5, 5, a, b);
    EXPECT_EQ(b, -3);
}

}  // namespace
}  // namespace qlix
