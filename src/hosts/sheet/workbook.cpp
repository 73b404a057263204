/*
 * Keeps a workbook's sheets in order, with names that differ by more than case and one sheet
 * active. Callers count sheets from 1 and m_active counts from 0, so methods convert at the
 * border. The sheets are held by pointer, so a Worksheet reference survives adding or deleting
 * other sheets. Changes to the list or to a name set m_structureChanged, changes inside a sheet
 * are tracked by the sheet, and unsaved() joins the two.
 */
#include "hosts/sheet/workbook.h"

#include "common/errors.h"
#include "common/utf8.h"

#include <algorithm>

namespace tw::sheet {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    return upperCase(a) == upperCase(b);
}

} // namespace

Workbook::Workbook(std::string name, std::size_t sheets) : m_name(std::move(name)) {
    for (std::size_t i = 0; i < sheets; ++i)
        m_sheets.push_back(std::make_unique<Worksheet>(uniqueSheetName()));
    m_structureChanged = false;
}

void Workbook::setPath(std::filesystem::path p) {
    m_path = std::move(p);
    m_name = m_path.filename().string();
}

// The search starts at m_nextSheet and moves it past the name found, so the number of a deleted
// sheet is not handed out again. A name already taken by a renamed sheet is skipped.
std::string Workbook::uniqueSheetName() const {
    for (std::size_t n = m_nextSheet;; ++n) {
        const std::string name = "Sheet" + std::to_string(n);
        const bool taken = std::any_of(m_sheets.begin(), m_sheets.end(),
                                       [&](const auto& s) { return sameName(s->name(), name); });
        if (!taken) {
            const_cast<Workbook*>(this)->m_nextSheet = n + 1;
            return name;
        }
    }
}

Worksheet& Workbook::sheet(std::size_t index) {
    if (index < 1 || index > m_sheets.size())
        throw HostError("the workbook has no sheet " + std::to_string(index));
    return *m_sheets[index - 1];
}

const Worksheet& Workbook::sheet(std::size_t index) const {
    return const_cast<Workbook*>(this)->sheet(index);
}

Worksheet* Workbook::findSheet(std::string_view name) {
    for (auto& s : m_sheets)
        if (sameName(s->name(), name))
            return s.get();
    return nullptr;
}

Worksheet& Workbook::sheet(std::string_view name) {
    if (Worksheet* s = findSheet(name))
        return *s;
    throw HostError("the workbook has no sheet \"" + quoteForMessage(name) + "\"");
}

// Compares addresses, not names, and gives 0 for a sheet that is not in this workbook.
std::size_t Workbook::indexOf(const Worksheet& ws) const {
    for (std::size_t i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].get() == &ws)
            return i + 1;
    return 0;
}

Worksheet& Workbook::addSheet(std::size_t before) {
    // Out-of-range positions are pulled in: 0 puts the sheet first, and with three sheets anything
    // above 4 counts as 4, after the last.
    before = std::clamp<std::size_t>(before, 1, m_sheets.size() + 1);
    auto it = m_sheets.insert(m_sheets.begin() + static_cast<long>(before - 1),
                              std::make_unique<Worksheet>(uniqueSheetName()));
    m_active = before - 1;
    m_structureChanged = true;
    return **it;
}

void Workbook::deleteSheet(std::size_t index) {
    sheet(index);
    if (m_sheets.size() == 1)
        throw HostError("a workbook must keep at least one sheet");
    // The active sheet is remembered by address, since deleting a sheet before it shifts its
    // position.
    const Worksheet* active = m_sheets[m_active].get();
    m_sheets.erase(m_sheets.begin() + static_cast<long>(index - 1));
    const auto it =
        std::find_if(m_sheets.begin(), m_sheets.end(), [active](const auto& s) { return s.get() == active; });
    // When the active sheet itself went, the one that followed it takes over, or the new last one.
    // Of three sheets, deleting the active second gives min(1, 1), the former third; deleting the
    // active third gives min(2, 1), the second.
    m_active = it != m_sheets.end() ? static_cast<std::size_t>(it - m_sheets.begin())
                                    : std::min(index - 1, m_sheets.size() - 1);
    m_structureChanged = true;
}

void Workbook::renameSheet(std::size_t index, const std::string& name) {
    Worksheet& ws = sheet(index);
    // An unchanged name returns before the checks and does not make the workbook unsaved.
    if (ws.name() == name)
        return;
    // The length is taken from the decoded text, so a letter of several bytes does not use up
    // several of the 31 places.
    if (name.empty() || decodeUtf8(name).size() > 31 || name.find_first_of("[]:*?/\\") != std::string::npos ||
        name.front() == '\'' || name.back() == '\'' || !isXmlText(name))
        throw HostError("Excel does not take \"" + quoteForMessage(name) + "\" as a sheet name");
    const Worksheet* other = findSheet(name);
    // Finding the sheet itself is allowed, so that a rename can change just the case of its name.
    if (other && other != &ws)
        throw HostError("the workbook already has a sheet \"" + quoteForMessage(name) + "\"");
    ws.setNameUnchecked(name);
    m_structureChanged = true;
}

void Workbook::activate(std::size_t index) {
    sheet(index);
    m_active = index - 1;
}

bool Workbook::unsaved() const {
    return m_structureChanged ||
           std::any_of(m_sheets.begin(), m_sheets.end(), [](const auto& s) { return s->changed(); });
}

void Workbook::markSaved() {
    m_structureChanged = false;
    for (auto& s : m_sheets)
        s->markSaved();
}

} // namespace tw::sheet
