#pragma once
// Format BOM: the printable "Special BOM" of an existing BOM sheet, and the board BOM of the open
// PADS Layout board.

namespace tw {

struct Context;

// Inserts the sheet "Special BOM" in front of the first sheet of the active workbook: the BOM of
// that sheet with its designators RefDesColumns to a row. The first sheet is not changed. A stop
// with a message throws Error with it; a stop the user chose throws Cancelled.
void FormatBOM(Context& ctx);

// A new workbook with the board's "BOM Report" (split by side or by mount type), "List Report"
// and "Change Report". Cancelled after the message when the board has no parts.
void LayoutFormatBOM(Context& ctx);

// The BOM Report on sheet 1 from the Change Report on sheet 3: by layer (copper layer 1 and the
// last copper layer of the open board, "Top" and "Bottom" without one) or by mount type ("Yes",
// "No" of the SMD column).
void fenceng(Context& ctx);
void fentype(Context& ctx);

// Removes the class heading rows of the BOM Report on sheet 1.
void shuchu(Context& ctx);

} // namespace tw
