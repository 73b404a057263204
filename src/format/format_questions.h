#pragma once
// Ids of the questions Format BOM asks; the command line's options carry the same names.

namespace tw::format::question {

// One workbook open: "is it the one to process?" Yes goes on.
inline constexpr const char* kConfirmWorkbook = "confirm-workbook";
// Several open: "go and choose one, or close the others?" Yes stops, No goes on with the active one.
// The answers mean the opposite of confirm-workbook's, so the two questions keep apart.
inline constexpr const char* kChooseWorkbook = "choose-workbook";
inline constexpr const char* kRefDesColumns = "refdes-columns"; // designator columns of the Special BOM
inline constexpr const char* kSplitByLayer = "split-by-layer";  // Yes: by part layer; No: SMT or DIP
inline constexpr const char* kKeepPartType = "keep-part-type";  // keep the class heading rows?

} // namespace tw::format::question
