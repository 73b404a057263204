#pragma once
// The toolkit and platform as the commands see them. Every question carries a stable id, so the
// command line can answer it by name and a test can script it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// Ids of the questions; the command line's options carry the same names.
namespace question {
inline constexpr const char* kNetlist = "netlist";        // open-file dialogue of a netlist reader
inline constexpr const char* kPrefixMode = "prefix-mode"; // prefix-classification input box
inline constexpr const char* kDesign = "design";          // open-file dialogue for a PADS design
inline constexpr const char* kPlacementReport =
    "placement-report";                                       // PADS Layout: write the coordinate files?
inline constexpr const char* kMirrorBottom = "mirror-bottom"; // PADS Layout: mirror X of bottom parts?
inline constexpr const char* kConfirmBoard =
    "confirm-board"; // PADS-Protel: the open board is the converted one?
inline constexpr const char* kRenumberPrefix = "renumber-prefix"; // Rename: the part prefix
inline constexpr const char* kRenumberStart = "renumber-start";   // Rename: the first part number
inline constexpr const char* kCenterRefDes = "center-refdes";     // Align: designators (Yes) or values
// Format BOM with one workbook open: is it the one to process? Yes goes on.
inline constexpr const char* kConfirmWorkbook = "confirm-workbook";
// Format BOM with several open: choose one and run again? Yes stops, No goes on with the active one.
// Its Yes means the opposite of confirm-workbook's, so the two keep apart.
inline constexpr const char* kChooseWorkbook = "choose-workbook";
inline constexpr const char* kRefDesColumns = "refdes-columns"; // designator columns of the Special BOM
inline constexpr const char* kSplitByLayer = "split-by-layer";  // board BOM: Yes by layer, No by SMT/DIP
inline constexpr const char* kKeepPartType = "keep-part-type";  // board BOM: keep the class headings?
} // namespace question

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A notice (Ok) or a choice (YesNo). id names the question for a choice; a notice may pass "".
    virtual Answer message(const std::string& id, const std::string& text, const std::string& title,
                           Buttons buttons) = 0;
    // An input box; a cancel gives the empty text.
    virtual std::string input(const std::string& id, const std::string& prompt, const std::string& title,
                              const std::string& defaultText) = 0;
    // An open-file dialogue with the filter text of the commands ("Files,*.net,所有文件(*.*),*.*").
    virtual std::optional<std::filesystem::path> openFile(const std::string& id, const std::string& filter,
                                                          const std::string& title) = 0;

    // A notice with OK, titled "Tallowin".
    void notify(const std::string& text) { message("", text, "Tallowin", Buttons::Ok); }
};

class Platform {
public:
    virtual ~Platform() = default;
    // Opens a report in the desktop's text viewer; the path is passed as an argument, never a command.
    virtual void openInTextViewer(const std::filesystem::path& file) = 0;
    // Where reports go: the program's folder when writable, else the user's data folder.
    virtual std::filesystem::path reportFolder() = 0;
    virtual std::string shortDate() = 0;
    virtual std::string shortTime() = 0;
    // A report file was written whole, opened in the viewer or not; the command line lists them.
    virtual void reportWritten(const std::filesystem::path& /*file*/) {}
    // A step of long work done, with its count ("components read from board.net", 61); a front
    // end may show it, by default nothing does.
    virtual void progress(const std::string& /*step*/, std::size_t /*count*/) {}
};

} // namespace tw
