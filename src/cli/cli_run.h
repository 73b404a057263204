#pragma once
// The run of a checked call through the routing, and what a call that ends says. Results and
// messages go to standard output; the message of a stop or of a wrong call goes to standard
// error as well, so a script can tell them apart by stream as by exit code.

#include <string>

namespace tw::cli {

struct Options;

// A wrong call: "tallowin-cli: <message>" on both streams; the exit code kExitUsage.
int wrongCall(const std::string& message);

// Opens what the call names, presses the command's button with the answers scripted, saves the
// designs and the workbook; the exit code. A failure outside the command (opening, saving) is
// reported and stops the call.
int run(const Options& opt);

} // namespace tw::cli
