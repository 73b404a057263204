// The catalogue in an SQLite file: import from CSV and xlsx by headings, the checks that keep a
// bad file out whole, the house notation a BOM line is found by, the schema's versions, WAL.

#include "catalogue/catalogue_test_support.h"
#include "catalogue/schema.h"
#include "common/errors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

using catalogue::Catalogue;
using catalogue::MatchKey;
using catalogue::OpenMode;
using catalogue::Part;
using test::partLines;
using test::partNumbers;

std::string fixture(const char* name) {
    return std::string(TALLOWIN_TEST_DATA) + "/" + name;
}

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

bool has(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(CatalogueImport, MappedHeadingsOfACsvGiveTheFieldsAndTheRestStaysAttributes) {
    const auto parts = catalogue::readCatalogueFile(
        {fixture("catalogue_mapped_headings.csv"), "Item=Part Number, Val=Value,Notes=Description", {}, {}});
    // Category, Package, Mfr, Mfr P/N, Vendor and Vendor P/N are other names of fields; LCSC is none.
    EXPECT_EQ(partLines(parts),
              (std::vector<std::string>{"P-100 | Capacitor | 0.1uF | 0603 | Samsung | CL10B104KB8NNNC | LCSC "
                                        "| C1591 | X7R, 50 V | LCSC=C1591",
                                        "P-101 | Resister | 4.7K | R0805 | Yageo | RC0805FR-074K7L | LCSC | "
                                        "C17673 | say \"1%\" | LCSC=C17673",
                                        "P-102 |  | LM358 | SOIC-8 | TI | LM358DR |  |  | dual\nop-amp"}));

    test::ScratchDir dir;
    Catalogue cat = Catalogue::open(dir.file("parts.sqlite").string(), OpenMode::Create);
    const auto first = cat.importParts(parts);
    EXPECT_EQ(first.added, 3u);
    EXPECT_EQ(partLines(cat.parts()), partLines(parts));
    // Importing again replaces the parts of the same numbers and adds the new ones.
    auto again = parts;
    again[0].manufacturer = "Murata";
    again.push_back({.partNumber = "P-103", .value = "10K", .decal = "0402"});
    const auto second = cat.importParts(again);
    EXPECT_EQ(second.added, 1u);
    EXPECT_EQ(second.updated, 3u);
    EXPECT_EQ(cat.part("P-100")->manufacturer, "Murata");
    EXPECT_EQ(cat.parts().size(), 4u);
}

// The CSVs spreadsheets write: a semicolon where the comma is the decimal mark, tabs, a quoted
// line end, a byte-order mark, this program's own mark before a formula-like text.
TEST(CatalogueImport, CsvShapesOfOtherPrograms) {
    struct Case {
        const char* text;
        const char* line; // of the one part
    };
    const Case cases[] = {
        {"Part Number;Value;Decal\r\nA1;4,7K;0603\r\n", "A1 |  | 4,7K | 0603 |  |  |  |  | "},
        {"Part Number\tValue\tDecal\nA1\t10K\t0603\n", "A1 |  | 10K | 0603 |  |  |  |  | "},
        {"\xEF\xBB\xBFPart Number,Description\n A1 ,\"two\nlines\"\n",
         "A1 |  |  |  |  |  |  |  | two\nlines"},
        {"Part Number,Value\nA1,'=1+2\n", "A1 |  | =1+2 |  |  |  |  |  | "},
        {"Part Number,Value\nA1,'100\n", "A1 |  | '100 |  |  |  |  |  | "},
        {"Title row is blank below\n\npn,value\nA1,1K\n", nullptr},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.line) {
            EXPECT_TRUE(
                has(errorOf([&] { test::csvParts(dir, "t.csv", c.text); }), "no column of part numbers"));
            continue;
        }
        const auto parts = test::csvParts(dir, "t.csv", c.text);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(test::partLine(parts[0]), c.line);
    }
}

