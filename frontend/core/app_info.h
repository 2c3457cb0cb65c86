// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The front end's name and version, shown in the about box and in every message box caption.
// The version is the release's, set once for every program.

#include "platform/version.h"

namespace qlix {

inline constexpr char kAppTitle[] = "Half-Life Quellix";
inline constexpr int kVersionRevision = kVersionPatch;

}  // namespace qlix
