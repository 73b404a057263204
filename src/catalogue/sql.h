#pragma once
// One interface over the two databases a catalogue lives in: SQLite (a file) and PostgreSQL (a
// server, for a team). Every statement is the program's own text; what comes from files is only
// ever bound as a parameter.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::catalogue {

// A result row: one text a column, nothing for SQL NULL.
using SqlRow = std::vector<std::optional<std::string>>;

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement with $1, $2, ... bound to params as texts; the rows it gives. Error
    // naming the catalogue and the database's reason.
    virtual std::vector<SqlRow> run(std::string_view sql, const std::vector<std::string>& params = {}) = 0;
    // BEGIN as the database takes it: a writer takes its lock at once, so two writers wait for
    // each other instead of failing half-way.
    virtual void begin(bool write) = 0;
    virtual bool isPostgres() const noexcept = 0;
    // The catalogue as messages name it: the file, or the address without its password.
    virtual const std::string& shownName() const noexcept = 0;
};

// How the catalogue is opened: a reading command never makes an empty one where none is.
enum class OpenMode { Existing, Create };

// A "postgresql://" or "postgres://" address.
bool isPostgresAddress(std::string_view where);

// The address without the password of its user part.
std::string withoutPassword(std::string_view address);

// The server of a PostgreSQL address, or the SQLite file of any other text; Error when it cannot
// be opened (a file that is none, a server that refuses), naming it.
std::unique_ptr<SqlConnection> openSqlConnection(const std::string& where, OpenMode mode);
std::unique_ptr<SqlConnection> openSqlite(const std::string& file, OpenMode mode);
std::unique_ptr<SqlConnection> openPostgres(const std::string& address);

// A transaction that rolls back unless committed, so a failure leaves the catalogue as it was.
class SqlTransaction final {
public:
    SqlTransaction(SqlConnection& db, bool write) : m_db(db) { m_db.begin(write); }
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void commit();

private:
    SqlConnection& m_db;
    bool m_done = false;
};

} // namespace tw::catalogue
