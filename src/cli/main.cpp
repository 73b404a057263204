// tallowin-cli: the routing of the window without a window. Every question is answered by an
// option named for its id; results are saved to files. A call is read, checked whole, then run.

#include "cli/call_checks.h"
#include "cli/cli_help.h"
#include "cli/cli_language.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/exit_codes.h"
#include "common/version.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using namespace tw::cli;

// A call that runs no command: the help, the version, or what is wrong with it.
int answerWithoutRunning(const Parsed& call) {
    switch (call.kind) {
    case Parsed::Kind::Usage:
        usage(std::cerr);
        return kExitUsage;
    case Parsed::Kind::Help:
        usage(std::cout);
        return kExitDone;
    case Parsed::Kind::CommandHelp:
        commandHelp(std::cout, *call.options.command);
        return kExitDone;
    case Parsed::Kind::Version:
        std::cout << "tallowin-cli " << tw::kVersion << "\n";
        return kExitDone;
    case Parsed::Kind::Wrong: {
        const int exit = wrongCall(call.fault);
        if (!call.options.command)
            usage(std::cerr);
        else
            commandUsage(std::cerr, *call.options.command);
        return exit;
    }
    case Parsed::Kind::Run:
        break;
    }
    return kExitUsage; // a call to run is answered by running it
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // A fixed threshold: a big buffer (a file's lines, a table of them) goes back to the system
    // when freed, instead of raising glibc's threshold and leaving later ones in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::signal(SIGXFSZ, SIG_IGN); // past `ulimit -f` a save fails with a message, not a silent death
    std::vector<std::string> args(argv + 1, argv + argc);
    // The language comes first: every later message is printed in it.
    std::string lang;
    bool named = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool joined = args[i].starts_with("--lang=");
        if (args[i] != "--lang" && !joined)
            continue;
        if (!joined && i + 1 == args.size())
            return wrongCall("--lang needs zh or en");
        lang = joined ? args[i].substr(7) : args[i + 1];
        named = true;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + (joined ? 1 : 2)));
        break;
    }
    // As every other option: a second one would otherwise read as an unknown option.
    for (const std::string& a : args)
        if (named && (a == "--lang" || a.starts_with("--lang=")))
            return wrongCall("--lang is given twice");
    if (named && (lang.empty() || !isLanguageName(lang)))
        return wrongCall("--lang " + lang + ": zh or en");
    useLanguage(lang);
    Parsed call = parseArguments(args);
    if (call.kind != Parsed::Kind::Run)
        return answerWithoutRunning(call);
    if (const auto fault = checkCall(call.options)) {
        const int exit = wrongCall(*fault);
        commandUsage(std::cerr, *call.options.command);
        return exit;
    }
    return run(call.options);
}
