#pragma once
// The spreadsheet application the commands attach to: its open workbooks and its switches.

#include "hosts/sheet/workbook.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace tw::sheet {

class SheetApp final {
public:
    // Whether the application is running (in the window: the workbook window is open).
    bool running() const noexcept { return m_running; }
    // Starts it; the window front end hooks this to open its workbook window.
    void start();
    void quit() { m_running = false; }
    std::function<void()> onStart;

    std::size_t workbookCount() const noexcept { return m_books.size(); }
    Workbook& workbook(std::size_t index); // from 1
    // Adds a workbook "Book<n>" with three sheets; it becomes the active workbook.
    Workbook& addWorkbook();
    // Opens an .xlsx as a new workbook, which becomes active. Throws Error naming the file.
    Workbook& openWorkbook(const std::filesystem::path& path);
    void closeWorkbook(std::size_t index);
    Workbook* activeWorkbook();
    void activate(std::size_t index);

    bool visible = false;
    bool screenUpdating = true;
    bool enableEvents = true;
    bool displayAlerts = true;

private:
    bool m_running = false;
    std::vector<std::unique_ptr<Workbook>> m_books;
    std::size_t m_active = 0;
    std::size_t m_nextBook = 1;
};

} // namespace tw::sheet
