#pragma once
// A real PostgreSQL server for the catalogue's tests: its own cluster in a temporary folder,
// reached only through a unix socket there, stopped and removed with the object.

#include <memory>
#include <string>

namespace tw::test {

class PostgresServer final {
public:
    // A running server, or null with why it could not start (no server installed, initdb refusing).
    static std::unique_ptr<PostgresServer> start(std::string& why);
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The address of a database of the server, made empty on first use.
    std::string address(const std::string& database);

private:
    PostgresServer() = default;
    std::string m_bin, m_folder, m_asUser;
    int m_port = 0;
    bool m_running = false;
};

} // namespace tw::test
