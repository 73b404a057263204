#include "command/questions.h"

#include "hosts/dialogs.h"

#include <algorithm>
#include <stdexcept>

namespace tw {

const std::vector<Question>& questions() {
    static const std::vector<Question> rows = {
        {question::kNetlist, QuestionKind::File, "", "FILE",
         "the netlist file of the open-file dialogue (请选择...的net文件)"},
        {question::kPrefixMode, QuestionKind::Number, "", "N",
         "prefix classification: 0 none, N classifies designators with prefixes 1..N "
         "(如果元件序号有前缀[1-9])"},
        {question::kDesign, QuestionKind::File, "", "FILE",
         "the PADS design file to open when PADS is not running"},
        {question::kPlacementReport, QuestionKind::YesNo, "no", "yes|no",
         "PADS Layout: write the placement report", "是否输出(csv,txt格式)坐标文件？"},
        {question::kMirrorBottom, QuestionKind::YesNo, "no", "yes|no",
         "PADS Layout: mirror X of bottom parts in it", "底层PositionX坐标是否镜像？"},
    };
    return rows;
}

const Question* findQuestion(std::string_view id) {
    const auto& rows = questions();
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Question& q) { return q.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

std::optional<bool> parseYesNo(std::string_view answer) {
    if (answer == "yes")
        return true;
    if (answer == "no")
        return false;
    return std::nullopt;
}

std::string helpText(const Question& q) {
    std::string text(q.help);
    if (!q.prompt.empty())
        text += " (" + std::string(q.prompt) + ")";
    return text;
}

bool askYesNo(Dialogs& dialogs, std::string_view id) {
    const Question* q = findQuestion(id);
    if (!q || q->kind != QuestionKind::YesNo)
        throw std::logic_error("no Yes/No question " + std::string(id));
    return dialogs.message(std::string(id), std::string(q->prompt), "Tallowin", Buttons::YesNo) ==
           Answer::Yes;
}

} // namespace tw
