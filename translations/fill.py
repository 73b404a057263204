#!/usr/bin/env python3
"""Fills tallowin_en.ts: the English of the Chinese texts; texts already in English stay as they are.
Run after `ninja -C build update_translations` when a shown text is added."""
import sys
import xml.etree.ElementTree as ET

ENGLISH = {
    "如果元件序号有前缀[1-9],\n将按前缀分类统计!!!\n默认情况下,不作前缀分类处理!!!":
        "If designators have a prefix [1-9],\nparts are counted by prefix!\nBy default there is no prefix classification!",
    "是否输出(csv,txt格式)坐标文件？": "Write the placement files (csv, txt)?",
    "底层PositionX坐标是否镜像？": "Mirror PositionX of bottom-layer parts?",
    "请确定打开的pcb文件,是由PADS转换成Protel99se或者Altium Designer的pcb源文件.":
        "Make sure the open PCB file is the one converted from PADS to Protel99se or Altium Designer.",
    "请确定打开的Excel文件,是您将要处理的文件.": "Make sure the open Excel file is the one you want to process.",
    "请选择打开的Excel文件中,您将要处理的文件,重新执行此命令!\n或者关闭多余的Excel文件,重新执行此命令!\n否则程序默认处理当前工作薄数据!!!":
        "Choose among the open Excel files the one to process and run this command again!\n"
        "Or close the other Excel files and run this command again!\n"
        "Otherwise the active workbook is processed!",
    "请输入参数范围在:5-20之间,\n以确定元件序号占用列数。":
        "Enter a number from 5 to 20:\nthe columns the designators take.",
    "选择:是-按Part Layer输出\n选择:否-按SMT OR DIP输出": "Yes: by Part Layer\nNo: by SMT or DIP",
    "是否在Excel中保留Part Type": "Keep the Part Type rows in Excel?",
    "请指定元件前缀:\n默认为原有元件前缀": "Part prefix:\nby default each part's own prefix",
    "注意:\n请指定元件开始位号:": "Note:\nthe first designator number:",
    "选择:是-所选中的元件序号居中,\n选择:否-所选中的元件参数居中.":
        "Yes: centre the selected parts' designators,\nNo: centre the selected parts' values.",
    "修改了%1个元件属性": "Changed attributes of %1 parts",
    "PCB文档修改了%1个元件属性": "Changed attributes of %1 parts in the PCB design",
    "SCH文档修改了%1个元件属性": "Changed attributes of %1 parts in the schematic",
    "Excel与Design中Part序号都有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!":
        "Designators repeat both in Excel and in the design; the comparison may be wrong! Please check them and compare again, thank you!",
    "Excel中Part序号有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!":
        "Designators repeat in Excel; the comparison may be wrong! Please check them and compare again, thank you!",
    "Design中Part序号有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!":
        "Designators repeat in the design; the comparison may be wrong! Please check them and compare again, thank you!",
    "对比结束!!!": "Comparison finished!",
    "参数设置错误!        ": "Wrong setting!",
    "语言 (Language)": "Language (语言)",
    "按系统设置": "As the system's locale",
    "下次启动时生效": "Takes effect at the next start",
    "以下设计尚未保存:": "These designs are not saved:",
    "是否保存?": "Save them?",
    "以下工作簿尚未保存:": "These workbooks are not saved:",
    "请打开需要处理的Excel格式BOM清单": "Open the BOM workbook (Excel) to process",
    "当前为空白工作薄": "The workbook is blank",
    "当前为空白工作表": "The sheet is blank",
    "特殊BOM需要3张工作表的工作簿": "The special BOM needs a workbook of 3 sheets",
    "Excel没有运行,请先打开要对比的BOM工作簿!!!": "Excel is not running: open the BOM workbook to compare first!",
    "Excel中没有打开的工作簿,请先打开要对比的BOM工作簿!!!": "No workbook is open: open the BOM workbook to compare first!",
    "PADS没有运行,请先打开要对比的设计!!!": "PADS is not running: open the design to compare first!",
    "%1: 没有第一张工作表(BOM)!!!": "%1: there is no first sheet (BOM)!",
    "%1: 第%2张工作表已叫\"%3\",对比结果要写在第2张工作表!!!":
        "%1: sheet %2 is already called \"%3\"; the comparison is written in sheet 2!",
    "%1中没有打开的设计,请先打开要对比的设计!!!": "No design is open in %1: open the design to compare first!",
    "%1没有运行,请先打开要对比的设计!!!": "%1 is not running: open the design to compare first!",
    "%1: 生成BOM需要3张工作表, 只有%2张": "%1: a BOM needs 3 sheets, there are only %2",
    "请选择%1的net文件": "Choose the %1 netlist file",
    "请选择Logic/Layout软件！": "Choose Logic or Layout!",
    "请打开Layout软件": "Open PADS Layout",
    "请打开Logic软件": "Open PADS Logic",
    "没有对应元件可以选择": "There is no such part to select",
    "请选择Layout软件!!!": "Choose Layout!",
    "没有可生成BOM的工作簿": "There is no workbook to make a BOM from",
    "请选择对应软件": "Choose the software",
    "如果是格式化现有BOM,选择软件栏则为空白项!!!\n如果是输出Layout的特殊BOM,请选择Layout软件!!!":
        "To format an existing BOM, leave the software box blank!\nFor the special BOM of Layout, choose Layout!",
    "请选择Logic软件!!!": "Choose Logic!",
    "请选择对应软件!!!": "Choose the software!",
    "请选择将要打开的pcb文件": "Choose the PCB file to open",
    "请选择将要打开的sch文件": "Choose the schematic file to open",
    "请选择由Orcad产生的Allegro格式net文件": "Choose the Allegro netlist made by OrCAD",
    "请选择由Orcad产生的Mentor EE格式CMP文件": "Choose the Mentor EE CMP file made by OrCAD",
    "请选择由Orcad产生的PCAD格式net文件": "Choose the PCAD netlist made by OrCAD",
    "请选择由Orcad产生的Protel2格式net文件": "Choose the Protel2 netlist made by OrCAD",
    "请选择Orcad产生的pads格式的asc文件": "Choose the PADS asc file made by OrCAD",
    "请选择Protel99se或者Altium Designer的net文件": "Choose the Protel99se or Altium Designer netlist",
    "请打开由PADS转换成Protel99se或者Altium Designer的pcb源文件":
        "Open the PCB file converted from PADS to Protel99se or Altium Designer",
}

path = sys.argv[1]
tree = ET.parse(path)
for m in tree.getroot().iter("message"):
    source = m.find("source").text or ""
    t = m.find("translation")
    if any(ord(ch) > 0x2E80 for ch in source):
        if source not in ENGLISH:
            continue  # left unfinished: the test names it
        t.text = ENGLISH[source]
    else:
        t.text = source
    t.attrib.pop("type", None)
tree.write(path, encoding="utf-8", xml_declaration=True)
