#pragma once
// The custom quest chain of Character\\CustomQuest: up to 300 quests a character class, worked through with one
// chat command; the step is kept by the storage service, the active flag with the character.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct OBJECT_DATA;

constexpr int CUSTOM_QUEST_CLASSES = 8;
constexpr int MAX_CUSTOM_QUEST = 300;
constexpr int CUSTOM_QUEST_MESSAGES = 12;

struct CustomQuestRequirement
{
    int32_t index = -1;
    uint8_t enable = 0;
    int32_t level = 0;
    int32_t resets = 0;
    int32_t grandResets = 0;
    int32_t zen = 0;
    int32_t map = 0;
    char mapName[50] = {};
    int32_t x = 0;
    int32_t y = 0;
    int32_t vipLevel = 0;
};

struct CustomQuestMonster
{
    int32_t index = -1;
    uint8_t enable = 0;
    int32_t monsterClass = 0;
    char monsterName[50] = {};
    int32_t quantity = 0;
};

struct CustomQuestItem
{
    int32_t index = -1;
    uint8_t enable = 0;
    int32_t category = 0;
    int32_t itemIndex = 0;
    int32_t level = 0;
    int32_t luck = 0;
    int32_t skill = 0;
};

struct CustomQuestRewardRecord
{
    int32_t index = -1;
    uint8_t enable = 0;
    int32_t quell = 0;
    int32_t duziriPoint = 0;
    int32_t ruud = 0;
    int32_t rewardBag = 0;
};

class CCustomQuest
{
public:
    CCustomQuest();
    virtual ~CCustomQuest() = default;

    // "Character\\CustomQuest\\CustomQuest.xml"
    void LoadQuestList(const std::string& path);
    // "Character\\CustomQuest\\Configuration.xml"
    void LoadConfiguration(const std::string& path);
    // "Character\\CustomQuest\\CustomQuestMessages.ini"
    void LoadMessages();
    void Clear();

    // One use of the chat command.
    void ProcessQuestCommand(OBJECT_DATA* user);
    // The periodic reset of one playing user, once a second.
    void UserTick(int index);
    // a kill of the class the player's custom quest asks for takes one kill off
    void MonsterKilled(OBJECT_DATA* player, int monsterClass);
    // B8 01 (read) and B8 02 (save) to the storage service.
    void GDReqCustomQuestLoad(int index);
    void GDReqCustomQuestSave(int index);
    // The storage answer B8 01: the step of the user whose index it carries.
    void DGAnsCustomQuestLoad(int index, int32_t step);
    // The "[CUSTOM QUEST]" colour text of a character entering the world, while the chain is on.
    void SendLoginMessage(int index);

    uint8_t ActiveQuest() const { return active_; }
    int32_t UpdateTime() const { return updateTime_; }
    const std::string& Message(int n) const { return messages_[static_cast<size_t>(n)]; }

private:
    template <class Record>
    const Record* Find(const std::vector<Record>& table, int characterClass, int quest) const;
    void SendStepRequest(int index, uint8_t sub);
    void Notice(int index, int message, std::initializer_list<std::string_view> values) const;

    int32_t updateTime_ = 0;
    uint8_t updateMessage_ = 0;
    uint8_t active_ = 0;
    uint8_t activeColour_[3] = {};
    std::string activeText_;
    uint8_t inactiveColour_[3] = {};
    std::string inactiveText_;
    std::vector<std::string> messages_;
    std::vector<CustomQuestRequirement> requirements_;
    std::vector<CustomQuestMonster> monsters_;
    std::vector<CustomQuestItem> items_;
    std::vector<CustomQuestRewardRecord> rewards_;
};

extern CCustomQuest g_CustomQuest;
