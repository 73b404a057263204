#pragma once
// Texts a person reads (questions, notices) are marked for Qt's lupdate and translated where they
// are shown, by the window and the command line; the core itself stays without Qt. What goes into
// files (sheets, reports, designs) is never marked.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace tw {

// The context every marked text of the core is translated in.
inline constexpr const char* kShownContext = "tw";

// Texts with places %1, %2... for counts and names, filled in by fillIn().
namespace shown {
inline constexpr const char* kModifiedParts = QT_TRANSLATE_NOOP("tw", "修改了%1个元件属性");
inline constexpr const char* kLayoutModifiedParts = QT_TRANSLATE_NOOP("tw", "PCB文档修改了%1个元件属性");
inline constexpr const char* kLogicModifiedParts = QT_TRANSLATE_NOOP("tw", "SCH文档修改了%1个元件属性");
inline constexpr const char* kNoFirstSheet = QT_TRANSLATE_NOOP("tw", "%1: 没有第一张工作表(BOM)!!!");
inline constexpr const char* kCompareSheetTaken =
    QT_TRANSLATE_NOOP("tw", "%1: 第%2张工作表已叫\"%3\",对比结果要写在第2张工作表!!!");
inline constexpr const char* kNoOpenDesign =
    QT_TRANSLATE_NOOP("tw", "%1中没有打开的设计,请先打开要对比的设计!!!");
inline constexpr const char* kDesignNotRunning =
    QT_TRANSLATE_NOOP("tw", "%1没有运行,请先打开要对比的设计!!!");
inline constexpr const char* kTooFewSheets = QT_TRANSLATE_NOOP("tw", "%1: 生成BOM需要3张工作表, 只有%2张");
inline constexpr const char* kChooseNetlist = QT_TRANSLATE_NOOP("tw", "请选择%1的net文件");
} // namespace shown

// The pattern with %1, %2... replaced by the values in order.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string> values);

// A shown text in the user's language: the text itself when lookup knows it, else a pattern of
// shown:: it was filled in from, translated and filled in again; else the text unchanged.
// lookup returns its argument when it has no translation.
std::string translateShown(const std::string& text, const std::function<std::string(const char*)>& lookup);

} // namespace tw
