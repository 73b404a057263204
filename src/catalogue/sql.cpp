#include "catalogue/sql.h"

#include <exception>

namespace tw::catalogue {

bool isPostgresAddress(std::string_view where) {
    return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

std::string withoutPassword(std::string_view address) {
    std::string out(address);
    const std::size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        const std::size_t from = scheme + 3;
        const std::size_t end = std::min(out.find_first_of("/?", from), out.size());
        const std::size_t at = out.rfind('@', end);
        if (at != std::string::npos && at >= from) {
            const std::size_t colon = out.find(':', from);
            if (colon < at)
                out.erase(colon, at - colon);
        }
    }
    // A password may also come as a parameter of the address.
    for (std::size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p)) {
        const bool starts = p > 0 && (out[p - 1] == '?' || out[p - 1] == '&');
        const std::size_t value = p + 9;
        if (!starts) {
            p = value;
            continue;
        }
        const std::size_t end = std::min(out.find('&', value), out.size());
        out.replace(value, end - value, "***");
        p = value + 3;
    }
    return out;
}

std::unique_ptr<SqlConnection> openSqlConnection(const std::string& where, OpenMode mode) {
    if (isPostgresAddress(where))
        return openPostgres(where);
    return openSqlite(where, mode);
}

SqlTransaction::~SqlTransaction() {
    if (m_done)
        return;
    try {
        m_db.run("ROLLBACK");
    } catch (const std::exception&) {
        // The connection is gone with the transaction: the database dropped it already.
    }
}

void SqlTransaction::commit() {
    m_db.run("COMMIT");
    m_done = true;
}

} // namespace tw::catalogue
