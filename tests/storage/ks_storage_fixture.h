#pragma once
// The storage service on a database of its own: the protocol object on a fake slot table, the
// connections a test needs opened, and frames built and read by offset as the message tables
// give them.
#include "storage/core/iocp_engine.h"
#include "storage/core/item_serial.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_settings.h"
#include "ks_fake_peers.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes C1Frame(uint8_t head, int size)
{
    Bytes f(static_cast<size_t>(size), 0);
    f[0] = 0xC1;
    f[1] = static_cast<uint8_t>(size);
    f[2] = head;
    return f;
}

inline Bytes C2Frame(uint8_t head, int size)
{
    Bytes f(static_cast<size_t>(size), 0);
    f[0] = 0xC2;
    f[1] = static_cast<uint8_t>(size >> 8);
    f[2] = static_cast<uint8_t>(size & 0xFF);
    f[3] = head;
    return f;
}

inline void PutText(Bytes& f, size_t at, const std::string& text)
{
    std::memcpy(f.data() + at, text.data(), text.size());
}

template <class T>
void PutLe(Bytes& f, size_t at, T value)
{
    std::memcpy(f.data() + at, &value, sizeof value);
}

template <class T>
T GetLe(const Bytes& f, size_t at)
{
    T v{};
    std::memcpy(&v, f.data() + at, sizeof v);
    return v;
}

inline std::string GetText(const Bytes& f, size_t at, size_t width)
{
    const char* p = reinterpret_cast<const char*>(f.data() + at);
    return std::string(p, strnlen(p, width));
}

inline Bytes Slice(const Bytes& f, size_t at, size_t n)
{
    return Bytes(f.begin() + static_cast<long>(at), f.begin() + static_cast<long>(at + n));
}

inline Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 7 + seed) & 0xFF);
    return v;
}

struct StorageDbFixture : DatabaseFixture
{
    FakePeers peers{8};
    KsSettings settings;
    KsSqlTables tables;
    CItemSerial serials;
    std::unique_ptr<CKestrinProtocol> protocol;
    LogCapture log;

    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (!Ready())
            return;
        settings.User = db->User();
        settings.Pass = db->Password();
        protocol = std::make_unique<CKestrinProtocol>(peers, settings, tables, serials);
        peers.Add(0, ST_KESTRIN, 0, 0);
    }
    void Open(std::initializer_list<int> steps)
    {
        for (int step : steps)
            ASSERT_EQ(protocol->OpenConnection(step), 1) << "connection " << step;
    }
    void Dispatch(const Bytes& f, int slot = 0)
    {
        uint8_t head = f[0] == 0xC2 ? f[3] : f[2];
        protocol->ProtocolCore(slot, head, f.data(), static_cast<int>(f.size()));
    }
    // Dispatches and returns the last answer with the head (empty when none came).
    Bytes Ask(const Bytes& f, uint8_t answerHead)
    {
        peers.Clear();
        Dispatch(f);
        return peers.Last(answerHead);
    }
    std::string Sql(const std::string& sql) { return db->Psql(sql); }
    // A database failure injected: every write of the event ("INSERT", "UPDATE") to the table, or
    // those whose new row meets the condition, raises an error until AllowWrites.
    void FailWrites(const std::string& table, const std::string& event, const std::string& condition = "")
    {
        Sql("CREATE OR REPLACE FUNCTION vyronline.refuse_write() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
            "EXCEPTION 'write refused by the test'; END $$");
        Sql("CREATE TRIGGER refuse BEFORE " + event + " ON vyronline." + table + " FOR EACH ROW " +
            (condition.empty() ? "" : "WHEN (" + condition + ") ") + "EXECUTE FUNCTION vyronline.refuse_write()");
    }
    void AllowWrites(const std::string& table) { Sql("DROP TRIGGER refuse ON vyronline." + table); }
};
