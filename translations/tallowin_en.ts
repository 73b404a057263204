<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Open &amp;Recent</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>About Tallowin</source>
        <translation>About Tallowin</translation>
    </message>
    <message>
        <source>Builds and maintains bills of materials of printed-circuit boards from Protel, OrCAD and PADS designs, as xlsx workbooks.

The command line is tallowin-cli.</source>
        <translation>Builds and maintains bills of materials of printed-circuit boards from Protel, OrCAD and PADS designs, as xlsx workbooks.

The command line is tallowin-cli.</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;About Tallowin</source>
        <translation>&amp;About Tallowin</translation>
    </message>
    <message>
        <source>Save assembly view…</source>
        <translation>Save assembly view…</translation>
    </message>
    <message>
        <source>Parts Catalogue</source>
        <translation>Parts Catalogue</translation>
    </message>
    <message>
        <source>Parts catalogue (*.sqlite *.sqlite3 *.db)</source>
        <translation>Parts catalogue (*.sqlite *.sqlite3 *.db)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Attach part numbers</source>
        <translation>Attach part numbers</translation>
    </message>
    <message>
        <source>Attach part numbers…</source>
        <translation>Attach part numbers…</translation>
    </message>
    <message>
        <source>Export for assembly…</source>
        <translation>Export for assembly…</translation>
    </message>
    <message>
        <source>Export for Assembly</source>
        <translation>Export for Assembly</translation>
    </message>
    <message>
        <source>Save Assembly View</source>
        <translation>Save Assembly View</translation>
    </message>
    <message>
        <source>Web page (*.html)</source>
        <translation>Web page (*.html)</translation>
    </message>
    <message>
        <source>Cannot print to %1.</source>
        <translation>Cannot print to %1.</translation>
    </message>
    <message>
        <source>Compare revisions: the old revision</source>
        <translation>Compare revisions: the old revision</translation>
    </message>
    <message>
        <source>Compare revisions: the new revision</source>
        <translation>Compare revisions: the new revision</translation>
    </message>
    <message>
        <source>Compare revisions…</source>
        <translation>Compare revisions…</translation>
    </message>
    <message>
        <source>Cannot change part of a merged cell (%1).</source>
        <translation>Cannot change part of a merged cell (%1).</translation>
    </message>
</context>
<context>
    <name>tw</name>
    <message>
        <source>如果元件序号有前缀[1-9],
将按前缀分类统计!!!
默认情况下,不作前缀分类处理!!!</source>
        <translation>If designators have a prefix [1-9],
parts are counted by prefix!
By default there is no prefix classification!</translation>
    </message>
    <message>
        <source>是否输出(csv,txt格式)坐标文件？</source>
        <translation>Write the placement files (csv, txt)?</translation>
    </message>
    <message>
        <source>底层PositionX坐标是否镜像？</source>
        <translation>Mirror PositionX of bottom-layer parts?</translation>
    </message>
    <message>
        <source>请确定打开的pcb文件,是由PADS转换成Protel99se或者Altium Designer的pcb源文件.</source>
        <translation>Make sure the open PCB file is the one converted from PADS to Protel99se or Altium Designer.</translation>
    </message>
    <message>
        <source>请确定打开的Excel文件,是您将要处理的文件.</source>
        <translation>Make sure the open Excel file is the one you want to process.</translation>
    </message>
    <message>
        <source>请选择打开的Excel文件中,您将要处理的文件,重新执行此命令!
或者关闭多余的Excel文件,重新执行此命令!
否则程序默认处理当前工作薄数据!!!</source>
        <translation>Choose among the open Excel files the one to process and run this command again!
Or close the other Excel files and run this command again!
Otherwise the active workbook is processed!</translation>
    </message>
    <message>
        <source>请输入参数范围在:5-20之间,
以确定元件序号占用列数。</source>
        <translation>Enter a number from 5 to 20:
the columns the designators take.</translation>
    </message>
    <message>
        <source>选择:是-按Part Layer输出
选择:否-按SMT OR DIP输出</source>
        <translation>Yes: by Part Layer
No: by SMT or DIP</translation>
    </message>
    <message>
        <source>是否在Excel中保留Part Type</source>
        <translation>Keep the Part Type rows in Excel?</translation>
    </message>
    <message>
        <source>请指定元件前缀:
默认为原有元件前缀</source>
        <translation>Part prefix:
by default each part's own prefix</translation>
    </message>
    <message>
        <source>注意:
请指定元件开始位号:</source>
        <translation>Note:
the first designator number:</translation>
    </message>
    <message>
        <source>选择:是-所选中的元件序号居中,
选择:否-所选中的元件参数居中.</source>
        <translation>Yes: centre the selected parts' designators,
