// The catalogue on a real PostgreSQL server, started for the test in a temporary folder: the same
// schema and commands as on SQLite, through the same interface and the command line.

#include "catalogue/attach.h"
#include "catalogue/catalogue_test_support.h"
#include "catalogue/postgres_server.h"
#include "catalogue/schema.h"
#include "cli/exit_codes.h"
#include "common/errors.h"
#include "hosts/sheet/workbook.h"
#include "routing/routing.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using catalogue::Catalogue;
using catalogue::OpenMode;
using catalogue::Part;
using test::partLines;
using test::partNumbers;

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

#define TW_START_POSTGRES(server)                                                                            \
    std::string whyNot;                                                                                      \
    const auto server = test::PostgresServer::start(whyNot);                                                 \
    if (!server)                                                                                             \
    GTEST_SKIP() << "no PostgreSQL server could start here, so the catalogue's server tests skip: " << whyNot

TEST(PostgresCatalogue, ImportFindAndMatchAsOnSqlite) {
    TW_START_POSTGRES(server);
    const std::string where = server->address("parts");
    test::ScratchDir dir;
    Catalogue cat = Catalogue::open(where, OpenMode::Create);
    EXPECT_EQ(catalogue::schemaVersion(cat.connection()), catalogue::migrations().back().version);
    EXPECT_EQ(cat.name(), where);

    const auto parts =
        catalogue::readCatalogueFile({std::string(TALLOWIN_TEST_DATA) + "/catalogue_mapped_headings.csv",
                                      "Item=Part Number,Val=Value,Notes=Description",
                                      {},
                                      {}});
    EXPECT_EQ(cat.importParts(parts).added, 3u);
    EXPECT_EQ(partLines(cat.parts()), partLines(parts));
    const auto again = cat.importParts(parts);
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(again.updated, 3u);

    // A bad file never reaches the server; a failure on the server takes back the whole import.
    const auto bad = std::string(TALLOWIN_TEST_DATA) + "/catalogue_part_number_on_lines_2_and_6.csv";
    EXPECT_TRUE(has(errorOf([&] {
                        cat.importParts(catalogue::readCatalogueFile({bad, {}, {}, {}}));
                    }),
                    "line 6: the part number \"R1K\" is on line 2 too"));
    cat.connection().run(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN IF NEW.part_number = 'P-150' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END$$");
    cat.connection().run(
        "CREATE TRIGGER refuse BEFORE INSERT ON tallowin_parts FOR EACH ROW EXECUTE FUNCTION refuse()");
    std::vector<Part> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({.partNumber = "P-" + std::to_string(i), .value = "10K", .decal = "0603"});
    EXPECT_TRUE(has(errorOf([&] { cat.importParts(many); }), "refused"));
    EXPECT_EQ(partLines(cat.parts()), partLines(parts));

    // The house notation and the find work alike.
    const auto found =
        cat.candidates({{"104", "O603", false}, {"4.7K", "O805", false}, {"104", "0603", false}});
    EXPECT_EQ(partNumbers(found[0]), std::vector<std::string>{"P-100"});
    EXPECT_EQ(partNumbers(found[1]), std::vector<std::string>{"P-101"});
    EXPECT_TRUE(found[2].empty());
    EXPECT_EQ(partNumbers(cat.find("samsung")), std::vector<std::string>{"P-100"});
    EXPECT_EQ(partNumbers(cat.find("0.1uF")), std::vector<std::string>{"P-100"});
    EXPECT_EQ(partNumbers(cat.find("c17673")), std::vector<std::string>{"P-101"});

    // Exported from the server and read back, the parts are the same.
    catalogue::writeCatalogueFile(dir.file("out.csv"), cat.parts());
    EXPECT_EQ(partLines(catalogue::readCatalogueFile({dir.file("out.csv"), {}, {}, {}})), partLines(parts));

    // Attach reads the server as it reads a file.
    test::Harness h(dir.path());
    h.excel.start();
    sheet::Workbook& book = h.excel.addWorkbook();
    book.renameSheet(1, "BOM Report");
    sheet::Worksheet& ws = book.sheet(1);
    ws.setValue(2, 1, Value("Capacitor"));
    for (const auto& [row, value, decal, refs] : {std::tuple{std::size_t{3}, "104", "O603", "C1,C2"},
                                                  std::tuple{std::size_t{4}, "105", "O603", "C3"}}) {
        ws.setValue(row, 1, Value(row - 2));
        ws.setValue(row, 2, Value(value));
        ws.setValue(row, 3, Value(decal));
        ws.setValue(row, 5, Value(refs));
    }
    const auto summary = catalogue::attachPartNumbers(h.ctx, {where, {}});
    EXPECT_EQ(summary.matched, 1u);
    EXPECT_EQ(summary.noMatch, 1u);
    EXPECT_EQ(book.findSheet("Purchasing")->value(2, 6), Value("P-100"));

    // Tables of a later program are left alone.
    cat.connection().run("UPDATE tallowin_meta SET value = '99' WHERE name = 'schema_version'");
    EXPECT_TRUE(has(errorOf([&] { Catalogue::open(where, OpenMode::Existing); }), "version 99, newer than"));
}

TEST(PostgresCatalogue, TheCommandLineTakesAServersAddress) {
    TW_START_POSTGRES(server);
    const std::string where = server->address("team");
    test::ScratchDir dir;
    const std::string examples = std::string(TALLOWIN_EXAMPLES) + "/parts.csv";
    auto cli = [&](std::vector<std::string> args) {
        return test::runProcess(TALLOWIN_CLI, args, dir.path());
    };
    const auto imported = cli({"catalogue", "import", examples, "--catalogue", where});
    ASSERT_EQ(imported.exitCode, cli::kExitDone) << imported.out;
    EXPECT_TRUE(has(imported.stdOut, "into " + where + ": ")) << imported.out;
    const auto listed = cli({"catalogue", "list", "--catalogue", where});
    ASSERT_EQ(listed.exitCode, cli::kExitDone) << listed.out;
    EXPECT_TRUE(listed.stdOut.starts_with("Part Number\tClass\tValue\tDecal\t")) << listed.out;
    const auto found = cli({"catalogue", "find", "104", "--catalogue", where});
    EXPECT_TRUE(has(found.stdOut, "\nC-100N-0603\tCapacitor\t0.1uF\t0603\t")) << found.out;

    // A server that cannot be reached is named without the password.
    const auto refused = cli(
        {"catalogue", "list", "--catalogue", "postgresql://bob:secret@/nowhere?host=" + dir.path().string()});
    EXPECT_EQ(refused.exitCode, cli::kExitStopped) << refused.out;
    EXPECT_TRUE(has(refused.stdErr, "postgresql://bob@/nowhere")) << refused.out;
    EXPECT_FALSE(has(refused.out, "secret")) << refused.out;
}

} // namespace
} // namespace tw
