#include "world/events/world/vyr_rummy.h"
#include "world/handlers/links/character_answers.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "common/packet_cursor.h"
#include "platform/ticks.h"
#include "world/combat/fruit.h"
#include "world/combat/stat_focus.h"
#include "world/economy/cash_shop.h"
#include "world/economy/cash_shop_protocol.h"
#include "world/economy/custom_gift_item.h"
#include "world/economy/hunting_record.h"
#include "world/economy/personal_store.h"
#include "world/economy/pexi_system.h"
#include "world/economy/restore_item.h"
#include "world/economy/vuziruv_case.h"
#include "world/economy/vyr_helper.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/random.h"
#include "world/base/world_lock.h"
#include "world/data/items/item.h"
#include "world/items/inventory.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/handlers/links/friend_requests.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/quorin_requests.h"
#include "world/wire/service_link_sockets.h"
#include "world/handlers/links/event_inventory_answers.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/handlers/links/character_setup.h"
#include "world/objects/map.h"
#include "world/objects/minimap.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/vip_announcement.h"
#include "world/objects/vip_level.h"
#include "world/handlers/client/anti_hack_reports.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_info.h"
#include "world/quests/quest_system.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/transform_ring.h"
#include "world/social/block_chat_user.h"
#include "world/social/gens_system.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace KM = KsCharacterLinkMsg;
namespace CM = CharacterClientMsg;