No: centre the selected parts' values.</translation>
    </message>
    <message>
        <source>修改了%1个元件属性</source>
        <translation>Changed attributes of %1 parts</translation>
    </message>
    <message>
        <source>PCB文档修改了%1个元件属性</source>
        <translation>Changed attributes of %1 parts in the PCB design</translation>
    </message>
    <message>
        <source>SCH文档修改了%1个元件属性</source>
        <translation>Changed attributes of %1 parts in the schematic</translation>
    </message>
    <message>
        <source>Excel与Design中Part序号都有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!</source>
        <translation>Designators repeat both in Excel and in the design; the comparison may be wrong! Please check them and compare again, thank you!</translation>
    </message>
    <message>
        <source>Excel中Part序号有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!</source>
        <translation>Designators repeat in Excel; the comparison may be wrong! Please check them and compare again, thank you!</translation>
    </message>
    <message>
        <source>Design中Part序号有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!</source>
        <translation>Designators repeat in the design; the comparison may be wrong! Please check them and compare again, thank you!</translation>
    </message>
    <message>
        <source>对比结束!!!</source>
        <translation>Comparison finished!</translation>
    </message>
    <message>
        <source>参数设置错误!        </source>
        <translation>Wrong setting!</translation>
    </message>
    <message>
        <source>没有可生成BOM的工作簿</source>
        <translation>There is no workbook to make a BOM from</translation>
    </message>
    <message>
        <source>请选择将要打开的pcb文件</source>
        <translation>Choose the PCB file to open</translation>
    </message>
    <message>
        <source>请选择将要打开的sch文件</source>
        <translation>Choose the schematic file to open</translation>
    </message>
    <message>
        <source>%1: 没有第一张工作表(BOM)!!!</source>
        <translation>%1: there is no first sheet (BOM)!</translation>
    </message>
    <message>
        <source>%1: 第%2张工作表已叫"%3",对比结果要写在第2张工作表!!!</source>
        <translation>%1: sheet %2 is already called "%3"; the comparison is written in sheet 2!</translation>
    </message>
    <message>
        <source>%1中没有打开的设计,请先打开要对比的设计!!!</source>
        <translation>No design is open in %1: open the design to compare first!</translation>
    </message>
    <message>
        <source>%1没有运行,请先打开要对比的设计!!!</source>
        <translation>%1 is not running: open the design to compare first!</translation>
    </message>
    <message>
        <source>%1: 生成BOM需要3张工作表, 只有%2张</source>
        <translation>%1: a BOM needs 3 sheets, there are only %2</translation>
    </message>
    <message>
        <source>请选择%1的net文件</source>
        <translation>Choose the %1 netlist file</translation>
    </message>
    <message>
        <source>Excel没有运行,请先打开要对比的BOM工作簿!!!</source>
        <translation>Excel is not running: open the BOM workbook to compare first!</translation>
    </message>
    <message>
        <source>Excel中没有打开的工作簿,请先打开要对比的BOM工作簿!!!</source>
        <translation>No workbook is open: open the BOM workbook to compare first!</translation>
    </message>
    <message>
        <source>PADS没有运行,请先打开要对比的设计!!!</source>
        <translation>PADS is not running: open the design to compare first!</translation>
    </message>
    <message>
        <source>特殊BOM需要3张工作表的工作簿</source>
        <translation>The special BOM needs a workbook of 3 sheets</translation>
    </message>
    <message>
        <source>请打开需要处理的Excel格式BOM清单</source>
        <translation>Open the BOM workbook (Excel) to process</translation>
    </message>
    <message>
        <source>当前为空白工作薄</source>
        <translation>The workbook is blank</translation>
    </message>
    <message>
        <source>当前为空白工作表</source>
        <translation>The sheet is blank</translation>
    </message>
    <message>
        <source>请选择对应软件</source>
        <translation>Choose the software</translation>
    </message>
    <message>
        <source>如果是格式化现有BOM,选择软件栏则为空白项!!!
如果是输出Layout的特殊BOM,请选择Layout软件!!!</source>
        <translation>To format an existing BOM, leave the software box blank!
For the special BOM of Layout, choose Layout!</translation>
    </message>
    <message>
        <source>请选择Logic软件!!!</source>
        <translation>Choose Logic!</translation>
    </message>
    <message>
        <source>请选择对应软件!!!</source>
        <translation>Choose the software!</translation>
    </message>
    <message>
        <source>请选择由Orcad产生的Allegro格式net文件</source>
        <translation>Choose the Allegro netlist made by OrCAD</translation>
    </message>
    <message>
        <source>请选择由Orcad产生的Mentor EE格式CMP文件</source>
        <translation>Choose the Mentor EE CMP file made by OrCAD</translation>
    </message>
    <message>
        <source>请选择Orcad产生的pads格式的asc文件</source>
        <translation>Choose the PADS asc file made by OrCAD</translation>
    </message>
    <message>
        <source>请选择由Orcad产生的PCAD格式net文件</source>
        <translation>Choose the PCAD netlist made by OrCAD</translation>
    </message>
    <message>
        <source>请选择由Orcad产生的Protel2格式net文件</source>
        <translation>Choose the Protel2 netlist made by OrCAD</translation>
    </message>
    <message>
        <source>请选择Logic/Layout软件！</source>
        <translation>Choose Logic or Layout!</translation>
    </message>
    <message>
        <source>请选择Layout软件!!!</source>
        <translation>Choose Layout!</translation>
    </message>
    <message>
        <source>请打开Layout软件</source>
        <translation>Open PADS Layout</translation>
    </message>
    <message>
        <source>请打开Logic软件</source>
        <translation>Open PADS Logic</translation>
    </message>
    <message>
        <source>没有对应元件可以选择</source>
        <translation>There is no such part to select</translation>
    </message>
    <message>
        <source>请选择Protel99se或者Altium Designer的net文件</source>
        <translation>Choose the Protel99se or Altium Designer netlist</translation>
    </message>
    <message>
        <source>请打开由PADS转换成Protel99se或者Altium Designer的pcb源文件</source>
        <translation>Open the PCB file converted from PADS to Protel99se or Altium Designer</translation>
    </message>
