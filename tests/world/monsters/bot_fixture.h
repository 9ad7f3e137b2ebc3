#pragma once
// The monster fixture with bots: a small item list, two buffs, the test's folder as the data folder, and every
// bot's record released and the bot table emptied when the test ends.
#include "tests/world/items/item_test_data.h"
#include "tests/world/monsters/monster_fixture.h"
#include "world/monsters/bot_system.h"
#include "world/data/skills/buff_script_loader.h"

#include <map>
#include <memory>
#include <string>

namespace bottest
{
inline const char* kBuffXml = R"(<?xml version="1.0"?>
<BuffEffectManager>
  <General>
    <Buff Index="1" EffectType="1" Name="Attack" ClearType="1"/>
    <Buff Index="2" EffectType="2" Name="Defence" ClearType="1"/>
    <Buff Index="227" EffectType="227" Name="Awakened" ClearType="5"/>
    <Buff Index="228" EffectType="228" Name="Faded" ClearType="5"/>
  </General>
</BuffEffectManager>
)";

// A Bot element: a buffer on map 0 at (100, 100) unless the extra attributes (name="value" pairs) say otherwise.
inline std::string BotRow(int id, int type, const std::string& name, const std::string& file,
                          const std::string& extra = "")
{
    return XmlRow("Bot",
                  {{"Id", std::to_string(id)}, {"Type", std::to_string(type)}, {"Name", name}, {"File", file},
                   {"Class", "1"},    {"Map", "0"},        {"PosX", "100"},     {"PosY", "100"},   {"Dir", "3"},
                   {"Strength", "30"}, {"Dexterity", "30"}, {"Vitality", "30"}, {"Energy", "30"}, {"Enable", "1"}},
                  extra);
}
} // namespace bottest

class BotTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        buffs_ = std::make_unique<CBuffScriptLoader>(gBuffScriptLoader);
        gBuffScriptLoader = CBuffScriptLoader{};
        gBuffScriptLoader.Load(files_.Write("BuffEffectManager.xml", bottest::kBuffXml));
        itemtest::LoadFixtureItems(files_);
        dataFolder_ = gConfigread.DataFolder();
        gConfigread.SetDataFolder(files_.Path().string() + "/");
        gBotCount = 0;
        ClearBots();
    }
    void TearDown() override
    {
        for (auto& [id, bot] : gBotTable)
            if (gObjIndexInRange(bot.ObjectIndex) && gObj[bot.ObjectIndex].lpUserData != nullptr)
            {
                ReleaseBotRecord(gObj[bot.ObjectIndex]);
                gObj[bot.ObjectIndex].lpUserData = nullptr;
            }
        ClearBots();
        gBotCount = 0;
        gConfigread.SetDataFolder(dataFolder_);
        gBuffScriptLoader = *buffs_;
        MonsterTest::TearDown();
    }

    // Writes the bot list and the bots' own files into the data folder, then loads and places the bots.
    void LoadBots(const std::string& bots, const std::map<std::string, std::string>& files = {},
                  const std::string& gear = "")
    {
        for (const auto& [name, text] : files)
            files_.Write(name, text);
        gBotCount = 0;
        LoadBotList(files_.Write("BotList.xml", "<BotSystem><List>" + bots + "</List>" + gear + "</BotSystem>"));
    }
    OBJECT_DATA& BotObject(uint16_t id) { return gObj[FindBot(id)->ObjectIndex]; }

private:
    std::unique_ptr<CBuffScriptLoader> buffs_;
    std::string dataFolder_;
};