TEST(CatalogueImport, AnXlsxSheetAsOpenpyxlWritesIt) {
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3 with openpyxl to write the sheet";
    test::ScratchDir dir;
    const auto xlsx = dir.file("stock.xlsx");
    // Numbers as numbers (a part number 300110, a value 100), the parts on the second sheet.
    const auto made = test::runProcess(
        "/usr/bin/python3",
        {"-c",
         "import openpyxl,sys\nwb=openpyxl.Workbook()\nwb.active.title='Notes'\nws=wb.create_sheet('Stock')\n"
         "ws.append(['P/"
         "N','Value','Footprint','MFR','LCSC'])\nws.append([300110,100,'0603','Yageo','C22775'])\n"
         "ws.append([None,None,None,None,None])\nws.append(['R-1K','1K','R0805',None,'C17513'])\nwb.save(sys."
         "argv[1])",
         xlsx.string()});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    const auto parts = catalogue::readCatalogueFile({xlsx, "", "Stock", ""});
    EXPECT_EQ(partLines(parts),
              (std::vector<std::string>{"300110 |  | 100 | 0603 | Yageo |  |  |  |  | LCSC=C22775",
                                        "R-1K |  | 1K | R0805 |  |  |  |  |  | LCSC=C17513"}));
    const std::string noSheet = errorOf([&] { catalogue::readCatalogueFile({xlsx, "", "Parts", ""}); });
    EXPECT_TRUE(has(noSheet, "has no sheet \"Parts\"; its sheets: \"Notes\", \"Stock\"")) << noSheet;
    // A bad row of a sheet is named by its row.
    const auto bad = dir.file("bad.xlsx");
    ASSERT_EQ(test::runProcess(
                  "/usr/bin/python3",
                  {"-c",
                   "import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\nws.title='Parts'\n"
                   "ws.append(['Part Number','Value'])\nws.append(['A','1K'])\nws.append([None,'2K'])\n"
                   "wb.save(sys.argv[1])",
                   bad.string()})
                  .exitCode,
              0);
    const std::string why = errorOf([&] { catalogue::readCatalogueFile({bad, "", "", ""}); });
    EXPECT_EQ(why, bad.string() + ", sheet \"Parts\", row 3: no part number");
}

