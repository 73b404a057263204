#pragma once
// The class tables of the prefix classification: ordered classes of designator patterns.

#include <functional>
#include <string>
#include <vector>

namespace tw::bom {

struct ClassDef {
    std::string name;
    std::vector<std::string> patterns; // wildcard patterns against the upper-case designator
};

// Designator letters anywhere in the designator (PrefixMode 0 or below).
const std::vector<ClassDef>& tableA();
// Designator letters at the start (PrefixMode 1 or more).
const std::vector<ClassDef>& tableB();
// The classes for prefix number i: "Chip-<i>" with "<i>U[0-9]*", and so on.
std::vector<ClassDef> prefixedTable(int i);

inline constexpr const char* kUnknownClass = "Unknow";
inline constexpr const char* kTotalClass = "Total:";

// Every class in the order the classification takes them, "Unknow" and "Total:" last. A prefix
// round i for which hasRound(i) is false is left out (its classes could take no part).
std::vector<ClassDef> classOrder(int prefixMode, const std::function<bool(int)>& hasRound = {});

} // namespace tw::bom
