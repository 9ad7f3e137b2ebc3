#include "tests/fuzz/storage_harness.h"

#include "tests/fuzz/fuzz_support.h"

#include "common/link_key.h"
#include "common/log.h"
#include "platform/ini_file.h"
#include "platform/console.h"
#include "storage/core/iocp_engine.h"
#include "storage/core/login_password.h"
#include "storage/core/odbc_driver_log.h"
#include "storage/core/query.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// The services' database connections stay open to the process's end: what the ODBC driver holds for
// them then is no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:psqlodbcw.so\n";
}

namespace fuzz
{
namespace
{
[[noreturn]] void Fail(const std::string& why)
{
    fuzz::Fail("storage", why);
}

std::string Env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr ? v : fallback;
}

// The harness's slot table: who is on which slot, the codes the registrations wrote; sends dropped.
class Peers : public KsPeers
{
public:
    int Send(int, const uint8_t*, int, const char*) override { return 1; }
    int SlotCount() override { return kStorageSlots; }
    KsPeerInfo Peer(int slot) override
    {
        std::lock_guard lock(m_);
        return slot >= 0 && slot < kStorageSlots ? peers_[static_cast<size_t>(slot)] : KsPeerInfo{};
    }
    void SetServerCode(int slot, int16_t code) override { At(slot, [code](KsPeerInfo& p) { p.serverCode = code; }); }
    void SetServerGroup(int slot, int16_t group) override
    {
        At(slot, [group](KsPeerInfo& p) { p.serverGroup = group; });
    }
    void SetPeerKind(int slot, int kind) override { At(slot, [kind](KsPeerInfo& p) { p.peerKind = kind; }); }
    void SetRegistered(int slot) override { At(slot, [](KsPeerInfo& p) { p.registered = true; }); }
    void Close(int) override {}
    int ServerGroup(int16_t code) override { return code == 0 || code == 1 ? 0 : -1; }

    // The slots of the world servers as the registrations left them, and back to that: an input that
    // logs a slot in again (as another server, or as a chat server) changes it for no later input.
    void KeepRegistered()
    {
        std::lock_guard lock(m_);
        std::copy_n(peers_.begin(), registered_.size(), registered_.begin());
    }
    bool StillRegistered()
    {
        std::lock_guard lock(m_);
        return std::equal(registered_.begin(), registered_.end(), peers_.begin(), Same);
    }

    void Use(int slot, int type, int16_t code)
    {
        At(slot, [type, code](KsPeerInfo& p) {
            p = KsPeerInfo{};
            p.used = true;
            p.type = type;
            p.serverCode = code;
            p.serverGroup = code >= 0 ? 0 : -1;
            p.address = "127.0.0.1";
            p.registered = code >= 0;
        });
    }

private:
    void At(int slot, const std::function<void(KsPeerInfo&)>& change)
    {
        std::lock_guard lock(m_);
        if (slot >= 0 && slot < kStorageSlots)
            change(peers_[static_cast<size_t>(slot)]);
    }
    static bool Same(const KsPeerInfo& a, const KsPeerInfo& b)
    {
        return a.used == b.used && a.type == b.type && a.serverCode == b.serverCode &&
               a.serverGroup == b.serverGroup && a.peerKind == b.peerKind && a.address == b.address &&
               a.registered == b.registered;
    }
    std::mutex m_;
    std::array<KsPeerInfo, kStorageSlots> peers_{};
    std::array<KsPeerInfo, 3> registered_{}; // slots 0 to 2
};

StorageDispatch gDispatch;

struct Storage
{
    std::string host = Env("PGHOST", "");
    std::string port = Env("PGPORT", "5432");
    std::string user = Env("PGUSER", "postgres");
    std::string database;
    Peers peers;
    KsSettings settings;
    int serviceType = 0;
};
Storage* gStorage = nullptr;

// Slots 0 to 2 taken by connections of the service under test, none registered yet.
void UseWorldServerSlots()
{
    for (int slot = 0; slot < 3; ++slot)
        gStorage->peers.Use(slot, gStorage->serviceType, -1);
}

// Runs the command without a shell (the arguments are ours, never input), with the server's environment.
int Run(const std::vector<std::string>& command)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        std::vector<char*> argv;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::setenv("PGOPTIONS", "-c client_min_messages=warning", 1);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DropDatabase()
{
    if (gStorage == nullptr || gStorage->database.empty())
        return;
    Run({"psql", "-X", "-q", "-d", "postgres", "-c",
         "DROP DATABASE IF EXISTS \"" + gStorage->database + "\" WITH (FORCE)"});
}
} // namespace

