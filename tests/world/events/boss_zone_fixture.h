#pragma once
// The boss zones on the scheduled-event fixture, with a table of 40 monster slots, open terrain on the zones'
// maps, the zones' gates and the language texts they announce.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/base/language_system.h"
#include "world/objects/gate.h"

#include <map>
#include <string>

class BossZoneTest : public ScheduledEventTest
{
protected:
    static constexpr int kSlots = 40;
    static constexpr int kUser = kSlots + 2; // the first user slot after the two summon slots
    static constexpr int kUsers = 6;

    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        gObjFreeTable();
        gConfigread.MonsterCount = kSlots;
        gConfigread.SummonMonsterCount = 2;
        gConfigread.PlayerCount = kUsers;
        gConfigread.FirstUserIndex = kUser;
        gConfigread.TotalObjectCount = kUser + kUsers;
        gObjAllocateTable();
        for (const int map : {36, 112, 113, 116})
            ASSERT_TRUE(LoadOpenTerrain(MapC[map], map));
        gGateC.Load(Write("GateSettings.xml",
                          "<GateSettings>" + Gate(17, 0, 130, 116, 131, 117) + Gate(509, 112, 67, 121, 68, 122) +
                              Gate(522, 113, 60, 218, 61, 219) + Gate(531, 113, 30, 230, 31, 231) + "</GateSettings>")
                        .c_str());
        Texts({{711, "A ball glows."},
               {712, "The lord left."},
               {713, "The lord fell."},
               {792, "Kundun wakes."},
               {793, "Kundun sleeps."},
               {794, "The ball comes in %d minute(s)."},
               {896, "The warden rises."},
               {897, "The warden sinks."}});
    }
    void TearDown() override
    {
        gGateC.Load(Write("NoGates.xml", "<GateSettings />").c_str());
        for (const int map : {36, 112, 113, 116})
            LoadOpenTerrain(MapC[map], map);
        ScheduledEventTest::TearDown();
    }

    static std::string Gate(int index, int map, int sx, int sy, int ex, int ey)
    {
        return "<Gate Index=\"" + std::to_string(index) + "\" Flag=\"0\" MapNumber=\"" + std::to_string(map) +
               "\" StartX=\"" + std::to_string(sx) + "\" StartY=\"" + std::to_string(sy) + "\" EndX=\"" +
               std::to_string(ex) + "\" EndY=\"" + std::to_string(ey) + "\" Target=\"0\" Direction=\"1\" "
               "MinLevel=\"0\" />";
    }
    void Texts(const std::map<int, std::string>& texts)
    {
        std::string messages;
        for (const auto& [number, text] : texts)
            messages += "<Msg ID=\"" + std::to_string(number) + "\" Text=\"" + text + "\" />";
        Write("Zones.xml", "<Language><Message>" + messages + "</Message></Language>");
        gLanguage.LoadFrom(Write("ZoneLang.xml", "<LanguageSystem DefaultLang=\"0\"><Lang ID=\"0\" Enable=\"true\" "
                                                 "FileName=\"Zones.xml\" /></LanguageSystem>"),
                           files_.File(""));
    }
    // The monsters of the class standing on the map, by index.
    std::vector<int> MonstersOf(int monsterClass, int map)
    {
        std::vector<int> out;
        for (int i = 0; i < kSlots; ++i)
            if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Class == monsterClass && gObj[i].MapNumber == map)
                out.push_back(i);
        return out;
    }
    // Every frame of the C1 head and sub sent to the index.
    std::vector<std::vector<uint8_t>> SubsTo(int index, uint8_t head, uint8_t sub)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : FramesTo(index, 0xC1, head))
            if (f.size() > 3 && f[3] == sub)
                out.push_back(f);
        return out;
    }
};
