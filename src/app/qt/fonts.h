#pragma once
// Fonts that show Chinese texts as Chinese where the machine has a CJK font.

#include <QFont>
#include <QStringList>

namespace tw::qt {

// CJK families the machine has, best first; empty when it has none.
QStringList cjkFamilies();

// Makes the application font fall back to a CJK family for Chinese characters.
void useCjkFallback(QFont& font);

// The look the program draws with, the same in its tests: the Fusion style, which draws the
// colours the window asks for on every desktop, the CJK fallback and the program's icon. Call
// after QApplication.
void setUpApplicationLook();

// The application's font for printing: its Latin face named as the face the desktop resolves it
// to, then the CJK fallback. With an alias first ("Sans Serif") the digits inside a text come
// from the CJK face, and PDF readers lose them from the text they extract.
QFont printFont(double points, bool bold = false);

// The font of Text1: "宋体" 9.75 points where the machine has it, else the nearest CJK family.
QFont findBoxFont();

} // namespace tw::qt
