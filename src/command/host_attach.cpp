#include "command/host_attach.h"

#include "command/context.h"
#include "common/a1.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"

namespace tw {

void attachSheetHost(Context& ctx) {
    if (!ctx.excel.running())
        ctx.excel.start();
    ctx.state.XlApp = &ctx.excel;
}

const PadsStart& designDialog(pads::DesignKind kind) {
    // PADS's own binary endings, and the ASCII ones this program reads.
    static const PadsStart layout{"PADS Layout Files,*.pcb;*.asc,所有文件(*.*),*.*",
                                  QT_TRANSLATE_NOOP("tw", "请选择将要打开的pcb文件")};
    static const PadsStart logic{"PADS Logic Files,*.sch;*.txt,所有文件(*.*),*.*",
                                 QT_TRANSLATE_NOOP("tw", "请选择将要打开的sch文件")};
    return kind == pads::DesignKind::Board ? layout : logic;
}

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

void warnOfDamagedLines(Context& ctx, const pads::Document& doc) {
    if (const std::string damaged = doc.damagedLinesWarning(); !damaged.empty())
        ctx.dialogs.notify(doc.name() + ":\n" + damaged);
}

void checkPartsFitSheet(const std::string& source, std::size_t parts) {
    constexpr std::size_t kBelowTitle = kMaxRows - 1;
    if (parts > kBelowTitle)
        throw Error(source + ": " + std::to_string(parts) +
                    " parts are more than a sheet holds below its title row (" + std::to_string(kBelowTitle) +
                    ")");
}

pads::Document* attachDesignWithParts(Context& ctx, pads::DesignKind kind) {
    attachSheetHost(ctx);
    pads::PadsApp* app =
        ctx.pads ? (kind == pads::DesignKind::Board ? &ctx.pads->layout : &ctx.pads->logic) : nullptr;
    pads::Document* doc = attachPads(ctx, app, designDialog(kind));
    const std::size_t n = doc ? doc->componentCount() : 0;
    ctx.state.PartCount = Value(n);
    if (n > 0) {
        checkPartsFitSheet(doc->path().string(), n);
        warnOfDamagedLines(ctx, *doc);
        return doc;
    }
    ctx.dialogs.notify((doc ? doc->name() : std::string()) + "\nNo Components Export!!!");
    return nullptr;
}

void closeReadDesign(Context& ctx, pads::DesignKind kind) {
    if (!ctx.closeReadDesigns || !ctx.pads)
        return;
    pads::PadsApp& app = kind == pads::DesignKind::Board ? ctx.pads->layout : ctx.pads->logic;
    if (const pads::Document* doc = app.activeDocument(); doc && !doc->modified()) {
        ctx.state.CurComp = nullptr;
        app.close();
    }
}

} // namespace tw
