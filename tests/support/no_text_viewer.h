#pragma once
// A desktop without a text viewer: reports go to a folder, and opening one fails as the window's
// platform fails when the desktop has no application for the file.

#include "common/errors.h"
#include "hosts/dialogs.h"

#include <filesystem>
#include <string>

namespace tw::test {

class NoTextViewer final : public Platform {
public:
    explicit NoTextViewer(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    void openInTextViewer(const std::filesystem::path& file) override {
        throw Error(file.string() + ": the desktop has no application to open it");
    }
    std::filesystem::path reportFolder() override { return m_folder; }
    std::string shortDate() override { return "2026/12/22"; }
    std::string shortTime() override { return "12:00"; }

private:
    std::filesystem::path m_folder;
};

} // namespace tw::test
