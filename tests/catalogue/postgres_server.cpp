#include "catalogue/postgres_server.h"

#include "catalogue/sql.h"
#include "support/test_support.h"

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::test {
namespace {

// The newest server of Debian's postgresql packages.
std::string serverBin() {
    std::string best;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(e.path() / "bin" / "initdb") &&
            std::filesystem::exists(e.path() / "bin" / "pg_ctl"))
            if (best.empty() || std::stoi(e.path().filename().string()) > std::stoi(best))
                best = e.path().filename().string();
    return best.empty() ? "" : "/usr/lib/postgresql/" + best + "/bin";
}

// A port no one listens on: the server takes none of the network, but its socket is named by one.
int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0)
        close(s);
    return port ? port : 54329;
}

} // namespace

std::unique_ptr<PostgresServer> PostgresServer::start(std::string& why) {
    std::unique_ptr<PostgresServer> s(new PostgresServer);
    s->m_bin = serverBin();
    if (s->m_bin.empty()) {
        why =
            "no PostgreSQL server installed (Debian's postgresql package: /usr/lib/postgresql/*/bin/initdb)";
        return nullptr;
    }
    char folder[] = "/tmp/tallowin-pg-XXXXXX";
    if (!mkdtemp(folder)) {
        why = "no temporary folder for the server";
        return nullptr;
    }
    s->m_folder = folder;
    // initdb refuses to run as root: the cluster then belongs to nobody, and so does the server.
    if (geteuid() == 0) {
        if (chown(folder, 65534, 65534) != 0) {
            why = "the server's folder cannot be given to the user nobody";
            return nullptr;
        }
        s->m_asUser = "/usr/bin/setpriv";
    }
    auto runAs = [&](const std::string& program, std::vector<std::string> args) {
        if (s->m_asUser.empty())
            return runProcess(program, args);
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program});
        return runProcess(s->m_asUser, args);
    };
    const std::string data = s->m_folder + "/data";
    const auto init = runAs(s->m_bin + "/initdb", {"-D", data, "-U", "tallowin", "-A", "trust", "-E", "UTF8",
                                                   "--locale=C", "--no-sync"});
    if (init.exitCode != 0) {
        why = "initdb failed: " + init.out;
        return nullptr;
    }
    s->m_port = freePort();
    const auto started =
        runAs(s->m_bin + "/pg_ctl",
              {"-D", data, "-l", s->m_folder + "/server.log", "-w", "-t", "60", "-o",
               "-k " + s->m_folder + " -c listen_addresses= -c fsync=off -p " + std::to_string(s->m_port),
               "start"});
    if (started.exitCode != 0) {
        why =
            "pg_ctl could not start the server: " + started.out + readFileBytes(s->m_folder + "/server.log");
        return nullptr;
    }
    s->m_running = true;
    return s;
}

PostgresServer::~PostgresServer() {
    if (m_running) {
        std::vector<std::string> args = {"-D", m_folder + "/data", "-m", "immediate", "-w", "stop"};
        if (m_asUser.empty()) {
            runProcess(m_bin + "/pg_ctl", args);
        } else {
            args.insert(args.begin(),
                        {"--reuid=65534", "--regid=65534", "--clear-groups", "--", m_bin + "/pg_ctl"});
            runProcess(m_asUser, args);
        }
    }
    std::error_code ec;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ec);
}

std::string PostgresServer::address(const std::string& database) {
    const std::string at = "?host=" + m_folder + "&port=" + std::to_string(m_port) + "&user=tallowin";
    auto admin = catalogue::openPostgres("postgresql:///postgres" + at);
    if (admin->run("SELECT count(*) FROM pg_database WHERE datname = $1", {database})[0][0] == "0")
        admin->run("CREATE DATABASE \"" + database + "\"", {}); // the tests' own names, never a file's
    return "postgresql:///" + database + at;
}

} // namespace tw::test
