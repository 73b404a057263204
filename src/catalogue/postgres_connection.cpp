// The PostgreSQL side of the catalogue's connection: libpq, the statements sent with their
// parameters apart (PQexecParams), never spliced into the text.

#include "catalogue/sql.h"
#include "common/errors.h"

#include <libpq-fe.h>

namespace tw::catalogue {
namespace {

std::string trimmedMessage(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// The server's notices ("relation already exists, skipping") are no message for the user.
void quiet(void*, const char*) {}

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& address) : m_name(withoutPassword(address)) {
        m_conn = PQconnectdb(address.c_str());
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            const std::string why = m_conn ? trimmedMessage(PQerrorMessage(m_conn)) : "out of memory";
            PQfinish(m_conn);
            throw Error("the parts catalogue " + m_name + " cannot be reached: " + why);
        }
        PQsetNoticeProcessor(m_conn, &quiet, nullptr);
        if (PQsetClientEncoding(m_conn, "UTF8") != 0) {
            PQfinish(m_conn);
            throw Error("the parts catalogue " + m_name + ": the server does not take UTF-8");
        }
    }

    ~PostgresConnection() override { PQfinish(m_conn); }

    std::vector<SqlRow> run(std::string_view sql, const std::vector<std::string>& params) override {
        std::vector<const char*> values;
        std::vector<int> lengths;
        values.reserve(params.size());
        for (const std::string& p : params) {
            values.push_back(p.c_str());
            lengths.push_back(static_cast<int>(p.size()));
        }
        const std::string text(sql);
        PGresult* res = PQexecParams(m_conn, text.c_str(), static_cast<int>(params.size()), nullptr,
                                     values.data(), lengths.data(), nullptr, 0);
        const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string why = trimmedMessage(res ? PQresultErrorMessage(res) : PQerrorMessage(m_conn));
            PQclear(res);
            throw Error("the parts catalogue " + m_name + ": " + why);
        }
        std::vector<SqlRow> rows;
        const int n = PQntuples(res), cols = PQnfields(res);
        rows.reserve(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r) {
            SqlRow row(static_cast<std::size_t>(cols));
            for (int c = 0; c < cols; ++c)
                if (!PQgetisnull(res, r, c))
                    row[static_cast<std::size_t>(c)] =
                        std::string(PQgetvalue(res, r, c), static_cast<std::size_t>(PQgetlength(res, r, c)));
            rows.push_back(std::move(row));
        }
        PQclear(res);
        return rows;
    }

    void begin(bool /*write*/) override { run("BEGIN", {}); }
    bool isPostgres() const noexcept override { return true; }
    const std::string& shownName() const noexcept override { return m_name; }

private:
    std::string m_name;
    PGconn* m_conn = nullptr;
};

} // namespace

std::unique_ptr<SqlConnection> openPostgres(const std::string& address) {
    return std::make_unique<PostgresConnection>(address);
}

} // namespace tw::catalogue
