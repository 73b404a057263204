#pragma once
// The file dialogues of the actions that write results for other programs (Export for assembly,
// Save assembly view), one set shared by every window that offers them; tests replace them.

#include <QString>

#include <functional>

class QWidget;

namespace tw::qt {

struct FileQuestions {
    // The folder to export into, starting at start; empty for a cancel.
    std::function<QString(QWidget* over, const QString& start)> exportFolder;
    // The file to save the assembly view as, suggested first; empty for a cancel.
    std::function<QString(QWidget* over, const QString& suggested)> assemblyViewPage;
};

// The system's dialogues.
FileQuestions systemFileQuestions();

} // namespace tw::qt