namespace
{
constexpr const char* kLink = "Kestrin";
constexpr const char* kSource = "character_load";
constexpr int kFereaMap = 112; // the map of the Ferea boss zone
constexpr int kStartTown = 0;
constexpr int kTextServerMoveFailed = 560;

void EnterTheWorld(OBJECT_DATA& obj, int index);

// Where a character enters whose map's server refused it: the start town when this server hosts it, else the
// first map it hosts.
int TownHere()
{
    if (g_MapServerManager.IsMapServedHere(kStartTown) != 0)
        return kStartTown;
    for (int map = 0; map < MAX_NUMBER_MAP; ++map)
        if (IsValidMapNumber(map) && g_MapServerManager.IsMapServedHere(map) != 0)
            return map;
    return -1;
}

void PutBigEndian64(uint8_t (&out)[8], uint64_t value)
{
    for (int i = 7; i >= 0; --i)
    {
        out[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

void SendBytes(int index, std::initializer_list<uint8_t> bytes)
{
    const std::vector<uint8_t> frame(bytes);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void SendEventWindow(int index, uint8_t code)
{
    SendBytes(index, {0xC1, 0x08, 0x4D, 0x18, code, 0, 0, 0});
}

// The C1 1? requests of the feature data: object index and character name (11 bytes).
void AskStorage(int index, uint8_t head, uint8_t sub, bool withDbNumber)
{
    const OBJECT_DATA& obj = gObj[index];
    uint8_t frame[24] = {0xC1, 0, head, sub};
    int at = 4;
    if (withDbNumber)
    {
        const int32_t db = obj.DBNumber;
        std::memcpy(frame + at, &db, sizeof(db));
        at += 4;
    }
    const uint16_t user = static_cast<uint16_t>(index);
    std::memcpy(frame + at, &user, sizeof(user));
    std::memcpy(frame + at + 2, obj.Name, 10);
    const int size = at + 2 + 11 + (withDbNumber ? 3 : 1);
    frame[1] = static_cast<uint8_t>(size);
    wsKestrinLink.SendPacket(frame, size);
}

CM::CharacterInfo BuildCharacterInfo(OBJECT_DATA& obj)
{
    CM::CharacterInfo m{};
    m.h.set(0xF3, 0x03, sizeof(m), 0xC3);
    m.x = static_cast<uint8_t>(obj.X);
    m.y = static_cast<uint8_t>(obj.Y);
    m.map = obj.MapNumber;
    m.dir = obj.Dir;
    const bool master = obj.Level >= 400 && obj.ChangeUp >= 2;
    PutBigEndian64(m.experience, master ? static_cast<uint64_t>(obj.mlExperience) : obj.Experience);
    PutBigEndian64(m.nextExperience, master ? static_cast<uint64_t>(obj.mlNextExp) : obj.NextExp);
    m.levelUpPoint = static_cast<uint16_t>(obj.LevelUpPoint);
    m.strength = obj.Strength;
    m.dexterity = obj.Dexterity;
    m.vitality = obj.Vitality;
    m.energy = obj.Energy;
    m.life = static_cast<uint16_t>(obj.Life);
    m.maxLife = static_cast<uint16_t>(obj.MaxLife + obj.AddLife);
    m.mana = static_cast<uint16_t>(obj.Mana);
    m.maxMana = static_cast<uint16_t>(obj.MaxMana + obj.AddMana);
    m.shield = static_cast<uint16_t>(obj.Shield);
    m.maxShield = static_cast<uint16_t>(obj.MaxShield + obj.AddShield);
    m.bp = static_cast<uint16_t>(obj.BP);
    m.maxBp = static_cast<uint16_t>(obj.MaxBP + obj.AddBP);
    m.money = static_cast<uint32_t>(obj.Money);
    m.pkLevel = obj.PkLevel;
    m.controlCode = static_cast<uint8_t>(obj.ControlCode);
    m.fruitAddPoint = obj.FruitAddPoint;
    m.leadership = obj.Leadership;
    m.fruitSubPoint = obj.FruitSubPoint;
    const int fruitLimit = gFruit.GetMaxFruitPoint(&obj);
    m.fruitAddLimit = static_cast<uint16_t>(fruitLimit);
    m.fruitSubLimit = static_cast<uint16_t>(fruitLimit);
    m.inventoryExpansion = obj.InventoryExpansion;
    m.ruud = obj.lpUserData != nullptr ? obj.lpUserData->Ruud : 0;
    m.life32 = static_cast<uint32_t>(obj.Life);
    m.maxLife32 = static_cast<uint32_t>(obj.MaxLife + obj.AddLife);
    m.mana32 = static_cast<uint32_t>(obj.Mana);
    m.maxMana32 = static_cast<uint32_t>(obj.MaxMana + obj.AddMana);
    m.serverTick = GetTickCount();
    return m;
}

// The coloured announcement to every user in play that a character entered.
void SendEntryAnnouncement(const OBJECT_DATA& obj)
{
    if (gConfigArdo.EnterGameMessageEnable != 0)
        SendVipAnnouncement(obj, gConfigArdo.EnterColor, gConfigArdo.MessageEnteredGame);
}

// A character copied by double logging: some playing user has the name or the account.
bool IsPlayingCopy(const StoredCharacterRecord& stored)
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& other = gObj[i];
        if (other.Connected != PLAYER_PLAYING || other.Type != OBJ_USER)
            continue;
        if (std::memcmp(other.Name, stored.Name, 10) == 0 || std::memcmp(other.AccountID, stored.AccountID, 10) == 0)
            return true;
    }
    return false;
}

} // namespace

void RemoveExpiredPeriodItems(OBJECT_DATA& obj)
{
    if (obj.pInventory == nullptr)
        return;
    for (int position = 0; position < INVENTORY_SIZE; ++position)
    {
        CItem& item = obj.pInventory[position];
        if (!item.IsItem() || (item.m_Period & 3) != 3)
            continue;
        item.m_Period |= 2;
        gPeriodItemEx.ForceRemoveItem(&obj, item.m_Code, item.m_Serial);
        // Deleted with its bag cells freed: a cleared item alone would leave its cells taken for good.
        gObjInventoryDeleteItem(obj.m_Index, position);
    }
}

void JGGetCharacterInfo(const uint8_t* frame, int size)
{
    // Every step reads and writes the object table; the copy check above all must see it unchanged.
    CsLock world(WorldLock());
    if (frame == nullptr || size < static_cast<int>(sizeof(StoredCharacterRecord)))
    {
        LinkRefuseShortFrame(kLink, "JGGetCharacterInfo", KM::kCharLoad, size, sizeof(StoredCharacterRecord));
        if (frame != nullptr && size >= 8)
        {
            int16_t index = 0;
            std::memcpy(&index, frame + 6, sizeof(index));
            if (gObjIsUserIndex(index))
                CloseClient(index);
        }
        return;
    }
    // The set-up writes corrected values back into the answer: work on a copy.
    auto stored = std::make_unique<StoredCharacterRecord>();
    std::memcpy(stored.get(), frame, sizeof(StoredCharacterRecord));
    const int index = stored->index;
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    const std::string account = FieldText(stored->AccountID, sizeof(stored->AccountID));
    const std::string name = FieldText(stored->Name, sizeof(stored->Name));
    if (!gObjIsUserIndex(index) || obj.Connected < PLAYER_CONNECTED || obj.AccountID[0] == '\0' ||
        FieldText(obj.AccountID, sizeof(obj.AccountID) - 1) != account)
    {
        gLog.LogAddColor(LOG_RED, "Request to receive character information doesn't match the user %s",
                         account.c_str());
        CloseClient(index);
        return;
    }
    if (stored->result == 0)
    {
        gLog.LogAddColor(LOG_RED, "error : %s Character data setting fail %s", name.c_str(), account.c_str());
        CloseClient(index);
        return;
    }
    if ((stored->CtlCode & 1) != 0)
    {
        gLog.LogAddColor(LOG_RED, "error-L1 : Load Block Character infomation");
        CloseClient(index);
        return;
    }
    if (IsPlayingCopy(*stored))
    {
        gLog.LogAdd("[Anti-HACK][JGGetCharacterInfo] Attempted Character-Copy by double logging [%s][%s]",
                    name.c_str(), obj.AccountID);
        GCAntiHackKickSend(index);
        return;
    }
    if (!KestrinLinkReady())
    {
        // A character that could not be saved again stays out of the world.
        gLog.LogAddColor(LOG_RED, "[%s][%s] Character load refused: no storage service", account.c_str(),
                         name.c_str());
        CloseClient(index);
        return;
    }
    if (!gObjSetCharacter(*stored, index))
    {
        gLog.LogAddColor(LOG_RED, "error : %s Character data setting fail", name.c_str());
        gLog.LogAddColor(LOG_RED, "CL:%d LV:%d MLV:%d IDX:%d CS:%d", stored->Class, stored->cLevel, stored->mLevel,
                         index, obj.Connected.Value());
        CloseClient(index);
        return;
    }
    obj.Shield = obj.MaxShield + obj.AddShield;
    if (obj.m_Index != index)
    {
        gLog.LogAddColor(LOG_RED, "Index number error %s %d", kSource, __LINE__);
        CloseClient(index);
        return;
    }
    if (obj.Money < 0)
    {
        gLog.LogAddColor(LOG_RED, "ERROR: MONEY < 0 [%s][%s] %d -> 0", obj.Name, obj.AccountID, obj.Money);
        obj.Money = 0;
    }
    obj.MapServerMoveAtEntry = 0;
    if (obj.MapServerMoveRequested == 0)
    {
        if (obj.MapNumber > 116)
        {
            gLog.LogAdd("error-L3 : %s %d", kSource, __LINE__);
            CloseClient(index);
            return;
        }
        if (obj.PkLevel > 4)
        {
            obj.MapNumber = 0;
            obj.X = obj.TX = 143;
            obj.Y = obj.TY = 135;
            gLog.LogAdd("[CRenewal][PKSetting][%s][%s] PkLevel:[%d],KillCount:[%d], PkPoint:[%d] PK Character move to "
                        "LORENCIA",
                        obj.AccountID, obj.Name, obj.PkLevel, obj.PkCount, obj.PkTime);
        }
        const int16_t host = g_MapServerManager.CheckMoveMapSvr(index, obj.MapNumber, obj.MapServerPreferredCode);
        if (host != static_cast<int16_t>(gConfigread.ServerCode))
        {
            if (host == -1)
            {
                gLog.LogAddColor(LOG_RED, "[MapServerMng] Map Server Move Fail : CheckMoveMapSvr() == -1 [%s][%s] (%d)",
                                 obj.AccountID, obj.Name, index);
                CloseClient(index);
                return;
            }
            GJMapServerMoveSend(index, host, obj.MapNumber, static_cast<uint8_t>(obj.X), static_cast<uint8_t>(obj.Y),
                                index);
            // Not in the world here yet: a refused move brings it in here after all (EnterWorldInTown).
            obj.MapServerMoveAtEntry = 1;
            return;
        }
    }
    EnterTheWorld(obj, index);
}

void EnterWorldInTown(int index)
{
    CsLock world(WorldLock());
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    obj.MapServerMoveAtEntry = 0;
    const int town = TownHere();
    if (town < 0)
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] [%s][%s] this server hosts no map to enter: the connection is closed",
                         obj.AccountID, obj.Name);
        CloseClient(index);
        return;
    }
    const int map = obj.MapNumber;
    if (IsValidMapNumber(map))
        MapC[map].ClearOccupiedFlag(obj.OccupiedX, obj.OccupiedY);
    gObjRespawnInTown(obj, town);
    obj.TX = obj.X;
    obj.TY = obj.Y;
    obj.OccupiedX = obj.X;
    obj.OccupiedY = obj.Y;
    MapC[town].SetOccupiedFlag(obj.X, obj.Y);
    gObjSetViewFrustum(obj.X, obj.Y, index);
    gLog.LogAdd("[MapServerMng] [%s][%s] the server of map %d refused the move: enters map %d (%d/%d) here",
                obj.AccountID, obj.Name, map, town, obj.X.Value(), obj.Y.Value());
    EnterTheWorld(obj, index);
    NoticeSendToUser(index, 0, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(kTextServerMoveFailed));
}

