#pragma once
// The object table of the world-objects tests (4 monster slots) on an open map 0, served here, with a
// monster list, stat multipliers and a spawn table the test writes; the random generators seeded.
#include "platform/crt_random.h"
#include "tests/world/objects/world_objects_fixture.h"
#include "tests/world/world_state_restore.h"
#include "world/base/random.h"
#include "world/data/monsters/custom_monster_attr.h"
#include "world/monsters/monster_actions.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/monster_set_base.h"

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// An element with its attributes in order; the extra attributes (name="value" pairs) replace those of the same
// name or come after them.
inline std::string XmlRow(const std::string& tag, std::vector<std::pair<std::string, std::string>> attributes,
                          const std::string& extra)
{
    const std::regex pair(R"re((\w+)="([^"]*)")re");
    for (std::sregex_iterator it(extra.begin(), extra.end(), pair), end; it != end; ++it)
    {
        const std::string key = (*it)[1];
        const auto found =
            std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == key; });
        if (found != attributes.end())
            found->second = (*it)[2];
        else
            attributes.emplace_back(key, (*it)[2]);
    }
    std::string row = "<" + tag;
    for (const auto& [key, value] : attributes)
        row += " " + key + "=\"" + value + "\"";
    return row + " />";
}

// One Monster element of a list, with the figures a test does not care about filled in.
inline std::string MonsterRow(int index, const std::string& name, const std::string& extra = "")
{
    return XmlRow("Monster",
                  {{"Index", std::to_string(index)}, {"Name", name},       {"Level", "5"},        {"HP", "100"},
                   {"MP", "10"},        {"DamageMin", "4"},  {"DamageMax", "8"},    {"Defense", "3"},
                   {"MagicDefense", "1"}, {"AttackRate", "10"}, {"BlockRate", "5"},   {"MoveRange", "3"},
                   {"AttackType", "0"}, {"AttackRange", "1"}, {"ViewRange", "6"},   {"MoveSpeed", "400"},
                   {"AttackSpeed", "1000"}, {"RegenTime", "10"}, {"Attribute", "1"}},
                  extra);
}

inline std::string MonsterListFile(const std::string& rows)
{
    return "<MonsterList>" + rows + "</MonsterList>";
}

class MonsterTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        const TempDir files;
        g_MapServerManager.LoadData(files.Write("MapServerInfo.xml", ServedHere()).c_str());
        gMSetBase.AllocSpawnTable(gConfigread.MonsterCount);
        LoadCustomStats("<MonsterstatInfo><Default /></MonsterstatInfo>");
        platform::srand(1234);
        LargeRandomSeed(1234);
    }
    void TearDown() override
    {
        gMSetBase.FreeSpawnTable();
        ResetMapServerTable();
        WorldObjectsTest::TearDown();
    }

    // Every map is hosted here, unless a list of maps that go to another server is given.
    std::string ServedHere(const std::string& elsewhere = "") const
    {
        return "<MapServer><ServerList><Server Code=\"" + std::to_string(gConfigread.ServerCode) +
               "\" Group=\"0\" Initiation=\"1\" IP=\"127.0.0.1\" Port=\"55901\" /><Server Code=\"" +
               std::to_string(gConfigread.ServerCode + 1) +
               "\" Group=\"0\" Initiation=\"1\" IP=\"127.0.0.1\" Port=\"55902\" /></ServerList><ServerMapping>" +
               elsewhere + "</ServerMapping></MapServer>";
    }
    void ServeOnly(int map)
    {
        std::string elsewhere;
        for (int m = 0; m < MAX_NUMBER_MAP; ++m)
            if (m != map)
                elsewhere += "<Server Code=\"" + std::to_string(gConfigread.ServerCode) +
                             "\" MoveAble=\"0\" MapNumber=\"" + std::to_string(m) + "\" DestServerCode=\"" +
                             std::to_string(gConfigread.ServerCode + 1) + "\" />";
        const TempDir files;
        g_MapServerManager.LoadData(files.Write("MapServerInfo.xml", ServedHere(elsewhere)).c_str());
    }

    void LoadMonsters(const std::string& rows)
    {
        gMAttr.LoadMonsterList(files_.Write("MonsterList.xml", MonsterListFile(rows)));
    }
    void LoadSpawns(const std::string& maps)
    {
        gMSetBase.LoadSpawnList(files_.Write("MonsterSpawn.xml", "<MonsterSpawn>" + maps + "</MonsterSpawn>"));
    }
    void LoadCustomStats(const std::string& xml) { gCMAttr.LoadData(files_.Write("MonsterAddStats.xml", xml)); }

    // A monster of the list placed at the spawn spot, as the start-up does; its index.
    int Spawn(int spot)
    {
        const MonsterSpawnSpot* s = gMSetBase.Spot(spot);
        if (s == nullptr)
            return -1;
        const int index = gObjAddMonster(s->Map);
        if (index < 0)
            return -1;
        gObjPlaceMonsterAtSpawn(index, spot);
        return gObjInitMonsterByClass(index, s->Class) != 0 ? index : -1;
    }

    // As a reload of the monsters leaves the range: every monster slot freed, then taken again from slot 0 by
    // ordinary monsters of the class; the indexes the newcomers took.
    std::vector<int> ReloadMonsterRange(int monsterClass)
    {
        for (int i = 0; i < gConfigread.MonsterCount; ++i)
            if (gObj[i].Connected > PLAYER_EMPTY)
                gObjDel(i);
        gObjMonsterCursor = 0;
        std::vector<int> placed;
        for (int index = gObjAddMonster(0); index >= 0; index = gObjAddMonster(0))
        {
            gObjInitMonsterByClass(index, monsterClass);
            placed.push_back(index);
        }
        return placed;
    }
    static bool AllInPlay(const std::vector<int>& indexes, int monsterClass)
    {
        return std::all_of(indexes.begin(), indexes.end(), [&](int i) {
            return gObj[i].Connected == PLAYER_PLAYING && gObj[i].Class == monsterClass;
        });
    }

    // The monster sees the user and the user sees the monster, as the viewport scans leave them.
    void SeeEachOther(int monster, int user)
    {
        gObjAddToSightList(monster, user, OBJ_USER);
        gObjAddToWatcherList(user, monster, gObj[monster].Type);
        gObjAddToSightList(user, monster, gObj[monster].Type);
        gObjAddToWatcherList(monster, user, OBJ_USER);
    }

    TempDir files_;
};
