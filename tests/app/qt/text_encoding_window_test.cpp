// The tool window's "Text encoding" choice: what the commands and the PADS hosts read with, kept
// for the next run.

#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/tool_window.h"
#include "command/questions.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/workbook.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace tw::qt::test {
namespace {

QAction* encodingEntry(ToolWindow& w, const QString& text) {
    auto* menu = w.findChild<QMenu*>("textEncoding");
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions())
        if (a->text().remove('&') == text)
            return a;
    return nullptr;
}

} // namespace

class TextEncodingWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void chosenEncodingReadsNetlistsAndDesignsAndIsKept() {
        {
            pads::PadsHosts pads; // outlives the windows, as usePads asks
            WindowHarness h;
            h.window->usePads(pads);
            QVERIFY(h.window->actions().contains(h.window->findChild<QMenu*>("textEncoding")->menuAction()));
            QAction* automatic = encodingEntry(*h.window, "Automatic (UTF-8 or GB18030)");
            QVERIFY(automatic && automatic->isChecked());
            QAction* cyrillic = encodingEntry(*h.window, "CP1251");
            QVERIFY(cyrillic);
            cyrillic->trigger();
            QVERIFY(cyrillic->isChecked());
            QVERIFY(!automatic->isChecked());
            QCOMPARE(h.window->context().textEncoding, std::string("CP1251"));
            QCOMPARE(pads.layout.textEncoding, std::string("CP1251"));

            h.dialogs.answer(question::kNetlist, fixture("protel99se_cp1251_cyrillic_comments.net"));
            h.dialogs.answer(question::kPrefixMode, "0");
            h.window->findChild<QComboBox*>("Combo1")->setEditText("Protel99se");
            h.window->findChild<QPushButton*>("Command1")->click();
            QVERIFY(h.excel.activeWorkbook());
            QCOMPARE(h.excel.activeWorkbook()->sheet("List Report").value(2, 2), Value("Резистор 10K"));
        }
        {
            WindowHarness next; // the next run of the program
            QCOMPARE(next.window->context().textEncoding, std::string("CP1251"));
            QVERIFY(encodingEntry(*next.window, "CP1251")->isChecked());

            // A name iconv does not know is said and changes nothing.
            next.window->askEncodingName = [] { return std::optional<QString>("NO-SUCH-CODEPAGE"); };
            encodingEntry(*next.window, "Other...")->trigger();
            QCOMPARE(next.dialogs.messages(),
                     std::vector<std::string>{"\"NO-SUCH-CODEPAGE\" is no encoding iconv knows."});
            QCOMPARE(next.window->context().textEncoding, std::string("CP1251"));
            QVERIFY(encodingEntry(*next.window, "CP1251")->isChecked());
            next.window->askEncodingName = [] { return std::optional<QString>(" CP866 "); };
            encodingEntry(*next.window, "Other...")->trigger();
            QCOMPARE(next.window->context().textEncoding, std::string("CP866"));
            QVERIFY(encodingEntry(*next.window, "Other (CP866)..."));

            encodingEntry(*next.window, "Automatic (UTF-8 or GB18030)")->trigger();
            QCOMPARE(next.window->context().textEncoding, std::string());
        }
        WindowHarness last;
        QCOMPARE(last.window->context().textEncoding, std::string());
    }
};

TW_QT_TEST(TextEncodingWindowTest);

} // namespace tw::qt::test

#include "text_encoding_window_test.moc"
