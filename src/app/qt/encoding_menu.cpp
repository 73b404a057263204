#include "app/qt/tool_window.h"

#include "app/qt/qt_text.h"
#include "app/qt/recent_files.h"
#include "common/text_encoding.h"
#include "hosts/dialogs.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

// "Text encoding" on the window's context menu: how netlists and PADS designs are read.
namespace tw::qt {
namespace {

// The encodings the menu offers by name; any other that iconv knows is typed under "Other...".
const char* const kEncodings[] = {"UTF-8",  "GB18030", "Big5",   "Shift_JIS",  "EUC-KR", "CP1250",
                                  "CP1251", "CP1252",  "KOI8-R", "ISO-8859-1", "UTF-16"};

} // namespace

QAction* ToolWindow::addEncodingMenu() {
    m_encodings = new QMenu(tr("Text &encoding"), this);
    m_encodings->setObjectName("textEncoding");
    auto add = [this](const QString& text, const QString& name) {
        QAction* a = m_encodings->addAction(text, this, [this, name] { chooseTextEncoding(name); });
        a->setCheckable(true);
        a->setData(name);
    };
    add(tr("&Automatic (UTF-8 or GB18030)"), QString());
    m_encodings->addSeparator();
    for (const char* name : kEncodings)
        add(QString::fromLatin1(name), QString::fromLatin1(name));
    m_encodings->addSeparator();
    QAction* other = m_encodings->addAction(tr("&Other..."), this, [this] {
        if (const auto name = askEncodingName())
            if (!chooseTextEncoding(name->trimmed()))
                m_ctx.dialogs.notify(fromQt(tr("\"%1\" is no encoding iconv knows.").arg(name->trimmed())));
    });
    other->setObjectName("otherEncoding");
    askEncodingName = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(this, "Tallowin", tr("Encoding name (as iconv knows it):"),
                                                   QLineEdit::Normal, toQt(m_ctx.textEncoding), &ok);
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    // The choice of the last run, unless iconv no longer knows it.
    const QString saved = savedTextEncoding();
    if (knownEncoding(fromQt(saved)))
        setTextEncoding(m_ctx, fromQt(saved));
    markEncoding();
    return m_encodings->menuAction();
}

bool ToolWindow::chooseTextEncoding(const QString& name) {
    if (!knownEncoding(fromQt(name)))
        return false;
    setTextEncoding(m_ctx, fromQt(name));
    saveTextEncoding(name);
    markEncoding();
    return true;
}

// The chosen entry checked; a typed name shows on "Other...".
void ToolWindow::markEncoding() {
    const QString chosen = toQt(m_ctx.textEncoding);
    bool listed = false;
    for (QAction* a : m_encodings->actions()) {
        if (!a->isCheckable())
            continue;
        const bool on = a->data().toString() == chosen;
        a->setChecked(on);
        listed = listed || on;
    }
    if (QAction* other = m_encodings->findChild<QAction*>("otherEncoding"))
        other->setText(listed ? tr("&Other...") : tr("&Other (%1)...").arg(chosen));
}

} // namespace tw::qt
