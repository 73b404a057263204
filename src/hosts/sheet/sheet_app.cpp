/*
 * Keeps the open workbooks in order and tracks the active one by its position. Callers count
 * workbooks from 1, while m_active counts from 0.
 */
#include "hosts/sheet/sheet_app.h"

#include "common/errors.h"
#include "hosts/sheet/xlsx.h"

namespace tw::sheet {

void SheetApp::start() {
    const bool was = m_running;
    // Set before the hook runs, so a start() called from inside onStart does not run it again.
    m_running = true;
    if (!was && onStart)
        onStart();
}

Workbook& SheetApp::workbook(std::size_t index) {
    if (index < 1 || index > m_books.size())
        throw HostError("there is no workbook " + std::to_string(index));
    return *m_books[index - 1];
}

Workbook& SheetApp::addWorkbook() {
    m_books.push_back(std::make_unique<Workbook>("Book" + std::to_string(m_nextBook++)));
    m_active = m_books.size() - 1;
    return *m_books.back();
}

Workbook& SheetApp::openWorkbook(const std::filesystem::path& path) {
    // A failed open throws before the list or the active workbook changes.
    m_books.push_back(openXlsx(path));
    m_active = m_books.size() - 1;
    return *m_books.back();
}

void SheetApp::closeWorkbook(std::size_t index) {
    // Called for its range check, which must come before the erase.
    workbook(index);
    m_books.erase(m_books.begin() + static_cast<long>(index - 1));
    // Keeps m_active within the list, or at 0 when no workbook is left, the case activeWorkbook()
    // answers with null.
    if (m_active >= m_books.size())
        m_active = m_books.empty() ? 0 : m_books.size() - 1;
}

Workbook* SheetApp::activeWorkbook() {
    return m_books.empty() ? nullptr : m_books[m_active].get();
}

void SheetApp::activate(std::size_t index) {
    workbook(index);
    m_active = index - 1;
}

} // namespace tw::sheet
