#pragma once
// The front end's name and version, shown in the about box and in every message box caption.

namespace qlix {

inline constexpr char kAppTitle[] = "Half-Life Quellix";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;

}  // namespace qlix
