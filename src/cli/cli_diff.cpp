#include "cli/cli_diff.h"

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/exit_codes.h"
#include "command/context.h"
#include "command/questions.h"
#include "common/number_text.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/xlsx.h"
#include "revisions/diff_sheets.h"
#include "revisions/revisions.h"
#include "routing/routing.h"

#include <cmath>
#include <iostream>
#include <string_view>

namespace tw::cli {
namespace {

using Fault = std::optional<std::string>;

constexpr double kMilsPerMm = 1000 / 25.4;
constexpr double kMostBoards = 1e9;

revisions::Reader createBomReader(const std::string& software) {
    const Route* r = routeFor(Button::CreateBom, software);
    return r ? r->routine : nullptr;
}

Fault checkSoftwareText(const char* option, const std::string& text) {
    if (text.empty() || createBomReader(text))
        return std::nullopt;
    std::string texts;
    for (const std::string& t : softwareList())
        if (!t.empty())
            texts += (texts.empty() ? "\"" : ", \"") + t + "\"";
    return std::string(option) + " \"" + text + "\" is none of Create BOM's software texts: " + texts;
}

// Options of the other commands would be quietly ignored.
Fault checkForeignOptions(const Options& opt) {
    for (const ValueOption& o : valueOptions()) {
        const std::string& given = opt.*(o.field);
        const bool unchanged = o.field == &Options::software && given == kInitialSoftwareText;
        if (!given.empty() && !unchanged && !reads(*opt.command, o))
            return std::string(o.name) + " is not for diff" +
                   (o.field == &Options::software ? "; --old-software and --new-software name a side's" : "");
    }
    for (const auto& [id, text] : opt.answers)
        if (id != question::kPrefixMode)
            return "--" + id + ": diff asks no such question";
    return std::nullopt;
}

std::optional<long long> buildOf(const std::string& text) {
    const auto n = parsePlainDecimal(text);
    if (!n || *n < 1 || *n > kMostBoards || std::floor(*n) != *n)
        return std::nullopt;
    return static_cast<long long>(*n);
}

} // namespace

std::optional<double> parseMoveTolerance(const std::string& text) {
    std::string_view t(text);
    double scale = 1;
    if (t.ends_with("mm")) {
        scale = kMilsPerMm;
        t.remove_suffix(2);
    } else if (t.ends_with("mil")) {
        t.remove_suffix(3);
    }
    const auto n = parsePlainDecimal(t);
    if (!n || *n < 0 || !std::isfinite(*n))
        return std::nullopt;
    return *n * scale;
}

Fault checkDiffCall(Options& opt) {
    if (opt.operands.size() != 2)
        return std::string("diff needs two files: diff OLD NEW");
    for (std::size_t i = 0; i < 2; ++i)
        if (opt.operands[i].empty())
            return std::string(opt.command->operands[i]) + " needs a file name, not \"\"";
    if (auto fault = checkForeignOptions(opt))
        return fault;
    if (auto fault = checkSoftwareText("--old-software", opt.oldSoftware))
        return fault;
    if (auto fault = checkSoftwareText("--new-software", opt.newSoftware))
        return fault;
    if (!opt.moveTolerance.empty() && !parseMoveTolerance(opt.moveTolerance))
        return "--move-tolerance takes a distance of 0 or more in mils (or ending in \"mm\"), not \"" +
               opt.moveTolerance + "\"";
    if (!opt.build.empty() && !buildOf(opt.build))
        return "--build takes a whole number of boards from 1, not \"" + opt.build + "\"";
    // The lines are the result: a workbook only when asked for.
    if (opt.tsv && opt.output.empty())
        opt.savePath.clear();
    return std::nullopt;
}

int diffFiles(const Options& opt, Context& ctx) {
    revisions::DiffJob job;
    job.oldSide = {opt.operands.at(0), opt.oldSoftware, opt.sheetName};
    job.newSide = {opt.operands.at(1), opt.newSoftware, opt.sheetName};
    job.readerFor = &createBomReader;
    job.notation = opt.asWritten ? revisions::Notation::AsWritten : revisions::Notation::House;
    if (!opt.moveTolerance.empty())
        job.moveToleranceMils = *parseMoveTolerance(opt.moveTolerance);
    if (!opt.build.empty())
        job.build = buildOf(opt.build);
    // The answer, or the question's default, as the scripted box would give: nothing is asked.
    const std::string* prefix = answerOf(opt, question::kPrefixMode);
    job.prefixAnswer = prefix ? *prefix : std::string(findQuestion(question::kPrefixMode)->defaultAnswer);

    const revisions::Diff diff = revisions::diffRevisions(ctx, job);
    // With --tsv standard output holds the changes only.
    std::ostream& said = opt.tsv ? std::cerr : std::cout;
    for (const std::string& note : diff.notes)
        said << note << "\n";
    if (!opt.savePath.empty()) {
        sheet::saveXlsx(revisions::writeDiffWorkbook(ctx.excel, diff), opt.savePath);
        said << "saved " << opt.savePath << "\n";
    }
    if (opt.tsv)
        for (const std::string& line : revisions::tabSeparatedLines(diff))
            std::cout << line << "\n";
    said << revisions::summary(diff) << "\n";
    return opt.exitCode && diff.differ() ? kExitDiffer : kExitDone;
}

} // namespace tw::cli
