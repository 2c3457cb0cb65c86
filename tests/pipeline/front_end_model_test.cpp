// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/front_end_model.h"

#include <gtest/gtest.h>

namespace qlix {
namespace {

// Checks the front end's state holder from outside. A fresh model shows its defaults through
// State(), and writes through MutableState() stay silent until NotifyChanged() finds that the
// state differs from what was last announced. It then emits changed once, however often it is
// called afterwards without a new write.
TEST(FrontEndModel, StartsWithTheWindowsInitialValues) {
    const FrontEndModel model;
    const FrontEndState& state = model.State();
    EXPECT_EQ(state.settings.monster_boxes[1], "5");
    EXPECT_EQ(state.settings.seed_text, "123456789");
    EXPECT_EQ(state.settings.map_name, "quellix");
    EXPECT_FALSE(state.settings.seed_specified);
    EXPECT_TRUE(state.settings.name_specified);
    EXPECT_TRUE(state.settings.notepad_preview);
    EXPECT_TRUE(state.folders.game_dir.isEmpty());
    EXPECT_TRUE(state.pipeline.generate_enabled);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
}

TEST(FrontEndModel, TellsItsViewsOnlyOfRealChanges) {
    FrontEndModel model;
    int changes = 0;
    // The lambda has no context object, so Qt runs it directly inside the emit and the count is
    // final when NotifyChanged() returns.
    QObject::connect(&model, &FrontEndModel::changed, [&] { ++changes; });

    // A new model treats its initial values as already announced, so a call before the first write
    // emits nothing.
    model.NotifyChanged();
    EXPECT_EQ(changes, 0);

    // Each part of the state counts: the settings, the folders, the pipeline's state.
    model.MutableState().settings.map_name = "arena";
    model.NotifyChanged();
    EXPECT_EQ(changes, 1);
    model.MutableState().folders.game_dir = QStringLiteral("/games/hl");
    model.NotifyChanged();
    EXPECT_EQ(changes, 2);
    model.MutableState().pipeline.temp_script_ticks = 2;
    model.NotifyChanged();
    EXPECT_EQ(changes, 3);
    model.NotifyChanged();
    EXPECT_EQ(changes, 3);

    // A change undone before anyone was told is no change.
    model.MutableState().pipeline.generated_map = QStringLiteral("x.map");
    model.MutableState().pipeline.generated_map.clear();
    model.NotifyChanged();
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace qlix