void StartStorage(int serviceType)
{
    if (gStorage != nullptr)
        return;
    gStorage = new Storage;
    Storage& s = *gStorage;
    if (s.host.empty())
        Fail("no PostgreSQL server: PGHOST is not set (./test.sh starts one; see the README for a longer run)");
    s.database = "ksfuzz_" + std::to_string(::getpid());
    platform::SetConsoleSink([](COLORREF, std::string_view) {});
    if (Run({(SourceDir() / "scripts" / "db-apply.sh").string(), s.database}) != 0)
        Fail("the database " + s.database + " could not be made");
    std::atexit(DropDatabase);
    // The sample accounts keep their passwords at the smallest work factor: every log-in the fuzzer
    // sends for them hashes once, and at the sample's factor that would be most of the run.
    for (const char* account : {"test1", "test2", "test3"})
        if (Run({"psql", "-X", "-q", "-d", s.database, "-c",
                 "UPDATE vyronline.MEMB_INFO SET memb__pwd = convert_to('" + MakePbkdf2Record("test1234", 1000) +
                     "', 'UTF8') WHERE memb___id = '" + account + "'"}) != 0)
            Fail("the sample accounts' passwords could not be set");

    // As Kestrin: the driver's own logs off, not a file in /tmp for every run.
    KsQuietOdbcDriverLogs("odbc");
    SqlServerSettings server;
    server.dialect = SqlDialect::PostgreSql;
    server.server = s.host;
    server.port = std::stoi(s.port);
    server.database = s.database;
    CQuery::SetServerSettings(server);
    CQuery::SetDisplayAllQueries(false);
    s.settings.User = s.user;
    s.settings.Pass = Env("PGPASSWORD", "");
    s.settings.PasswordEncryptType = 3;
    s.settings.PasswordHashIterations = 1000;
    // The sample's link key, which the seeds' registrations carry too.
    s.settings.LinkKey = GetPrivateProfileString("SETTINGS", "LinkKey", "",
                                                 (SourceDir() / "data" / "Kestrin" / "Kestrin.ini").string().c_str());
    if (!LinkKeyUsable(s.settings.LinkKey))
        Fail("data/Kestrin/Kestrin.ini holds no usable LinkKey");

    s.serviceType = serviceType;
    UseWorldServerSlots();
    // The storage service's registrations the extended service's log-in looks for.
    s.peers.Use(5, ST_KESTRIN, 0);
    s.peers.Use(6, ST_KESTRIN, 1);
}

KsPeers& StoragePeers()
{
    return gStorage->peers;
}

KsSettings& StorageSettings()
{
    return gStorage->settings;
}

void ServeWith(StorageDispatch dispatch)
{
    gDispatch = std::move(dispatch);
    RegisterWorldServers(gDispatch);
    gStorage->peers.KeepRegistered();
}

void RestoreWorldServers()
{
    Peers& peers = gStorage->peers;
    if (peers.StillRegistered())
        return;
    // The slots go back to unregistered connections first: a service refuses a second log-in of a
    // server code it holds.
    UseWorldServerSlots();
    RegisterWorldServers(gDispatch);
}

void RegisterWorldServers(const StorageDispatch& dispatch)
{
    for (int code = 0; code < 2; ++code)
    {
        std::array<uint8_t, 94> f{};
        f[0] = 0xC1;
        f[1] = static_cast<uint8_t>(f.size());
        f[2] = 0x00;
        f[3] = 0x01; // a world server
        f[4] = static_cast<uint8_t>((55901 + code) & 0xFF);
        f[5] = static_cast<uint8_t>((55901 + code) >> 8);
        const std::string name = "Valdor-" + std::to_string(code);
        std::memcpy(f.data() + 6, name.data(), name.size());
        f[56] = static_cast<uint8_t>(code);
        f[60] = 3; // machine-id limit
        std::memcpy(f.data() + 62, gStorage->settings.LinkKey.data(), gStorage->settings.LinkKey.size());
        dispatch(code, f[2], f.data(), static_cast<int>(f.size()));
    }
}

void DispatchInput(std::span<const uint8_t> input, const StorageDispatch& dispatch)
{
    if (input.empty())
        return;
    const int slot = input[0] % 3;
    size_t at = 1;
    while (input.size() - at >= 3)
    {
        const uint8_t* p = input.data() + at;
        int size = 0;
        int head = 0;
        if (p[0] == 0xC1)
            size = p[1], head = 2;
        else if (p[0] == 0xC2)
            size = p[1] << 8 | p[2], head = 3;
        else
            return;
        if (size <= head || static_cast<size_t>(size) > input.size() - at)
            return;
        // Each frame is a copy of exactly its size, as the receive queues hold it.
        const std::vector<uint8_t> frame(p, p + size);
        dispatch(slot, frame[static_cast<size_t>(head)], frame.data(), size);
        at += static_cast<size_t>(size);
    }
}
} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::gDispatch)
        return 0;
    fuzz::RestoreWorldServers();
    fuzz::DispatchInput({data, size}, fuzz::gDispatch);
    return 0;
}
