#pragma once
// One family of errors; the command boundary turns them into a message or an exit code.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw {

// A text or a line as a message quotes it: up to 200 characters, then how long it was, so
// that a megabyte-long line does not end up whole on the screen.
std::string quoteForMessage(std::string_view text);

// A failure with a message meant for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A file that cannot be read as its format: where, and the offending line.
class ParseError : public Error {
public:
    ParseError(std::string file, std::size_t line, std::string text, const std::string& why)
        : Error(file + ", line " + std::to_string(line) + ": " + why +
                (text.empty() ? "" : ": " + quoteForMessage(text))),
          m_file(std::move(file)), m_line(line), m_text(std::move(text)) {}
    const std::string& file() const noexcept { return m_file; }
    std::size_t line() const noexcept { return m_line; }
    const std::string& text() const noexcept { return m_text; }

private:
    std::string m_file;
    std::size_t m_line;
    std::string m_text;
};

// A call the workbook or the design cannot do.
class HostError : public Error {
public:
    using Error::Error;
};

// A write that failed, with its cause ("No space left on device") or what would not fit, but
// not the file: the caller, who knows which file it was writing, names it.
class WriteError : public Error {
public:
    using Error::Error;
};

// The user cancelled: the command ends quietly.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

} // namespace tw