// A file with any fault is refused whole, naming where: the catalogue keeps what it had.
TEST(CatalogueImport, BadFilesNameTheLineAndNothingIsImported) {
    test::ScratchDir dir;
    struct Case {
        std::string file;
        std::string map;
        std::string message; // a part of it
    };
    const std::string noPn = fixture("catalogue_no_part_number_line_4.csv");
    const std::string twice = fixture("catalogue_part_number_on_lines_2_and_6.csv");
    const std::vector<Case> cases = {
        {noPn, "", noPn + ", line 4: no part number"},
        {twice, "", twice + ", line 6: the part number \"R1K\" is on line 2 too"},
        {dir.write("q.csv", "Part Number,Value\nA,\"10K\nB,1K\n").string(), "",
         "q.csv, line 2: a quoted cell that never closes"},
        {dir.write("a.csv", "Part Number,Value\nA,\"10\"K\n").string(), "",
         "a.csv, line 2: text after the closing quote"},
        {dir.write("x.csv", "Part Number,Value\nA,1K,0603\n").string(), "",
         "x.csv, line 2: a cell under no heading: 0603"},
        {dir.write("n.csv", "Item,Value\nA,1K\n").string(), "",
         "n.csv, line 1: no column of part numbers among the headings \"Item\", \"Value\""},
        {dir.write("m.csv", "Item,Value\nA,1K\n").string(), "Code=Part Number", "--map: "},
        {dir.write("d.csv", "Part Number,Package,Footprint\nA,0603,0603\n").string(), "",
         "d.csv, line 1: the columns \"Package\" and \"Footprint\" both give the Decal"},
        {dir.write("e.csv", "Part Number,Value\nA,1K\n").string(), "Value",
         "--map \"Value\": \"Value\" is no HEADING=FIELD pair"},
        {dir.write("g.csv", std::string("Part Number,Value\nA,1K\xff\xfe\n")).string(), "",
         "g.csv, line 2: bytes that are not UTF-8"},
    };
    Catalogue cat = Catalogue::open(dir.file("parts.sqlite").string(), OpenMode::Create);
    cat.importParts({{.partNumber = "KEEP", .value = "1K", .decal = "0603"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string why = errorOf([&] {
            cat.importParts(catalogue::readCatalogueFile({c.file, c.map, {}, {}}));
        });
        EXPECT_TRUE(has(why, c.message)) << why;
        EXPECT_EQ(partNumbers(cat.parts()), std::vector<std::string>{"KEEP"});
    }
}

// A failure inside the transaction (here a trigger of the database refusing one part, as a full
// disk or a lost server would fail) takes back the parts written before it.
TEST(CatalogueImport, AFailedImportLeavesTheCatalogueAsItWas) {
    test::ScratchDir dir;
    const std::string file = dir.file("parts.sqlite").string();
    {
        Catalogue cat = Catalogue::open(file, OpenMode::Create);
        cat.importParts({{.partNumber = "OLD", .value = "1K", .decal = "0603", .manufacturer = "Yageo"}});
        cat.connection().run(
            "CREATE TRIGGER refuse BEFORE INSERT ON tallowin_parts WHEN NEW.part_number = 'P-150' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    std::vector<Part> parts;
    for (int i = 0; i < 200; ++i)
        parts.push_back({.partNumber = "P-" + std::to_string(i), .value = "10K", .decal = "0603"});
    parts.push_back({.partNumber = "OLD", .value = "2K", .decal = "0805", .manufacturer = "changed"});
    Catalogue cat = Catalogue::open(file, OpenMode::Existing);
    EXPECT_TRUE(has(errorOf([&] { cat.importParts(parts); }), "refused"));
    EXPECT_EQ(partLines(cat.parts()), std::vector<std::string>{"OLD |  | 1K | 0603 | Yageo |  |  |  | "});
}

// One program reads a consistent catalogue while another has written much of an import it has not
// committed: the reader neither waits nor sees half of it.
TEST(CatalogueImport, AReaderSeesTheCatalogueAsItWasWhileAnImportWrites) {
    test::ScratchDir dir;
    const std::string file = dir.file("parts.sqlite").string();
    Catalogue reader = Catalogue::open(file, OpenMode::Create);
    reader.importParts({{.partNumber = "FIRST", .value = "1K", .decal = "0603"}});
    EXPECT_EQ(reader.connection().run("PRAGMA journal_mode")[0][0], "wal");
    reader.connection().run("PRAGMA busy_timeout = 200"); // a reader made to wait fails soon

    auto writer = catalogue::openSqlite(file, OpenMode::Existing);
    writer->run("PRAGMA cache_size = 5"); // the writer spills its pages into the file before commit
    writer->begin(true);
    for (int i = 0; i < 3000; ++i)
        writer->run("INSERT INTO tallowin_parts (part_number, value, description) VALUES ($1, '1K', $2)",
                    {"W" + std::to_string(i), std::string(200, 'x')});
    EXPECT_EQ(partNumbers(reader.parts()), std::vector<std::string>{"FIRST"});
    writer->run("COMMIT");
    EXPECT_EQ(reader.parts().size(), 3001u);
}

TEST(CatalogueSchema, NewFilesGetTheLatestVersionOlderOnesAreBroughtForward) {
    test::ScratchDir dir;
    const std::string file = dir.file("parts.sqlite").string();
    {
        Catalogue cat = Catalogue::open(file, OpenMode::Create);
        EXPECT_EQ(catalogue::schemaVersion(cat.connection()), catalogue::migrations().back().version);
        cat.importParts({{.partNumber = "A", .value = "1K", .decal = "0603"}});
    }
    // A later version's step runs once over the data there, in one transaction with its record.
    std::vector<catalogue::Migration> steps(catalogue::migrations().begin(), catalogue::migrations().end());
    const int latest = steps.back().version;
    steps.push_back({latest + 1, {"ALTER TABLE tallowin_parts ADD COLUMN stock TEXT NOT NULL DEFAULT '0'"}});
    auto db = catalogue::openSqlite(file, OpenMode::Existing);
    catalogue::migrate(*db, steps);
    catalogue::migrate(*db, steps); // nothing left to do
    EXPECT_EQ(catalogue::schemaVersion(*db), latest + 1);
    EXPECT_EQ(db->run("SELECT part_number, stock FROM tallowin_parts")[0], (catalogue::SqlRow{"A", "0"}));

    // A step that fails leaves the tables and their version as they were.
    steps.push_back({latest + 2, {"CREATE TABLE later (x TEXT)", "ALTER TABLE nowhere ADD COLUMN y TEXT"}});
    EXPECT_TRUE(has(errorOf([&] { catalogue::migrate(*db, steps); }), "nowhere"));
    EXPECT_EQ(catalogue::schemaVersion(*db), latest + 1);
    EXPECT_TRUE(db->run("SELECT name FROM sqlite_master WHERE name = 'later'").empty());

    // This program's own steps find the file newer than they know: it is left alone.
    db.reset();
    const std::string bytes = test::readFileBytes(file);
    const std::string why = errorOf([&] { Catalogue::open(file, OpenMode::Existing); });
    EXPECT_TRUE(has(why, "newer than this program's " + std::to_string(latest))) << why;
    EXPECT_EQ(test::readFileBytes(file), bytes);
}

TEST(CatalogueSchema, FilesThatAreNoCatalogueAreRefusedUntouched) {
    test::ScratchDir dir;
    const auto text =
        dir.write("notes.txt", "not a database at all, but long enough to be read as one......");
    EXPECT_TRUE(has(errorOf([&] { Catalogue::open(text.string(), OpenMode::Existing); }), "not a database"));
    const std::string other = dir.file("other.sqlite").string();
    catalogue::openSqlite(other, OpenMode::Create)->run("CREATE TABLE invoices (n TEXT)");
    EXPECT_TRUE(has(errorOf([&] { Catalogue::open(other, OpenMode::Existing); }), "another program"));
    EXPECT_TRUE(has(errorOf([&] { Catalogue::open(dir.file("none.sqlite").string(), OpenMode::Existing); }),
                    "no parts catalogue at"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.sqlite")));
}

// A catalogue's value and decal find the BOM lines Create BOM writes for parts of that value and
// decal: "0.1uF" in 0603 is the BOM's "104" in "O603".
TEST(CatalogueMatch, HouseNotationFindsTheBomLine) {
    struct Case {
        const char* value;
        const char* decal;
        MatchKey line;
        bool found;
    };
    const Case cases[] = {
        {"0.1uF", "0603", {"104", "O603", false}, true},
        {"100nF", "C0603", {"104", "O603", false}, true},
        {"4.7nF", "0402", {"472", "O402", false}, true},
        {"10pF", "0603", {"10", "O603", false}, true},
        {"10P", "0603", {"10P", "O603", true}, true}, // a connector's CN1: no "P" rule
        {"10P", "0603", {"10", "O603", true}, false},
        {"4.7K\xCE\xA9", "1206", {"4.7KR", "1206", false}, true},
        {" 10K ", "R0805", {"10K", "O805", false}, true},
        {"10k", "0805", {"10K", "O805", false}, false}, // Create BOM keeps the case, so does the match
        {"0.1uF", "0603", {"104", "0603", false}, false},
        {"SOT-23", "SOT-23", {"SOT-23", "SOT-23", false}, true},
    };
    test::ScratchDir dir;
    Catalogue cat = Catalogue::open(dir.file("parts.sqlite").string(), OpenMode::Create);
    std::vector<Part> parts;
    std::vector<MatchKey> keys;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        parts.push_back(
            {.partNumber = "P" + std::to_string(i), .value = cases[i].value, .decal = cases[i].decal});
        keys.push_back(cases[i].line);
    }
    cat.importParts(parts);
    const auto found = cat.candidates(keys);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& f = found[i];
        const bool hit = std::any_of(f.begin(), f.end(),
                                     [&](const Part& p) { return p.partNumber == parts[i].partNumber; });
        EXPECT_EQ(hit, cases[i].found) << cases[i].value << " " << cases[i].decal << " for "
                                       << cases[i].line.value << "/" << cases[i].line.decal;
    }
}

TEST(CatalogueFind, AnyFieldWithoutCaseOrTheHouseNotation) {
    test::ScratchDir dir;
    Catalogue cat = Catalogue::open(dir.file("parts.sqlite").string(), OpenMode::Create);
    cat.importParts(
        {{.partNumber = "C-100N", .value = "0.1uF", .decal = "0603", .manufacturer = "Samsung"},
         {.partNumber = "R-10K", .value = "10K", .decal = "R0603", .attributes = {{"LCSC", "C25804"}}},
         {.partNumber = "X_1%", .value = "1%", .decal = "TO-92"}});
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"samsung", {"C-100N"}}, {"104", {"C-100N"}}, {"100nF", {"C-100N"}}, {"O603", {"C-100N", "R-10K"}},
        {"c25804", {"R-10K"}},   {"_1%", {"X_1%"}},   {"%", {"X_1%"}},       {"nothing", {}},
    };
    for (const auto& [text, numbers] : cases)
        EXPECT_EQ(partNumbers(cat.find(text)), numbers) << text;
}

// What export writes, import reads back the same: texts a spreadsheet would take for formulas,
// attributes, line ends in a cell.
TEST(CatalogueExport, CsvAndXlsxReadBackTheSame) {
    test::ScratchDir dir;
    const std::vector<Part> parts = {
        {.partNumber = "=HYPERLINK(1)",
         .value = "-5V",
         .decal = "0603",
         .description = "a, \"b\"\nc",
         .attributes = {{"LCSC", "C1"}, {"Tolerance", "1%"}}},
        {.partNumber = "0042",
         .value = "0.1uF",
         .decal = "0603",
         .attributes = {{"LCSC", "C2"}, {"Tolerance", "5%"}}},
    };
    Catalogue cat = Catalogue::open(dir.file("parts.sqlite").string(), OpenMode::Create);
    cat.importParts(parts);
    for (const char* name : {"out.csv", "out.xlsx"}) {
        SCOPED_TRACE(name);
        catalogue::writeCatalogueFile(dir.file(name), cat.parts());
        auto back = catalogue::readCatalogueFile({dir.file(name), {}, {}, {}});
        EXPECT_EQ(partLines(back), partLines(cat.parts()));
    }
    const std::string csv = test::readFileBytes(dir.file("out.csv"));
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFPart Number,Class,Value,Decal,Manufacturer,MPN,Supplier,"
                                "Supplier Number,Description,LCSC,Tolerance\r\n"))
        << csv;
    EXPECT_TRUE(has(csv, "'=HYPERLINK(1)")) << csv; // no formula when a spreadsheet opens it
}

TEST(CatalogueAddress, PasswordsNeverShow) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://bob:secret@db.example/parts", "postgresql://bob@db.example/parts"},
        {"postgresql://bob@db/parts?password=secret&sslmode=require",
         "postgresql://bob@db/parts?password=***&sslmode=require"},
        {"postgres:///parts?host=/tmp", "postgres:///parts?host=/tmp"},
        {"/home/bob/parts.sqlite", "/home/bob/parts.sqlite"},
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(catalogue::withoutPassword(given), shown);
    EXPECT_TRUE(catalogue::isPostgresAddress("postgres://x"));
    EXPECT_FALSE(catalogue::isPostgresAddress("parts.sqlite"));
}

} // namespace
} // namespace tw
