#include "app/qt/language.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/workbook_window.h"
#include "common/shown_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>

using namespace tw;
using namespace tw::qt;
using namespace tw::qt::test;

namespace {

// What a box that showed said, read as a person reads it, then answered by a click on the
// button of that text (or Escape when it has none).
struct BoxReader final : QObject {
    QString click;
    QString text;
    QStringList buttons;
    bool seen = false;

    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = qobject_cast<QDialog*>(o);
        if (!box || e->type() != QEvent::Show || seen)
            return false;
        seen = true;
        QMetaObject::invokeMethod(
            box,
            [this, b = QPointer<QDialog>(box)] {
                if (!b)
                    return;
                if (auto* m = qobject_cast<QMessageBox*>(b.data()))
                    text = m->text();
                else if (auto* in = qobject_cast<QInputDialog*>(b.data()))
                    text = in->labelText();
                QAbstractButton* target = nullptr;
                for (QAbstractButton* button : b->findChildren<QAbstractButton*>()) {
                    buttons << button->text().remove('&');
                    if (button->text().remove('&') == click)
                        target = button;
                }
                if (target)
                    QTest::mouseClick(target, Qt::LeftButton);
                else
                    QTest::keyClick(b, Qt::Key_Escape);
            },
            Qt::QueuedConnection);
        return false;
    }
};

// The entries of the window's context menu, as the right click shows them.
QStringList contextMenuEntries(QWidget* on) {
    struct Lister final : QObject {
        QStringList entries;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* menu = qobject_cast<QMenu*>(o);
            if (!menu || e->type() != QEvent::Show || !entries.isEmpty())
                return false;
            for (QAction* a : menu->actions())
                entries << a->text().remove('&');
            QMetaObject::invokeMethod(
                menu,
                [m = QPointer<QMenu>(menu)] {
                    if (m)
                        m->close();
                },
                Qt::QueuedConnection);
            return false;
        }
    } lister;
    qApp->installEventFilter(&lister);
    const QPoint at = on->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, on->mapToGlobal(at));
    QApplication::sendEvent(on, &menu);
    qApp->removeEventFilter(&lister);
    return lister.entries;
}

struct Spoken {
    const char* lang;
    const char* languageMenu;
    const char* languageNote;
    const char* done;
    const char* question;
    const char* unsaved;
};

// The same window in each language: the source Chinese, and the English of the translation.
const Spoken kLanguages[] = {
    {"zh", "语言 (Language)", "下次启动时生效", "对比结束!!!", "是否输出(csv,txt格式)坐标文件？",
     "以下工作簿尚未保存:"},
    {"en", "Language (语言)", "Takes effect at the next start", "Comparison finished!",
     "Write the placement files (csv, txt)?", "These workbooks are not saved:"},
};

} // namespace

namespace tw::qt::test {

class LanguageWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { useLanguage("zh"); }

    // The window's menu, a command's question and done message, and the quit prompt speak the
    // language chosen; the Chinese are the texts' own.
    void windowSpeaksTheLanguageChosen() {
        for (const Spoken& s : kLanguages) {
            useLanguage(s.lang);
            WindowHarness h;
            h.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
            QVERIFY2(contextMenuEntries(h.window.get()).contains(s.languageMenu), s.lang);
            // The choice says when it takes effect.
            auto* languages = h.window->findChild<QMenu*>("languageMenu");
            QVERIFY(languages);
            QCOMPARE(languages->actions().value(0)->text(), QString::fromUtf8(s.languageNote));

            QtDialogs dialogs(h.window.get());
            BoxReader reader;
            reader.click = "OK";
            qApp->installEventFilter(&reader);
            QCOMPARE(dialogs.message("", "对比结束!!!", "Tallowin", Buttons::Ok), Answer::Ok);
            qApp->removeEventFilter(&reader);
            QVERIFY2(reader.seen, s.lang);
            QCOMPARE(reader.text, QString::fromUtf8(s.done));

            BoxReader asked;
            asked.click = "No";
            qApp->installEventFilter(&asked);
            QCOMPARE(dialogs.message(question::kPlacementReport, "是否输出(csv,txt格式)坐标文件？",
                                     "Tallowin", Buttons::YesNo),
                     Answer::No);
            qApp->removeEventFilter(&asked);
            QCOMPARE(asked.text, QString::fromUtf8(s.question));

            // A count filled into a translated pattern keeps its value.
            BoxReader count;
            count.click = "OK";
            qApp->installEventFilter(&count);
            dialogs.message("", fillIn(shown::kModifiedParts, {"19"}), "Tallowin", Buttons::Ok);
            qApp->removeEventFilter(&count);
            QVERIFY2(count.text.contains("19"), qPrintable(count.text));
            QCOMPARE(count.text.startsWith("Changed"), std::string_view(s.lang) == "en");

            h.window->askUnsaved = unsavedQuestionOver(h.window.get());
            h.window->workbookWindow().askUnsaved = unsavedQuestionOver(&h.window->workbookWindow());
            h.excel.start();
            h.excel.addWorkbook().sheet(1).setValue(1, 1, Value("x"));
            h.window->refreshWorkbooks();
            BoxReader prompt;
            prompt.click = "Cancel";
            qApp->installEventFilter(&prompt);
            h.window->workbookWindow().findChild<QAction*>("quit")->trigger();
            qApp->removeEventFilter(&prompt);
            QVERIFY2(prompt.seen, s.lang);
            QVERIFY2(prompt.text.startsWith(QString::fromUtf8(s.unsaved)), qPrintable(prompt.text));
            QVERIFY2(prompt.buttons.contains("Cancel"), qPrintable(prompt.buttons.join(',')));
            QVERIFY(h.window->isVisible()); // Cancel keeps the work open
            h.window->askUnsaved = [](const QString&) { return UnsavedChoice::Discard; };
            h.window->workbookWindow().askUnsaved = h.window->askUnsaved;
        }
    }

    // The menu's choice is saved and wins over the locale at the next start; "按系统设置" gives
    // the choice back to the locale.
    void menuChoiceHoldsAtTheNextStart() {
        WindowHarness h;
        auto* english = h.window->findChild<QAction*>("language-en");
        auto* locale = h.window->findChild<QAction*>("language-locale");
        QVERIFY(english && locale);
        english->trigger();
        useLanguage("");
        QCOMPARE(shownText("对比结束!!!"), QString("Comparison finished!"));
        useLanguage("zh"); // --lang wins over the saved choice
        QCOMPARE(shownText("对比结束!!!"), QString::fromUtf8("对比结束!!!"));
        locale->trigger();
        useLanguage("");
        const bool englishLocale = QLocale::system().uiLanguages().value(0).startsWith("en");
        QCOMPARE(shownText("对比结束!!!"),
                 englishLocale ? QString("Comparison finished!") : QString::fromUtf8("对比结束!!!"));
    }
};

} // namespace tw::qt::test

TW_QT_TEST(LanguageWindowTest);
#include "language_window_test.moc"
