#pragma once
// The catalogue's tables and their versions: a database is brought forward step by step, all the
// steps it lacks in one transaction, and one newer than this program is left alone.

#include <span>
#include <string_view>
#include <vector>

namespace tw::catalogue {

class SqlConnection;

struct Migration {
    int version; // what the database is once the statements ran
    std::vector<std::string_view> statements;
};

// This program's steps, oldest first.
std::span<const Migration> migrations();

// The version the database's tables are at; 0 for none.
int schemaVersion(SqlConnection& db);

// Runs the steps above the database's version in one transaction and records the last one's
// version. Error, changing nothing, for a database newer than the last step or an SQLite file
// that holds other tables and no catalogue.
void migrate(SqlConnection& db, std::span<const Migration> steps = migrations());

} // namespace tw::catalogue