namespace
{
void EnterTheWorld(OBJECT_DATA& obj, int index)
{
    // 11: the character information.
    obj.MapServerMoveRequested = 0;
    obj.MapServerMoveArrivedByte = 0;
    if (obj.InventoryExpansion > 2)
        obj.InventoryExpansion = 2;
    const CM::CharacterInfo info = BuildCharacterInfo(obj);
    gLog.LogAdd("[FRUIT System] [%s][%s] (Fruit Create:%d/%d) (Fruit Decrease:%d/%d)", obj.AccountID, obj.Name,
                obj.FruitAddPoint, info.fruitAddLimit, obj.FruitSubPoint, info.fruitSubLimit);
    // 12: the obelisk guild-war world shows the battle by the acheron guardian's play flag.
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR)
    {
        if (g_AcheronGuardianEvent.PlayFlag == 0)
        {
            g_ArcaBattle.SendPlayData(index);
            g_ArcaBattle.SendStateToUser(index);
            g_ArcaBattle.AddJoinUser(index);
        }
        else if (g_AcheronGuardianEvent.PlayFlag == 1)
        {
            g_ArcaBattle.SendStateToUser(index);
        }
    }

    // 13-14
    g_QuestInfo.LogQuestStates(&obj);
    const int resets = obj.lpUserData != nullptr ? obj.lpUserData->Resets : 0;
    SendBytes(index, {0xC1, 0x06, 0xFA, 0x0B, static_cast<uint8_t>(resets & 0xFF), static_cast<uint8_t>(resets >> 8)});
    ClientPacketSend(index, &info, sizeof(info));
    GCInventoryListSend(index);
    CGFriendListRequest(index);
    g_VyrRummyMng.GDReqCardInfo(obj);
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        g_BombHuntMng.GDReqBombHuntLoad(obj);
    if (obj.MapNumber == kFereaMap && g_FereaBossZone.IsInBossZone(index))
        g_FereaBossZone.SendZoneInfoToUser(index);
    GDReqCashShopPoint(index);
    VYRHelper::GDReqLoadData(index);
    GDReqLoadPexiInventory(&obj);
    gMasterLevelSystem.GCMasterInfoSend(&obj);
    gMasterLevelSkillTreeSystem.GCMasterSkillListSend(index);
    GCSkillListSend(index);
    if (obj.MapNumber == kFereaMap)
        g_FereaBossZone.SendZoneInfoToUser(index);

