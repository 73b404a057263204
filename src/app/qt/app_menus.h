#pragma once
// What every window of the program offers alike: File > Quit, Help > About, the question asked
// before unsaved work is closed, and the files dropped on it.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QMessageBox;
class QMimeData;
class QWidget;

namespace tw::qt {

// The program's icon, drawn from its SVG.
QString appIconPath();

class RecentFiles;

// What a window that keeps documents does for the head of its File menu.
struct DocumentActions {
    std::function<void()> open;
    std::function<void(const QString& path)> openPath; // a recent file
    std::function<void()> save;
    std::function<void()> saveAs;
};
// File > Open..., Open Recent (from recent, named "recent"), Save (Ctrl+S), Save As (Ctrl+Shift+S).
void addDocumentActions(QMenu* file, RecentFiles& recent, const DocumentActions& actions);

// File > Quit (Ctrl+Q): closes every window, each asking for its own unsaved work first.
void addQuitAction(QMenu* file);
// Edit > Undo (Ctrl+Z) and Redo (Ctrl+Y, Ctrl+Shift+Z), named "undo" and "redo", from the
// actions of a window's undo stack or group.
void addUndoActions(QMenu* edit, QAction* undo, QAction* redo);
// Help > About.
void addHelpMenu(QMenuBar* bar, QWidget* window);
// The About box, not yet shown; its text carries the version.
std::unique_ptr<QMessageBox> makeAboutBox(QWidget* parent);

enum class UnsavedChoice { Save, Discard, Cancel };
// Asks what to do with unsaved work named in text; tests replace it.
using AskUnsaved = std::function<UnsavedChoice(const QString& text)>;
// Save / Discard / Cancel over parent; Save is the default, Escape cancels.
AskUnsaved unsavedQuestionOver(QWidget* parent);

// The local files among dropped URLs whose ending is one of endings (without the dot, any case).
QStringList droppedFiles(const QMimeData* data, const QStringList& endings);

} // namespace tw::qt
