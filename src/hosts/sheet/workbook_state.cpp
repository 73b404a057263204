/*
 * Copies all sheets into a State and puts such a copy back. The workbook's name, path and next
 * sheet number are not part of it.
 */
#include "hosts/sheet/workbook.h"

#include <algorithm>

namespace tw::sheet {

Workbook::State Workbook::state() const {
    State s;
    s.sheets.reserve(m_sheets.size());
    for (const auto& ws : m_sheets) {
        s.sheets.push_back(*ws);
        s.objects.push_back(ws.get());
    }
    s.active = activeIndex();
    return s;
}

void Workbook::restore(const State& s) {
    if (s.sheets.empty())
        return;
    // The new list is built aside, because m_sheets is still searched for the objects to keep.
    std::vector<std::unique_ptr<Worksheet>> sheets;
    for (std::size_t i = 0; i < s.sheets.size(); ++i) {
        // Entries already moved to the new list are null here, hence the test of ws first.
        const auto same = std::find_if(m_sheets.begin(), m_sheets.end(), [&](const auto& ws) {
            return ws && i < s.objects.size() && ws.get() == s.objects[i];
        });
        if (same != m_sheets.end()) {
            **same = s.sheets[i];
            sheets.push_back(std::move(*same));
        } else {
            sheets.push_back(std::make_unique<Worksheet>(s.sheets[i]));
        }
    }
    // Sheets that the state does not know are destroyed here.
    m_sheets = std::move(sheets);
    m_active = std::min(s.active, m_sheets.size()) - 1;
    m_structureChanged = true;
}

} // namespace tw::sheet