    // 15-16: the feature data of the character.
    GDReqLoadEventInvenItem(&obj);
    AskStorage(index, 0xD0, 0x03, true);
    AskStorage(index, 0xD0, 0x20, false);
    g_GensSystem.GDReqGensInfo(&obj);
    g_GensSystem.GDReqAbusingInfo(&obj);
    const uint8_t friendState[6] = {0xC1, 0x06, 0xF8, 0x13, static_cast<uint8_t>(index >> 8),
                                    static_cast<uint8_t>(index & 0xFF)};
    wsQuorinLink.SendPacket(friendState, sizeof(friendState));
    AskStorage(index, 0xE4, 0x03, false);
    gPentagramSystem.GDReqPentagramJewelList(index, PENTAGRAM_INVENTORY_TABLE);
    gPentagramSystem.GDReqPentagramJewelList(index, PENTAGRAM_WAREHOUSE_TABLE);
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
    {
        CPersonalStore::RequestStoredPrices(index);
        g_VuziruvCase.GDReqLoadList(index);
        AskStorage(index, 0x4C, 0x01, false);
    }

    // 17-18
    gSendNPCInfo.SendTypeOneObjects(index, obj.MapNumber);
    gSendNPCInfo.SendTypeTwoObjects(index, obj.MapNumber);
    g_UnityBattleField.GDReqUBFAccountUserInfo(index, 0);
    if (g_UnityBattleField.IsBattleCoreEvent != 0)
    {
        const uint8_t window[8] = {0xC1, 8, 0x4D, 0x18, 3, 0, 0, 0};
        ClientPacketSend(index, window, sizeof window);
    }
    // 18
    g_EvoMonMng.SendEnableState(index);
    g_EvoMonMng.RequestBestScore(index);
    GDReqGuildMemberInfo(index);

