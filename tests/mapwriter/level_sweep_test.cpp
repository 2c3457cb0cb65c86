// SPDX-License-Identifier: GPL-3.0-or-later
// Generated levels through the structural check, and what the world brushes promise the game:
// one ceiling or sky over every cell, a floor under every cell but the pits, no two solid
// brushes in the same space, and the kill triggers exactly over the pits.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "generator/mapwriter/preview.h"
#include "generator/run.h"
#include "settings/dofile_reader.h"
#include "tests/mapwriter/map_structure.h"
#include "tests/mapwriter/map_test_support.h"
#include "tests/support/test_files.h"

namespace qlix {
namespace {

using namespace testing_support;

// How many brushes of one kind cover each cell.
struct CellCounts {
    std::array<int, kGridSize * kGridSize> cells{};
    int& at(int row, int col) { return cells[static_cast<std::size_t>(row * kGridSize + col)]; }
};

// Adds one to every cell the box covers whole, seen from above.
void CountCoveredCells(const Box& box, CellCounts& counts) {
    auto first = [](std::int32_t low) { return std::max(0, (low + 2048 + 63) / 64); };
    auto last = [](std::int32_t high) { return std::min(kGridSize - 1, (high + 2048) / 64 - 1); };
    for (int row = first(box.y1); row <= last(box.y2); ++row) {
        for (int col = first(box.x1); col <= last(box.x2); ++col) ++counts.at(row, col);
    }
}

bool Spans(const Box& box, std::int32_t z1, std::int32_t z2) {
    return box.z1 <= z1 && z2 <= box.z2;
}

// The layers as the map writer receives them.
std::unique_ptr<RunState> LaidOut(const DoFileContent& content, std::uint32_t seed) {
    auto run = std::make_unique<RunState>();
    run->wad = content.wad;
    run->settings = content.settings;
    run->seed = seed;
    run->random.Seed(seed);
    if (!LayOutLevel(*run)) return nullptr;
    return run;
}

::testing::AssertionResult WorldIsSound(const ParsedMap& map, const Grid& layout) {
    const std::vector<MapBrush>& world = map.entities.at(0).brushes;
    CellCounts roof{}, floor{}, hurt{};
    std::vector<const MapBrush*> solid;
    for (const MapBrush& brush : world) {
        if (UsesTexture(brush, "C1A2_C1") || UsesTexture(brush, "SKY")) {
            CountCoveredCells(brush.box, roof);
        } else if (Spans(brush.box, -1, 0) || Spans(brush.box, 0, 1)) {
            CountCoveredCells(brush.box, floor);
        }
        // Light panels and trim hang under the ceiling across walls and lintels by design,
        // and the level end may be the far end of a duct, its pad inside the duct's floor.
        if (brush.box.z1 < 188 && !UsesTexture(brush, "C3A2_TELEPAD")) solid.push_back(&brush);
    }
    for (const MapEntity& entity : map.entities) {
        if (entity.Value("classname") != "trigger_hurt") continue;
        for (const MapBrush& brush : entity.brushes) CountCoveredCells(brush.box, hurt);
    }
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const std::string at = " at " + std::to_string(row) + "," + std::to_string(col);
            const Code code = layout.at(row, col);
            if (roof.at(row, col) != 1) {
                return ::testing::AssertionFailure() << roof.at(row, col) << " ceilings" << at;
            }
            if ((code == PIT) != (floor.at(row, col) == 0)) {
                return ::testing::AssertionFailure() << floor.at(row, col) << " floors" << at;
            }
            if (hurt.at(row, col) != (code == PIT || code == WALKWAY ? 1 : 0)) {
                return ::testing::AssertionFailure() << hurt.at(row, col) << " kill triggers" << at;
            }
        }
    }
    for (std::size_t i = 0; i < solid.size(); ++i) {
        for (std::size_t j = i + 1; j < solid.size(); ++j) {
            if (Overlap(solid[i]->box, solid[j]->box)) {
                return ::testing::AssertionFailure()
                       << "brushes of lines " << solid[i]->line << " and " << solid[j]->line
                       << " overlap: " << BoxText(solid[i]->box) << " / " << BoxText(solid[j]->box);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(GeneratedLevels, MapTextIsWellFormedAndTheWorldIsSound) {
    const DoFileContent content = ShippedSettings();
    int written = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        const LevelTexts texts = GenerateLevelTexts(content.wad, content.settings, seed, {});
        if (!texts.has_start) continue;
        ++written;
        const ParsedMap map = ParseMap(texts.map_file);
        ASSERT_TRUE(map.problems.empty()) << "seed " << seed << ": " << map.problems.front();
        const std::unique_ptr<RunState> run = LaidOut(content, seed);
        ASSERT_NE(run, nullptr) << "seed " << seed;
        ASSERT_TRUE(WorldIsSound(map, run->level.layout)) << "seed " << seed;
    }
    EXPECT_GT(written, 200);
}

}  // namespace
}  // namespace qlix
