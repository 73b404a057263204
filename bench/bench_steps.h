#pragma once
// The benchmark's runs: each times its steps on one input and prints them.

#include "command/context.h"
#include "command/scripted_dialogs.h"
#include "command/workspace.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/raw_component.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tw::bench {

struct Input {
    std::size_t parts = 0;
    std::string netlist;          // the generated netlist's bytes
    std::filesystem::path file;   // the same, on disk
    std::filesystem::path folder; // scratch space for outputs
};

Input makeInput(std::size_t n);

// A command context with a running spreadsheet host, PADS hosts and nothing asked.
struct Session {
    explicit Session(const Input& input) : platform(input.folder) { excel.start(); }
    ScriptedDialogs dialogs;
    FixedPlatform platform;
    Workspace workspace{dialogs, platform};
    ToolState& state = workspace.state();
    sheet::SheetApp& excel = workspace.excel();
    Context& ctx = workspace.context();
};

// Reads the input's netlist file into parsed; returns the seconds it took.
double timeRead(const Input& input, ReadResult& parsed);

// Seconds taken by f, best of `repeat` runs.
double timeIt(const std::function<void()>& f, int repeat = 1);

// Prints one step: name, seconds, and its share of total (or ratio to a baseline).
void printStep(const char* name, double seconds, double total);
void printRatio(const char* name, double seconds, const char* baselineName, double baseline);

using Run = std::function<void(const Input&)>;
// The runs in the order they print; each file of bench/ adds its own.
const std::vector<Run>& runs();

} // namespace tw::bench
