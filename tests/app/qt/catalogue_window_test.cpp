// "Attach part numbers…" on the tool window's context menu, as the user takes it: the menu, the
// file dialogue choosing the catalogue, the "Purchasing" sheet in the workbook window, one undo.

#include "app/qt/workbook_window.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_file.h"
#include "qt_test_registry.h"
#include "qt_test_support.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace tw::qt::test {
namespace {

// Runs step on the widget find gives as soon as the event loop shows it (a popup's or a modal
// dialogue's own loop runs meanwhile). One that never comes closes what is open, so the test fails
// instead of waiting for ever.
void whenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& step,
               int turns = 100000) {
    QTimer::singleShot(0, [=] {
        if (QWidget* w = find(); w && w->isVisible()) {
            step(w);
        } else if (turns > 0) {
            whenShown(find, step, turns - 1);
        } else {
            for (QWidget* open : {QApplication::activePopupWidget(), QApplication::activeModalWidget()})
                if (open)
                    open->close();
        }
    });
}

QWidget* popupMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QWidget* fileDialog() {
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

// Clicks the entry of the open context menu.
void clickEntry(QWidget* w, const QString& text) {
    auto* menu = static_cast<QMenu*>(w);
    for (QAction* a : menu->actions())
        if (a->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
    menu->close();
}

// Opens the tool window's context menu where the user right-clicks.
void rightClick(QWidget* window) {
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->mapToGlobal(at));
    QApplication::sendEvent(window, &event);
}

} // namespace

class CatalogueWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void attachesFromTheContextMenuAsOneStep() {
        QTemporaryDir dir;
        const std::string cat = pathFromQt(dir.filePath("parts.sqlite")).string();
        catalogue::Catalogue::open(cat, catalogue::OpenMode::Create)
            .importParts(
                catalogue::readCatalogueFile({std::string(TALLOWIN_EXAMPLES) + "/parts.csv", {}, {}, {}}));

        WindowHarness h;
        h.createBomFrom(fixture("bom_mixed_board.net"));
        sheet::Workbook& book = h.excel.workbook(1);
        const std::size_t sheets = book.sheetCount();

        bool typed = false;
        whenShown(popupMenu, [](QWidget* m) { clickEntry(m, QString::fromUtf8("Attach part numbers…")); });
        whenShown(fileDialog, [&](QWidget* d) {
            // The name typed into the dialogue's box, then its Open button.
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            auto* buttons = d->findChild<QDialogButtonBox*>("buttonBox");
            QVERIFY(edit && buttons);
            edit->setText(QString::fromStdString(cat));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
            typed = true;
        });
        rightClick(h.window.get());
        QVERIFY(typed);

        const sheet::Worksheet* purchasing = book.findSheet("Purchasing");
        QVERIFY(purchasing);
        QCOMPARE(book.sheetCount(), sheets + 1);
        QCOMPARE(book.indexOf(*purchasing), sheets + 1);
        // The BOM's 104 in O603 is the catalogue's 0.1uF capacitor in 0603.
        bool found = false;
        for (std::size_t r = 2; r <= purchasing->storedRows(); ++r)
            if (purchasing->value(r, 2) == Value("104") && purchasing->value(r, 3) == Value("O603")) {
                QCOMPARE(purchasing->value(r, 6), Value("C-100N-0603"));
                QCOMPARE(purchasing->value(r, 11), Value("matched"));
                found = true;
            }
        QVERIFY(found);
        QVERIFY(h.dialogs.messages().back().find("\"Purchasing\": ") == 0);

        WorkbookWindow& w = h.window->workbookWindow();
        QCOMPARE(w.undoStack(book).undoText(), QString("Attach part numbers"));
        auto* undo = w.findChild<QAction*>("undo"); // Edit > Undo
        QVERIFY(undo && undo->isEnabled());
        undo->trigger();
        QVERIFY(!book.findSheet("Purchasing"));
        QCOMPARE(book.sheetCount(), sheets);
    }

    void aCancelledDialogueChangesNothing() {
        WindowHarness h;
        h.createBomFrom(fixture("bom_mixed_board.net"));
        const std::size_t messages = h.dialogs.messages().size();
        bool cancelled = false;
        whenShown(popupMenu, [](QWidget* m) { clickEntry(m, QString::fromUtf8("Attach part numbers…")); });
        whenShown(fileDialog, [&](QWidget* d) {
            static_cast<QFileDialog*>(d)->reject();
            cancelled = true;
        });
        rightClick(h.window.get());
        QVERIFY(cancelled);
        QVERIFY(!h.excel.workbook(1).findSheet("Purchasing"));
        QCOMPARE(h.dialogs.messages().size(), messages);
    }
};

TW_QT_TEST(CatalogueWindowTest);

} // namespace tw::qt::test

#include "catalogue_window_test.moc"
