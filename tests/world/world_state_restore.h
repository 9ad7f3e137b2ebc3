#pragma once
// Process-wide world state that fixtures loading whole settings files or the sample data leave behind: the
// two settings stores (taken before, put back after), the map-server table and the server log's file.
// One process runs every test, in any order: what a fixture loads must not reach the next one.
#include "common/log.h"
#include "common/map_server_table.h"
#include "support/temp_dir.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_ai.h"
#include "world/monsters/monster_skill.h"

#include <cstring>
#include <string>
#include <tuple>

// A copy of every settings table a store is made of; Restore puts them all back.
template <class Store, class... Tables>
class StoreSnapshot
{
public:
    explicit StoreSnapshot(const Store& store) : tables_(static_cast<const Tables&>(store)...) {}
    void Restore(Store& store) const
    {
        std::apply([&](const Tables&... saved) { ((static_cast<Tables&>(store) = saved), ...); }, tables_);
    }

private:
    std::tuple<Tables...> tables_;
};

// Both settings stores as they were when it was made, with the data folder and the role's event switches.
class SettingsStoresSnapshot
{
public:
    SettingsStoresSnapshot() : ardo_(gConfigArdo), read_(gConfigread), dataFolder_(gConfigread.DataFolder())
    {
        std::memcpy(switches_, gConfigread.ServerTypeEventSwitches, sizeof(switches_));
    }
    void Restore() const
    {
        ardo_.Restore(gConfigArdo);
        read_.Restore(gConfigread);
        gConfigread.SetDataFolder(dataFolder_);
        std::memcpy(gConfigread.ServerTypeEventSwitches, switches_, sizeof(switches_));
        ResetCommonServerKeys();
        ClearMonsterAIAndSkills();
    }

    // The sample data's monster skills and AI would make the monsters of later tests use them.
    static void ClearMonsterAIAndSkills()
    {
        TMonsterAIAutomata::ClearAll();
        TMonsterAIElement::ClearAll();
        TMonsterAIUnit::ClearAll();
        TMonsterAIRule::ClearAll();
        TMonsterAIGroup::ClearAll();
        gMonsterSkillElement.fill(TMonsterSkillElement{});
        gMonsterSkillUnit.fill(TMonsterSkillUnit{});
        gMonsterSkillInfo.fill(MonsterSkillInfo{});
    }

private:
    StoreSnapshot<CConfigArdo, FilePathSettings, CalCharacterSettings, AntiHackSettings, RateSettings,
                  CustomWorldSettings, GuildSettings, EventItemDropSettings, ChaosMachineSettings,
                  CharacterCreateSettings, SkillSettings, PotionSettings, StunSettings, CashShopSettings,
                  MultiWarehouseSettings, ExpPotionSettings, PersonalStoreSettings, ConquerorWingSettings>
        ardo_;
    StoreSnapshot<CConfigread, ServerInfoSettings, CommonSettings, PetSettings, PKSettings> read_;
    std::string dataFolder_;
    uint8_t switches_[SERVER_TYPE_COUNT][EVENT_SWITCH_COUNT] = {};
};

// The map-server table without a server list: no own record, group -1, client version "000000".
inline void ResetMapServerTable()
{
    TempDir dir;
    g_MapServerManager.LoadData(dir.Write("Empty.xml", "<MapServer><ServerList /></MapServer>").c_str());
}

// The server log back to the screen only: a log file opened by a start-up in a test's temporary working
// folder would otherwise be reopened later, at a date change, in whatever folder the process is in.
inline void StopServerLogFile()
{
    gLog.Init(0, 0, "");
}