    // 19: the log-in random number.
    const uint32_t random = LargeRandomNext();
    if (obj.lpUserData != nullptr)
        obj.lpUserData->LoginRandom = random;
    SendBytes(index, {0xC1, 0x08, 0x8E, 0x01, static_cast<uint8_t>(random), static_cast<uint8_t>(random >> 8),
                      static_cast<uint8_t>(random >> 16), static_cast<uint8_t>(random >> 24)});
    // 20
    g_QuestInfo.GCQuestStateListSend(index);
    if (obj.QuestMonsterKill.Loaded == 0)
        CQuestUtil::GDReqQuestMonKillInfo(obj);

    // 21-24: announcement, reminders and greetings.
    SendEntryAnnouncement(obj);
    // 22
    g_CustomQuest.SendLoginMessage(index);
    const int vip = obj.lpUserData != nullptr ? obj.lpUserData->VipType : 0;
    if (vip != 0)
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(493, g_VipSystem.GetVipName(vip)).c_str());
    if (gConfigread.ServerType == SERVER_TYPE_NORMAL && !gConfigread.WelcomeMessage.empty())
        NoticeSendToUser(index, 0, 0, 0, 0, 0, 0, "%s", gConfigread.WelcomeMessage.c_str());

    // 25: life and mana.
    gObjCheckTransformRing(index);
    GCReFillSend(index, static_cast<int>(obj.Life), 0xFF, 0, obj.Shield);
    GCReFillSend(index, static_cast<int>(obj.MaxLife + obj.AddLife), 0xFE, 0, obj.MaxShield + obj.AddShield);
    GCManaSend(index, static_cast<int>(obj.Mana), 0xFF, 0, obj.BP);
    GCManaSend(index, static_cast<int>(obj.MaxMana), 0xFE, 0, obj.MaxBP);

    // 26-28
    GCExpRateInfoSend(&obj);
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        g_QuestExpUserMng.GDReqQuestExpInfoLoad(index);
    CGReqLoadBlockChattingUser(index);
    SendBytes(index, {0xC1, 0x05, 0xFA, 0xA2, 0x0F});
    SendEventWindow(index, 5);
    if (gConfigArdo.BombHuntEventOn != 0)
        SendEventWindow(index, 4);
    if (gConfigread.EventWindowCode6 != 0)
        SendEventWindow(index, 6);
    if (gConfigread.EventWindowCode7 != 0)
        SendEventWindow(index, 7);
    if (gConfigread.AllowEnchantLuckyItemByJewels == 1)
        SendBytes(index, {0xC1, 0x04, 0xFA, 0xA4});
    SendBytes(index, {0xC1, 0x05, 0x49, 0x00, 0x00});
    GCStatSpecializeInfoSend(&obj);
    CHuntingRecord::GDReqHuntingRecordInfoUserOpen(index);
    if (gConfigread.ReconnectSystem == 0)
        GCRandomBlockSend(index);
    AntiHackAwaitFileReport(obj);

    // 29: expired period items leave the inventory.
    RemoveExpiredPeriodItems(obj);
    g_CustomGiftItem.SendGreeting(index);
    g_EventMapPointIntegration.Get_EventMapEnterCount(index);
    g_QuestSystem.SendLoginStatus(index);
    g_CashShop.SendShopSettings(index);
    GDCashShopPeriodicItemReq(index);
    GDReqLoadRestoreItemListInven(index);
}
} // namespace
