#pragma once
// Position rules over one netlist line, shared by the readers' line rules. A tab separates
// fields as a space does; positions count bytes, which is safe for the ASCII marks searched.

#include "common/blanks.h"
#include "sources/raw_component.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

bool contains(std::string_view line, std::string_view what) noexcept;

// 1-based position of the first c, 0 when there is none.
std::size_t firstPosition(std::string_view line, char c) noexcept;

std::string_view textBeforeFirstSpace(std::string_view line) noexcept; // empty when no blank
std::string_view textAfterLastSpace(std::string_view line) noexcept;   // the whole line when no blank
// Between the first and the last blank; empty when there are fewer than two.
std::string_view textBetweenFirstAndLastSpace(std::string_view line) noexcept;

std::string_view textBeforeFirstComma(std::string_view line) noexcept; // empty when no comma
std::string_view textAfterFirstComma(std::string_view line) noexcept;  // the whole line when no comma
std::string_view textAfterLastComma(std::string_view line) noexcept;   // the whole line when no comma
// After the last blank (from the start when none) up to the first comma; empty when there is no
// comma or it comes before the last blank.
std::string_view textFromLastSpaceToFirstComma(std::string_view line) noexcept;
// The same from the first blank.
std::string_view textFromFirstSpaceToFirstComma(std::string_view line) noexcept;

std::string_view textBeforeFirst(std::string_view line, char c) noexcept; // the whole line when none
std::string_view textAfterFirst(std::string_view line, char c) noexcept;  // empty when none
std::string_view textBeforeLastDot(std::string_view line) noexcept;       // empty when no "."
// From the first occurrence of marker on; empty when there is none.
std::string_view textFrom(std::string_view line, std::string_view marker) noexcept;

// A field in single quotes ('0603', blanks around allowed) without them; any other as it stands.
std::string_view unquoted(std::string_view field) noexcept;
// The words of a designator list, separated by blanks or commas, each unquoted.
std::vector<std::string> designatorList(std::string_view text);

// "REF PARTTYPE FOOTPRINT,VALUE": the designator before the first blank, the footprint from the
// last blank to the first comma, the value by valueRule. Without a comma the footprint is the last
// field and there is no value, as if the comma stood at the end; else the value would repeat the
// designator. Warns of the missing comma (as noComma) and of an empty designator.
RawComponent refFootprintValue(std::string_view line, std::string_view (*valueRule)(std::string_view),
                               const char* noComma, std::vector<std::string>& warnings);

} // namespace tw
