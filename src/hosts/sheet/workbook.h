#pragma once
// A workbook: sheets in order, the active sheet, where it was last saved.

#include "hosts/sheet/worksheet.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw::sheet {

class Workbook final {
public:
    // A new workbook has the sheets "Sheet1" to "Sheet<sheets>".
    explicit Workbook(std::string name, std::size_t sheets = 3);

    const std::string& name() const noexcept { return m_name; }
    const std::filesystem::path& path() const noexcept { return m_path; }
    void setPath(std::filesystem::path p);
    // The design or netlist the workbook was made from, empty for any other: the window proposes
    // to save it beside that file.
    const std::filesystem::path& source() const noexcept { return m_source; }
    void setSource(std::filesystem::path p) { m_source = std::move(p); }

    std::size_t sheetCount() const noexcept { return m_sheets.size(); }
    Worksheet& sheet(std::size_t index); // from 1; HostError when there is none
    const Worksheet& sheet(std::size_t index) const;
    Worksheet& sheet(std::string_view name); // names compare without case, as Excel's do
    Worksheet* findSheet(std::string_view name);
    std::size_t indexOf(const Worksheet& ws) const;

    // Adds a sheet before the sheet at index (1 = first); the new sheet becomes active.
    Worksheet& addSheet(std::size_t before = 1);
    void deleteSheet(std::size_t index); // HostError for the only sheet
    // Renames; HostError for a name Excel refuses (empty, over 31 characters, []:*?/\, taken).
    void renameSheet(std::size_t index, const std::string& name);

    Worksheet& activeSheet() { return *m_sheets[m_active]; }
    std::size_t activeIndex() const noexcept { return m_active + 1; }
    void activate(std::size_t index);

    // True when something changed since the workbook was made, opened or saved.
    bool unsaved() const;
    void markSaved();
    void markUnsaved() noexcept { m_structureChanged = true; }

    // The sheets as they stand, and putting such a copy back (the window's undo): a sheet still
    // there keeps its object, so what refers to it stays; the workbook is then unsaved.
    struct State {
        std::vector<Worksheet> sheets;
        std::vector<const Worksheet*> objects; // only compared, never followed
        std::size_t active = 1;
    };
    State state() const;
    void restore(const State& s);

private:
    std::string uniqueSheetName() const;

    std::string m_name;
    std::filesystem::path m_path;
    std::filesystem::path m_source;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    std::size_t m_active = 0;
    bool m_structureChanged = false;
    std::size_t m_nextSheet = 1;
};

} // namespace tw::sheet
