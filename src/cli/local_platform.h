#pragma once
// The platform of the command line: reports go to a given folder and are listed rather than
// opened, dates and times are the local clock's in the user's short formats (LC_TIME of the
// environment; numbers stay in the C locale), and progress goes to a stream when one is given.

#include "hosts/dialogs.h"

#include <ctime>
#include <iosfwd>
#include <vector>

namespace tw {

class LocalPlatform final : public Platform {
public:
    // progress: where the steps of long work are written, or null for nowhere.
    explicit LocalPlatform(std::filesystem::path folder, std::ostream* progress = nullptr)
        : m_folder(std::move(folder)), m_progress(progress) {}
    void openInTextViewer(const std::filesystem::path& file) override { opened.push_back(file); }
    std::filesystem::path reportFolder() override { return m_folder; }
    std::string shortDate() override;
    std::string shortTime() override;
    void progress(const std::string& step, std::size_t count) override;
    void reportWritten(const std::filesystem::path& file) override { written.push_back(file); }

    // The reports a command handed to the viewer, and those it said it wrote, in order.
    std::vector<std::filesystem::path> opened;
    std::vector<std::filesystem::path> written;

private:
    std::filesystem::path m_folder;
    std::ostream* m_progress;
};

// A moment in the short form ("%x" or "%X") of the environment's LC_TIME, C's where it names
// no installed locale.
std::string localTimeText(std::time_t when, const char* format);

} // namespace tw
