#pragma once
// The assembly view as one HTML page: the board and its BOM lines as JSON inside, our own script
// and styles inline, nothing fetched from anywhere.

#include "export/assembly_csv.h"
#include "export/assembly_groups.h"

#include <string>
#include <vector>

namespace tw::pads {
class Document;
}

namespace tw::assembly_view {

// The key the page keeps its ticks under in the browser's storage: the board's file name and a
// hash of its parts' designators and decals, so a changed board starts with no ticks.
std::string storageKey(const pads::Document& board);

// What the page needs to show the placement as an assembly house reads its file: the profile's
// conventions and each row as the file writes it.
struct HousePreview {
    const assembly::Profile* profile = nullptr;
    std::vector<assembly::PlacementRow> rows;
};

// The page of a board with its groups, made on the date given; with a preview, the switch between
// the parts as designed and as the house reads them.
std::string assemblyPage(const pads::Document& board, const std::vector<Group>& groups,
                         const std::string& madeOn, const HousePreview* house = nullptr);

} // namespace tw::assembly_view
