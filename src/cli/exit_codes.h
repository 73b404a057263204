#pragma once

namespace tw::cli {

inline constexpr int kExitDone = 0;    // the command ran to its end
inline constexpr int kExitStopped = 1; // it stopped with a message, or was cancelled
inline constexpr int kExitUsage = 2;   // a wrong call
inline constexpr int kExitDiffer = 3;  // diff --exit-code: the sides differ

} // namespace tw::cli
