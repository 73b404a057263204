#include "command/questions.h"

#include "common/shown_text.h"
#include "hosts/dialogs.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace tw {

const std::vector<Question>& questions() {
    static const std::vector<Question> rows = {
        {question::kNetlist, QuestionKind::File, "", "FILE",
         "the netlist file of the open-file dialogue (请选择...的net文件)"},
        {question::kPrefixMode, QuestionKind::Number, "", "N",
         "prefix classification: 0 none, N classifies designators with prefixes 1..N",
         QT_TRANSLATE_NOOP("tw",
                           "如果元件序号有前缀[1-9],\n将按前缀分类统计!!!\n默认情况下,不作前缀分类处理!!!")},
        {question::kDesign, QuestionKind::File, "", "FILE",
         "the PADS design file to open when PADS is not running"},
        {question::kPlacementReport, QuestionKind::YesNo, "no", "yes|no",
         "PADS Layout: write the placement report",
         QT_TRANSLATE_NOOP("tw", "是否输出(csv,txt格式)坐标文件？")},
        {question::kMirrorBottom, QuestionKind::YesNo, "no", "yes|no",
         "PADS Layout: mirror X of bottom parts in it",
         QT_TRANSLATE_NOOP("tw", "底层PositionX坐标是否镜像？")},
        {question::kConfirmBoard, QuestionKind::YesNo, "no", "yes|no",
         "PADS-Protel: the open board is the one converted to Protel",
         QT_TRANSLATE_NOOP("tw",
                           "请确定打开的pcb文件,是由PADS转换成Protel99se或者Altium Designer的pcb源文件.")},
        {question::kConfirmWorkbook, QuestionKind::YesNo, "no", "yes|no",
         "Format BOM, one workbook open: it is the one to process",
         QT_TRANSLATE_NOOP("tw", "请确定打开的Excel文件,是您将要处理的文件.")},
        {question::kChooseWorkbook, QuestionKind::YesNo, "no", "yes|no",
         "Format BOM, several workbooks open: yes stops to choose one, no goes on with the active one",
         QT_TRANSLATE_NOOP("tw", "请选择打开的Excel文件中,您将要处理的文件,重新执行此命令!\n"
                                 "或者关闭多余的Excel文件,重新执行此命令!\n"
                                 "否则程序默认处理当前工作薄数据!!!")},
        {question::kRefDesColumns, QuestionKind::Number, "5", "N",
         "Format BOM: designator columns of the Special BOM, 5 to 20",
         QT_TRANSLATE_NOOP("tw", "请输入参数范围在:5-20之间,\n以确定元件序号占用列数。"), 5, 20},
        {question::kSplitByLayer, QuestionKind::YesNo, "no", "yes|no",
         "board BOM: yes by part layer, no by SMT or DIP",
         QT_TRANSLATE_NOOP("tw", "选择:是-按Part Layer输出\n选择:否-按SMT OR DIP输出")},
        {question::kKeepPartType, QuestionKind::YesNo, "no", "yes|no",
         "board BOM: keep the class heading rows", QT_TRANSLATE_NOOP("tw", "是否在Excel中保留Part Type")},
        {question::kRenumberPrefix, QuestionKind::Text, "", "TEXT",
         "Rename: the prefix of the new names; empty keeps each part's own",
         QT_TRANSLATE_NOOP("tw", "请指定元件前缀:\n默认为原有元件前缀")},
        {question::kRenumberStart, QuestionKind::Number, "1", "N",
         "Rename: the first number, -32768 to 32767", QT_TRANSLATE_NOOP("tw", "注意:\n请指定元件开始位号:")},
        {question::kCenterRefDes, QuestionKind::YesNo, "yes", "yes|no",
         "Align: yes centres the designator labels, no the value labels",
         QT_TRANSLATE_NOOP("tw", "选择:是-所选中的元件序号居中,\n选择:否-所选中的元件参数居中.")},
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
    // A prompt of two lines stays on the help's one line.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

namespace {

const Question& tableQuestion(std::string_view id, std::initializer_list<QuestionKind> kinds) {
    const Question* q = findQuestion(id);
    if (!q || std::find(kinds.begin(), kinds.end(), q->kind) == kinds.end())
        throw std::logic_error("no such question to ask: " + std::string(id));
    return *q;
}

} // namespace

std::string askInput(Dialogs& dialogs, std::string_view id) {
    const Question& q = tableQuestion(id, {QuestionKind::Number, QuestionKind::Text});
    return dialogs.input(std::string(id), std::string(q.prompt), "Tallowin", std::string(q.defaultAnswer));
}

bool askYesNo(Dialogs& dialogs, std::string_view id) {
    const Question& q = tableQuestion(id, {QuestionKind::YesNo});
    return dialogs.message(std::string(id), std::string(q.prompt), "Tallowin", Buttons::YesNo) == Answer::Yes;
}

} // namespace tw