</context>
<context>
    <name>tw::qt::DesignWindow</name>
    <message>
        <source>Designator</source>
        <translation>Designator</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Old</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>Changes made by %1: %2</source>
        <translation>Changes made by %1: %2</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Changes of the Last Command</source>
        <translation>&amp;Changes of the Last Command</translation>
    </message>
    <message>
        <source>Zoom to &amp;Selection</source>
        <translation>Zoom to &amp;Selection</translation>
    </message>
    <message>
        <source>&amp;Whole Board</source>
        <translation>&amp;Whole Board</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>PADS Layout ASCII (*.asc)</source>
        <translation>PADS Layout ASCII (*.asc)</translation>
    </message>
    <message>
        <source>PADS Logic ASCII (*.txt)</source>
        <translation>PADS Logic ASCII (*.txt)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>No design open</source>
        <translation>No design open</translation>
    </message>
    <message>
        <source>%1 parts, %2 selected</source>
        <translation>%1 parts, %2 selected</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>Parts</translation>
    </message>
</context>
<context>
    <name>tw::qt::Language</name>
    <message>
        <source>语言 (Language)</source>
        <translation>Language (语言)</translation>
    </message>
    <message>
        <source>按系统设置</source>
        <translation>As the system's locale</translation>
    </message>
    <message>
        <source>下次启动时生效</source>
        <translation>Takes effect at the next start</translation>
    </message>
</context>
<context>
    <name>tw::qt::SheetView</name>
    <message>
        <source>Typing</source>
        <translation>Typing</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Clear Contents</source>
        <translation>Clear Contents</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Clear Co&amp;ntents</source>
        <translation>Clear Co&amp;ntents</translation>
    </message>
    <message>
        <source>&amp;Insert Rows</source>
        <translation>&amp;Insert Rows</translation>
    </message>
    <message>
        <source>&amp;Delete Rows</source>
        <translation>&amp;Delete Rows</translation>
    </message>
</context>
<context>
    <name>tw::qt::ToolWindow</name>
    <message>
        <source>以下设计尚未保存:</source>
        <translation>These designs are not saved:</translation>
    </message>
    <message>
        <source>是否保存?</source>
        <translation>Save them?</translation>
    </message>
    <message>
        <source>Text &amp;encoding</source>
        <translation>Text &amp;encoding</translation>
    </message>
    <message>
        <source>&amp;Automatic (UTF-8 or GB18030)</source>
        <translation>&amp;Automatic (UTF-8 or GB18030)</translation>
    </message>
    <message>
        <source>&amp;Other...</source>
        <translation>&amp;Other...</translation>
    </message>
    <message>
        <source>"%1" is no encoding iconv knows.</source>
        <translation>"%1" is no encoding iconv knows.</translation>
    </message>
    <message>
        <source>Encoding name (as iconv knows it):</source>
        <translation>Encoding name (as iconv knows it):</translation>
    </message>
    <message>
        <source>&amp;Other (%1)...</source>
        <translation>&amp;Other (%1)...</translation>
    </message>
    <message>
        <source>&amp;About Tallowin</source>
        <translation>&amp;About Tallowin</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>以下工作簿尚未保存:</source>
        <translation>These workbooks are not saved:</translation>
    </message>
</context>
<context>
    <name>tw::qt::WorkbookWindow</name>
    <message>
        <source>The block of %1 rows and %2 columns does not fit on the sheet from %3.</source>
        <translation>The block of %1 rows and %2 columns does not fit on the sheet from %3.</translation>
    </message>
    <message>
        <source>Insert Rows</source>
        <translation>Insert Rows</translation>
    </message>
    <message>
        <source>Delete Rows</source>
        <translation>Delete Rows</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Open in Spreadsheet &amp;Application</source>
        <translation>Open in Spreadsheet &amp;Application</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>&amp;Close Workbook</source>
        <translation>&amp;Close Workbook</translation>
    </message>
    <message>
        <source>Close &amp;Window</source>
        <translation>Close &amp;Window</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Clear Co&amp;ntents</source>
        <translation>Clear Co&amp;ntents</translation>
    </message>
    <message>
        <source>&amp;Insert Rows</source>
        <translation>&amp;Insert Rows</translation>
    </message>
    <message>
        <source>&amp;Delete Rows</source>
        <translation>&amp;Delete Rows</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Excel workbook (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>"%1" is blank: there is nothing to print.</source>
        <translation>"%1" is blank: there is nothing to print.</translation>
    </message>
</context>
</TS>