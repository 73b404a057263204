#pragma once
// The command line's catalogue and attach: what they run and what makes a call of them wrong.

#include <optional>
#include <string>

namespace tw {
struct Context;
}

namespace tw::cli {

struct Options;

// catalogue import FILE | list | find TEXT | export FILE, on the catalogue of --catalogue.
int catalogueCommand(const Options& opt, Context& ctx);
std::optional<std::string> checkCatalogueCall(Options& opt);

// attach: the "Purchasing" sheet into the --workbook opened, saved to opt.savePath.
int attachCommand(const Options& opt, Context& ctx);

} // namespace tw::cli
