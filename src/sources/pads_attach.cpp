#include "sources/pads_attach.h"

#include "app/context.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"

namespace tw {

pads::Document* attachPads(Context& ctx, pads::PadsApp* app, const PadsStart& start) {
    if (!app)
        return nullptr;
    if (app->running())
        return app->activeDocument();
    app->start();
    app->visible = true;
    const auto path = ctx.dialogs.openFile(question::kDesign, start.filter, start.title);
    if (!path)
        return nullptr;
    ctx.state.OpenPath = Value(path->string());
    return &app->open(*path);
}

void noComponentsMessage(Context& ctx, const pads::Document* doc) {
    ctx.dialogs.notify((doc ? doc->name() : std::string()) + "\nNo Components Export!!!");
}

} // namespace tw
