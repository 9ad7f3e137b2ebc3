#pragma once
// The extended service on a database of its own: the handler object started on it, two world
// servers logged in (slots 0 and 1, server codes 1 and 2), and frames built and read by offset
// as the message tables give them.
#include "storage/core/iocp_engine.h"
#include "storage/core/ks_settings.h"
#include "storage/services/ex_kestrin_protocol.h"
#include "ks_fake_peers.h"
#include "ks_storage_fixture.h"
#include "storage_test_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct QuorinDb : DatabaseFixture
{
    // The working folder while the service runs: the gens ranking log makes its folder there, not in build/.
    TempDir workdir{true};
    FakePeers peers{8};
    KsSettings settings;
    std::unique_ptr<CExKestrinProtocol> protocol;
    LogCapture log;

    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (!Ready())
            return;
        settings.User = db->User();
        settings.Pass = db->Password();
        settings.UseKestrin = 0; // world servers are known from the map-server table
        settings.LinkKey = kTestLinkKey;
        BeforeStart();
        Start();
    }
    // Rows a test needs before the service loads.
    virtual void BeforeStart() {}

    void Start()
    {
        protocol = std::make_unique<CExKestrinProtocol>(peers, settings);
        protocol->SetRegistrationWaitMs(0);
        ASSERT_EQ(protocol->LoadGuildData(), 1);
        for (int slot : {0, 1})
            LogIn(slot, static_cast<int16_t>(slot + 1));
        peers.Clear();
    }
    // The log-in (C1 5E 00) of a peer of the kind (1 world server, 2 chat server), with the link key.
    static Bytes LogInFrame(uint8_t kind, int16_t code)
    {
        Bytes f = C1Frame(0x00, 94);
        f[3] = kind;
        PutLe<int16_t>(f, 56, code);
        PutText(f, 62, kTestLinkKey);
        return f;
    }
    void LogIn(int slot, int16_t code)
    {
        peers.SetGroupOf(code, 0);
        peers.Add(slot, ST_EXKESTRIN);
        Dispatch(LogInFrame(1, code), slot);
    }
    void Dispatch(const Bytes& f, int slot = 0)
    {
        uint8_t head = f[0] == 0xC2 ? f[3] : f[2];
        protocol->ProtocolCore(slot, head, f.data(), static_cast<int>(f.size()));
    }
    std::vector<Bytes> Frames(int slot, uint8_t head)
    {
        std::vector<Bytes> out;
        for (const auto& s : peers.SentTo(slot))
        {
            size_t at = s.bytes[0] == 0xC2 ? 3 : 2;
            if (s.bytes.size() > at && s.bytes[at] == head)
                out.push_back(s.bytes);
        }
        return out;
    }
    Bytes LastTo(int slot, uint8_t head)
    {
        auto all = Frames(slot, head);
        return all.empty() ? Bytes{} : all.back();
    }
    std::string Sql(const std::string& sql) { return db->Psql(sql); }
};

// Requests of the guild family, laid out by offset.
inline Bytes GuildCreate(const std::string& guild, const std::string& master, uint16_t index = 0x0102,
                         uint8_t type = 0, uint8_t markSeed = 3)
{
    Bytes f = C1Frame(0x30, 58);
    PutText(f, 3, guild.substr(0, 9));
    PutText(f, 12, master);
    Bytes mark = Pattern(32, markSeed);
    std::copy(mark.begin(), mark.end(), f.begin() + 23);
    f[55] = static_cast<uint8_t>(index >> 8);
    f[56] = static_cast<uint8_t>(index & 0xFF);
    f[57] = type;
    return f;
}

inline Bytes GuildNameAndMember(uint8_t head, const std::string& guild, const std::string& name,
                                uint16_t index = 0x0304)
{
    // 31 and 33: 3 index high, 4 low, 5 guild (8), 13 name (10).
    Bytes f = C1Frame(head, 23);
    f[3] = static_cast<uint8_t>(index >> 8);
    f[4] = static_cast<uint8_t>(index & 0xFF);
    PutText(f, 5, guild);
    PutText(f, 13, name);
    return f;
}

inline Bytes GuildMemberAdd(const std::string& guild, const std::string& member, uint16_t index = 0x0506,
                            bool withIndex = true)
{
    Bytes f = C1Frame(withIndex ? 0x32 : 0x39, withIndex ? 25 : 23);
    PutText(f, 3, guild);
    PutText(f, 12, member);
    if (withIndex)
    {
        f[23] = static_cast<uint8_t>(index >> 8);
        f[24] = static_cast<uint8_t>(index & 0xFF);
    }
    return f;
}

inline Bytes GuildMemberInfo(const std::string& name, uint16_t index)
{
    Bytes f = C1Frame(0x35, 15);
    f[3] = static_cast<uint8_t>(index >> 8);
    f[4] = static_cast<uint8_t>(index & 0xFF);
    PutText(f, 5, name);
    return f;
}

inline Bytes Relation(uint8_t head, uint8_t type, int32_t request, int32_t target)
{
    Bytes f = C1Frame(head, 20);
    PutLe<uint16_t>(f, 4, 11);
    PutLe<uint16_t>(f, 6, 12);
    f[8] = type;
    PutLe<int32_t>(f, 12, request);
    PutLe<int32_t>(f, 16, target);
    return f;
}

inline Bytes FriendEnter(const std::string& name, uint16_t index, uint8_t serverCode)
{
    Bytes f = C1Frame(0x60, 17);
    PutLe<uint16_t>(f, 4, index);
    PutText(f, 6, name);
    f[16] = serverCode;
    return f;
}

inline Bytes FriendPair(uint8_t head, const std::string& name, const std::string& other, uint8_t answer = 0,
                        uint16_t index = 7)
{
    Bytes f = C1Frame(head, 26);
    f[3] = answer;
    PutLe<uint16_t>(f, 4, index);
    PutText(f, 6, name);
    PutText(f, 16, other);
    return f;
}
