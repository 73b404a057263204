#include "routing/command_guard.h"

#include "command/context.h"
#include "common/errors.h"
#include "hosts/dialogs.h"

#include <new>
#include <string>

namespace tw {

Status guardedCall(Context& ctx, std::string_view name, const std::function<void()>& command) {
    try {
        command();
        return Status::Done;
    } catch (const Cancelled&) {
        return Status::Cancelled;
    } catch (const Error& e) {
        ctx.dialogs.notify(e.what());
        return Status::Stopped;
    } catch (const std::bad_alloc&) {
        ctx.dialogs.notify(std::string(name) + " stopped: out of memory");
        return Status::Stopped;
    } catch (const std::exception& e) {
        ctx.dialogs.notify(std::string(name) + " stopped by an unexpected failure: " + e.what());
        return Status::Stopped;
    }
}

} // namespace tw
