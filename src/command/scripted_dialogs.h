#pragma once
// Dialogs answered from a script: by question id, else the default; Yes/No answers by the one rule
// of the question table. Used by the tests and the command line; what was asked and told is kept
// in order.

#include "hosts/dialogs.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tw {

class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        std::string kind; // "message", "input", "open"
        std::string id;
        std::string text; // message text or prompt
        std::string title;
        std::string answer;
    };

    // Answers for a question id, taken in order; the last one repeats.
    void answer(const std::string& id, std::string text) { m_answers[id].push_back(std::move(text)); }
    // Called for each message, input and dialogue as it is shown (the command line prints them).
    std::function<void(const Shown&)> onShown;

    Answer message(const std::string& id, const std::string& text, const std::string& title,
                   Buttons buttons) override;
    std::string input(const std::string& id, const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override;
    std::optional<std::filesystem::path> openFile(const std::string& id, const std::string& filter,
                                                  const std::string& title) override;

    const std::vector<Shown>& shown() const noexcept { return m_shown; }
    std::vector<std::string> messages() const; // the texts of the messages, in order

private:
    std::optional<std::string> take(const std::string& id);
    void record(Shown s);

    std::map<std::string, std::deque<std::string>> m_answers;
    std::vector<Shown> m_shown;
};

// A platform for the tests and the command line: reports go to a given folder, nothing is opened.
class FixedPlatform final : public Platform {
public:
    explicit FixedPlatform(std::filesystem::path folder, std::string date = "2026/12/22",
                           std::string time = "12:00:00")
        : m_folder(std::move(folder)), m_date(std::move(date)), m_time(std::move(time)) {}
    void openInTextViewer(const std::filesystem::path& file) override { opened.push_back(file); }
    std::filesystem::path reportFolder() override { return m_folder; }
    std::string shortDate() override { return m_date; }
    std::string shortTime() override { return m_time; }
    void reportWritten(const std::filesystem::path& file) override { written.push_back(file); }

    std::vector<std::filesystem::path> opened;
    std::vector<std::filesystem::path> written;

private:
    std::filesystem::path m_folder;
    std::string m_date;
    std::string m_time;
};

} // namespace tw
