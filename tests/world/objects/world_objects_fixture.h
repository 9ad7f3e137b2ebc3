#pragma once
// A small object table (4 monsters, 2 summons, 4 users) on an open map 0 with a ring of 8 ground items,
// the clock under the test's hand, every frame ClientPacketSend is given and every log line captured.
#include "platform/ticks.h"
#include "object_table_fixture.h"
#include "terrain_fixture.h"
#include "tests/world/log_capture.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/objects/map.h"
#include "world/objects/map_attribute.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct SentFrame
{
    int index;
    std::vector<uint8_t> bytes;
};

class WorldObjectsTest : public ::testing::Test
{
protected:
    static constexpr int kMonsters = 4;
    static constexpr int kSummons = 2;
    static constexpr int kPlayers = 4;
    static constexpr int kFirstUser = kMonsters + kSummons;
    static constexpr int kTotal = kFirstUser + kPlayers;

    void SetUp() override
    {
        // Settings other tests may have loaded: the passes here run with their defaults.
        ResetCommonServerKeys();
        gConfigArdo.ShieldSystemOn = 0;
        gConfigArdo.ShieldAutoRefillOn = 0;
        gConfigArdo.ShieldAutoRefilOnSafeZone = 0;
        gMapAttribute.m_Rows[0] = MapAttributeRow{};
        platform::SetTickCountForTest(now_);
        AllocateSmallObjectTable(kMonsters, kSummons, kPlayers);
        ASSERT_NE(gObj, nullptr);
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[0], dir_, 0));
        MapC[0].CreateItemRing(8);
        SetClientPacketObserverForTest([this](int index, const uint8_t* frame, int length) {
            std::lock_guard lock(m_);
            sent_.push_back({index, std::vector<uint8_t>(frame, frame + length)});
        });
        log_.emplace();
    }

    void TearDown() override
    {
        SetClientPacketObserverForTest({});
        log_.reset();
        FreeSmallObjectTable();
        MapC[0].CreateItemRing(0);
        platform::SetTickCountForTest(std::nullopt);
        ResetCommonServerKeys();
    }

    void Advance(uint64_t ms)
    {
        now_ += ms;
        platform::SetTickCountForTest(now_);
    }
    uint32_t Now() const { return static_cast<uint32_t>(now_); }

    // A user in play, present on the map at the cell, with its frustum placed.
    OBJECT_DATA& User(int index, const char* name, int map, int x, int y)
    {
        gObjResetRecord(index);
        OBJECT_DATA& o = gObj[index];
        o.m_Index = index;
        o.Connected = PLAYER_PLAYING;
        o.Type = OBJ_USER;
        std::memcpy(o.Name, name, std::min<size_t>(std::strlen(name), 10));
        std::memcpy(o.AccountID, name, std::min<size_t>(std::strlen(name), 10));
        Place(o, map, x, y);
        o.STATE = OBJ_STATE_PRESENT;
        o.Live = 1;
        o.ResponseTick = Now();
        o.SaveTick = Now();
        return o;
    }

    // A monster or NPC in play.
    OBJECT_DATA& Monster(int index, int monsterClass, int map, int x, int y, uint16_t type = OBJ_MONSTER)
    {
        gObjResetRecord(index);
        OBJECT_DATA& o = gObj[index];
        o.m_Index = index;
        o.Connected = PLAYER_PLAYING;
        o.Type = type;
        o.Class = static_cast<uint16_t>(monsterClass);
        Place(o, map, x, y);
        o.STATE = OBJ_STATE_PRESENT;
        o.Live = 1;
        return o;
    }

    void Place(OBJECT_DATA& o, int map, int x, int y)
    {
        o.MapNumber = static_cast<uint16_t>(map);
        o.X = o.TX = static_cast<int16_t>(x);
        o.Y = o.TY = static_cast<int16_t>(y);
        gObjSetViewFrustum(x, y, o.m_Index);
    }

    std::vector<SentFrame> Sent()
    {
        std::lock_guard lock(m_);
        return sent_;
    }
    void ClearSent()
    {
        std::lock_guard lock(m_);
        sent_.clear();
    }
    // The frames sent to a user whose head (C1 xx / C2 xx) matches.
    std::vector<std::vector<uint8_t>> FramesTo(int index, uint8_t c, uint8_t head)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const SentFrame& f : Sent())
        {
            if (f.index != index || f.bytes.empty() || f.bytes[0] != c)
                continue;
            const size_t headAt = c == 0xC1 || c == 0xC3 ? 2 : 3;
            if (f.bytes.size() > headAt && f.bytes[headAt] == head)
                out.push_back(f.bytes);
        }
        return out;
    }
    // The texts of the notices (C1 0D) sent to the user, in order.
    std::vector<std::string> NoticesTo(int index)
    {
        std::vector<std::string> out;
        for (const auto& f : FramesTo(index, 0xC1, 0x0D))
            out.emplace_back(reinterpret_cast<const char*>(f.data() + 13));
        return out;
    }
    bool Logged(const std::string& part) { return log_->Contains(part); }
    int LoggedCount(const std::string& part) { return static_cast<int>(log_->Count(part)); }

    TempDir dir_;
    uint64_t now_ = 5000000;
    std::mutex m_;
    std::vector<SentFrame> sent_;
    std::optional<LogCapture> log_;
};
