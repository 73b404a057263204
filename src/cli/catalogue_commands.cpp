#include "cli/catalogue_commands.h"

#include "cli/exit_codes.h"

#include "catalogue/attach.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_location.h"
#include "cli/call_checks.h"
#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "command/context.h"
#include "common/errors.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"

#include <filesystem>
#include <iostream>

namespace tw::cli {
namespace {

using catalogue::Catalogue;
using catalogue::OpenMode;
using catalogue::Part;

struct Verb {
    std::string_view name;
    std::string_view operand; // what follows it, "" for nothing
};
constexpr Verb kVerbs[] = {{"import", "FILE"}, {"list", ""}, {"find", "TEXT"}, {"export", "FILE"}};

std::string parts(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " part" : " parts");
}

// A part as one line of a listing: its fields separated by tabs, a tab or line end inside a field
// as a space, so that every part stays one line.
void printPart(const Part& p) {
    bool first = true;
    for (const auto& f : catalogue::fieldNames()) {
        std::string text = catalogue::fieldOf(p, f.field);
        for (char& c : text)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        std::cout << (first ? "" : "\t") << text;
        first = false;
    }
    std::cout << "\n";
}

void printListing(const std::vector<Part>& found) {
    bool first = true;
    for (const auto& f : catalogue::fieldNames()) {
        std::cout << (first ? "" : "\t") << f.heading;
        first = false;
    }
    std::cout << "\n";
    for (const Part& p : found)
        printPart(p);
}

// The catalogue's file, made with its folders for an import; nothing for a server's.
std::string openedFor(const std::string& where, bool importing) {
    if (importing && !catalogue::isPostgresAddress(where)) {
        const std::filesystem::path folder = std::filesystem::path(where).parent_path();
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::create_directories(folder, ec);
    }
    return where;
}

} // namespace

int catalogueCommand(const Options& opt, Context& /*ctx*/) {
    const std::string& verb = opt.operands.front();
    const bool importing = verb == "import";
    const std::string where = openedFor(catalogue::catalogueLocation(opt.catalogue), importing);
    if (importing) {
        // The whole file is read and checked before the catalogue is touched.
        const auto found =
            catalogue::readCatalogueFile({opt.operands[1], opt.map, opt.sheetName, opt.encoding});
        Catalogue cat = Catalogue::open(where, OpenMode::Create);
        const auto count = cat.importParts(found);
        std::cout << "imported " << parts(found.size()) << " from " << opt.operands[1] << " into "
                  << cat.name() << ": " << count.added << " added, " << count.updated << " replaced\n";
        return kExitDone;
    }
    Catalogue cat = Catalogue::open(where, OpenMode::Existing);
    if (verb == "list") {
        printListing(cat.parts());
        return kExitDone;
    }
    if (verb == "find") {
        const auto found = cat.find(opt.operands[1]);
        if (found.empty())
            std::cout << "no part of " << cat.name() << " matches \"" << opt.operands[1] << "\"\n";
        else
            printListing(found);
        return kExitDone;
    }
    const auto all = cat.parts();
    catalogue::writeCatalogueFile(opt.operands[1], all);
    std::cout << "exported " << parts(all.size()) << " of " << cat.name() << " to " << opt.operands[1]
              << "\n";
    return kExitDone;
}

std::optional<std::string> checkCatalogueCall(Options& opt) {
    std::string usage;
    for (const Verb& v : kVerbs)
        usage += (usage.empty() ? "" : ", ") + std::string(v.name) + (v.operand.empty() ? "" : " ") +
                 std::string(v.operand);
    if (opt.operands.empty())
        return "catalogue needs what to do: " + usage;
    const std::string& verb = opt.operands.front();
    const Verb* found = nullptr;
    for (const Verb& v : kVerbs)
        if (verb == v.name)
            found = &v;
    if (!found)
        return "catalogue " + verb + ": no such thing to do; catalogue takes " + usage;
    const std::size_t wanted = found->operand.empty() ? 1 : 2;
    if (opt.operands.size() != wanted)
        return "catalogue " + verb +
               (found->operand.empty() ? " takes nothing after it"
                                       : " takes one " + std::string(found->operand)) +
               (opt.operands.size() > wanted ? ", not also \"" + opt.operands[wanted] + "\"" : "");
    if (wanted == 2 && opt.operands[1].empty())
        return "catalogue " + verb + " needs a " +
               std::string(found->operand == "FILE" ? "file name" : "text") + ", not \"\"";
    if (verb != "import")
        for (const auto& [given, name] : {std::pair{&opt.map, "--map"}, std::pair{&opt.sheetName, "--sheet"},
                                          std::pair{&opt.encoding, "--encoding"}})
            if (!given->empty())
                return std::string(name) + " is for catalogue import, not catalogue " + verb;
    if ((verb == "export" || verb == "import") && !opt.catalogue.empty() &&
        !catalogue::isPostgresAddress(opt.catalogue) && sameFile(opt.operands[1], opt.catalogue))
        return "catalogue " + verb + " " + opt.operands[1] + ": that is the catalogue itself";
    return std::nullopt;
}

int attachCommand(const Options& opt, Context& ctx) {
    catalogue::attachPartNumbers(ctx, {opt.catalogue, splitList(opt.partNumberAttribute)});
    sheet::saveXlsx(*ctx.excel.activeWorkbook(), opt.savePath);
    std::cout << "saved " << opt.savePath << "\n";
    return kExitDone;
}

} // namespace tw::cli
