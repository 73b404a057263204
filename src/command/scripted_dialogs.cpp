#include "command/scripted_dialogs.h"

#include "command/questions.h"
#include "common/errors.h"

namespace tw {

std::optional<std::string> ScriptedDialogs::take(const std::string& id) {
    const auto it = m_answers.find(id);
    if (id.empty() || it == m_answers.end() || it->second.empty())
        return std::nullopt;
    std::string a = it->second.front();
    if (it->second.size() > 1)
        it->second.pop_front();
    return a;
}

void ScriptedDialogs::record(Shown s) {
    if (onShown)
        onShown(s);
    m_shown.push_back(std::move(s));
}

Answer ScriptedDialogs::message(const std::string& id, const std::string& text, const std::string& title,
                                Buttons buttons) {
    Answer a = Answer::Ok;
    std::string said = "OK";
    if (buttons == Buttons::YesNo) {
        const auto given = take(id);
        // An unanswered choice takes its default: No, the default button of the commands' questions.
        const Question* q = findQuestion(id);
        const std::string_view reply = given ? std::string_view(*given) : q ? q->defaultAnswer : "no";
        const auto parsed = parseYesNo(reply);
        // A mistyped answer must not quietly count as No.
        if (!parsed)
            throw Error(id + " takes yes or no, not \"" + quoteForMessage(reply) + "\"");
        a = *parsed ? Answer::Yes : Answer::No;
        said = *parsed ? "Yes" : (given ? "No" : "No (default)");
    }
    record({"message", id, text, title, said});
    return a;
}

std::string ScriptedDialogs::input(const std::string& id, const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) {
    const auto given = take(id);
    const std::string a = given ? *given : defaultText;
    record({"input", id, prompt, title, given ? a : a + " (default)"});
    return a;
}

std::optional<std::filesystem::path> ScriptedDialogs::openFile(const std::string& id, const std::string&,
                                                               const std::string& title) {
    const auto given = take(id);
    record({"open", id, title, "", given ? *given : "(cancelled)"});
    if (!given || given->empty())
        return std::nullopt;
    return std::filesystem::path(*given);
}

std::vector<std::string> ScriptedDialogs::messages() const {
    std::vector<std::string> out;
    for (const auto& s : m_shown)
        if (s.kind == "message")
            out.push_back(s.text);
    return out;
}

} // namespace tw
