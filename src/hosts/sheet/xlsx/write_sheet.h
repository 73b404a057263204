#pragma once
// The worksheet parts of a workbook being saved: the columns, the rows and their cells, merges,
// the auto filter and the page setup; and the shared string table the cells' texts may go into.

#include "hosts/sheet/page_layout.h"
#include "hosts/sheet/xlsx/write_package.h"
#include "hosts/sheet/xlsx/write_styles.h"
#include "hosts/sheet/xlsx/xml_stream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw::sheet {
class Workbook;
class Worksheet;
} // namespace tw::sheet

namespace tw::sheet::xlsx_write {

// The texts a shared-string workbook keeps once, in the order first written.
class SharedStrings final {
public:
    std::uint32_t index(std::string_view s) {
        ++m_count;
        const auto [it, added] =
            m_ids.try_emplace(std::string(s), static_cast<std::uint32_t>(m_order.size()));
        if (added)
            m_order.push_back(&it->first);
        return it->second;
    }
    std::size_t count() const noexcept { return m_count; }
    const std::vector<const std::string*>& order() const noexcept { return m_order; }

private:
    std::unordered_map<std::string, std::uint32_t> m_ids;
    std::vector<const std::string*> m_order;
    std::size_t m_count = 0;
};

// What the sheets of a book share as they are written, and leave for the parts written after
// them: the cell formats, the texts when they go into the shared string table, the names.
struct BookParts {
    bool sharedStrings = false; // else each text is written inline in its cell
    Styles styles;
    SharedStrings strings;
    std::vector<DefinedName> names;
};

// Whether a text of the book holds a literal "_xHHHH_". Its escaped underscore is read back by
// openpyxl only from the shared string table, not from a string written inline in the sheet.
bool needsSharedStrings(const Workbook& book);

// The worksheet part of ws, the index-th sheet of its book; selected for the book's active sheet;
// layout, the page its setup comes to, for a sheet with one. A cell the format cannot hold is
// refused with a WriteError naming it.
void writeSheet(XmlStream& xml, const Worksheet& ws, std::size_t index, bool selected,
                const std::optional<PageLayout>& layout, BookParts& parts);

void writeSharedStrings(XmlStream& xml, const SharedStrings& strings);

} // namespace tw::sheet::xlsx_write
