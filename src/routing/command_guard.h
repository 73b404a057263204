#pragma once
// The command boundary: whatever a command throws becomes its outcome and, but for a cancel, a
// message box titled "Tallowin".

#include "routing/routing.h"

#include <functional>
#include <string_view>

namespace tw {

// Runs command: a cancel ends quietly (Cancelled); the project's errors become their message and
// any other failure a message naming the command (name) and what failed (Stopped).
Status guardedCall(Context& ctx, std::string_view name, const std::function<void()>& command);

} // namespace tw
