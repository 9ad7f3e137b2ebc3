#pragma once
// The protocol fixture with an open map 0 (a wall across x = 130), players standing on it, viewport links
// made by hand, and the relays to the storage services caught.
#include "tests/world/objects/terrain_fixture.h"
#include "tests/world/protocol/protocol_fixture.h"
#include "tests/world/store_reset.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/map.h"
#include "world/objects/viewport.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/client/party.h"
#include "world/social/whisper_cash.h"

struct RelayedFrame
{
    int link; // 0 storage, 1 extended storage
    Bytes frame;
};

class ClientMessagesTest : public ProtocolFixture
{
protected:
    static constexpr int kWallX = 130;

    void SetUp() override
    {
        ProtocolFixture::SetUp();
        ResetCommonServerKeys();
        gConfigArdo.IsMultiChannelWhisper = 0;
        gConfigArdo.CheckSumCheck = 0;
        gConfigread.SavePrivateChat = 0;
        gWhisperCash.Clear();
        gParty.ClearForTest();
        ASSERT_TRUE(TerrainFile().Fill(kWallX, 0, kWallX, 254, MAP_ATTR_WALL).LoadInto(MapC[0], dir_, 0));
        SetChatRelayObserverForTest([this](int link, const uint8_t* frame, int length) {
            relayed_.push_back({link, Bytes(frame, frame + length)});
        });
    }
    void TearDown() override
    {
        SetChatRelayObserverForTest({});
        gParty.ClearForTest();
        gWhisperCash.Clear();
        ResetCommonServerKeys();
        gConfigread.ServerType = 0;
        ClearItemTable(); // the item list a derived fixture read for the test
        ProtocolFixture::TearDown();
    }

    // A playing user with an unlocked account, standing at the cell of map 0.
    OBJECT_DATA& Player(int index, const char* name, int x = 100, int y = 100)
    {
        Connect(index);
        OBJECT_DATA& o = gObj[index];
        o.Connected = PLAYER_PLAYING;
        std::strncpy(o.Name, name, 10);
        std::strncpy(o.AccountID, name, 10);
        o.lpUserData->AccountUnlocked = 1;
        o.Live = 1;
        o.STATE = OBJ_STATE_PRESENT;
        o.MapNumber = 0;
        o.X = o.TX = o.OccupiedX = static_cast<int16_t>(x);
        o.Y = o.TY = o.OccupiedY = static_cast<int16_t>(y);
        o.PartyNumber = -1;
        o.DuelPartner = -1;
        gObjSetViewFrustum(x, y, index);
        return o;
    }
    // A monster in play at the cell.
    OBJECT_DATA& Monster(int index, int x = 100, int y = 100)
    {
        OBJECT_DATA& o = gObj[index];
        o.m_Index = index;
        o.Connected = PLAYER_PLAYING;
        o.Type = OBJ_MONSTER;
        o.Live = 1;
        o.MapNumber = 0;
        o.X = o.TX = o.OccupiedX = static_cast<int16_t>(x);
        o.Y = o.TY = o.OccupiedY = static_cast<int16_t>(y);
        return o;
    }
    // The watcher sees the object: it stands in the object's seen-by list.
    void Sees(int watcher, int seen)
    {
        VIEWPORT_ENTRY* list = gObj[seen].WatcherList;
        for (int i = 0; i < MAX_VIEWPORT; ++i)
            if (list[i].state == VIEWPORT_FREE)
            {
                list[i].state = VIEWPORT_KNOWN;
                list[i].index = static_cast<int16_t>(watcher);
                list[i].type = static_cast<uint8_t>(gObj[watcher].Type);
                ++gObj[seen].WatcherCount;
                return;
            }
    }
    std::vector<Bytes> Relayed(int link, uint8_t head, int sub = -1) const
    {
        std::vector<Bytes> out;
        for (const RelayedFrame& r : relayed_)
            if (r.link == link && r.frame.size() > 2 && r.frame[2] == head &&
                (sub < 0 || (r.frame.size() > 3 && r.frame[3] == sub)))
                out.push_back(r.frame);
        return out;
    }
    // The texts of the notices (C1 0D) the user got, in order.
    std::vector<std::string> Notices(int index) const
    {
        std::vector<std::string> out;
        for (const SentFrame& s : sent_)
            if (s.index == index && s.frame.size() > 13 && s.frame[0] == 0xC1 && s.frame[2] == 0x0D)
                out.emplace_back(reinterpret_cast<const char*>(s.frame.data() + 13));
        return out;
    }
    // Every frame sent, to anyone, whose head matches.
    size_t SentCount(uint8_t head) const
    {
        size_t n = 0;
        for (const SentFrame& s : sent_)
            if (s.frame.size() > 2 && s.frame[2] == head)
                ++n;
        return n;
    }
    int LoggedCount(const std::string& part) const
    {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    TempDir dir_;
    std::vector<RelayedFrame> relayed_;
};

// Bytes of a text, without its terminator.
inline Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
