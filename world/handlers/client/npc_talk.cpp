// The NPC talk dispatch: the quest hooks every talk runs, then the action of the NPC's class.
#include "world/handlers/client/npc_talk.h"
#include "world/handlers/client/npc_talk_handlers.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "world/economy/ruud_store.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/siege/tvt_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/data/items/harmony_option.h"
#include "world/objects/quest_npc_teleport.h"
#include "world/objects/npc_talk_count.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"
#include "world/quests/quest_system.h"
#include "world/objects/buff_operations.h"
#include "world/social/gens_system.h"

#include <iterator>

namespace
{
using namespace npc_talk;

constexpr int kMarlon = 229;
constexpr int kZyro = 568;

// The quest NPC's dialogue window; the faction NPCs show the user's contribution.
int QuestNpcWindow(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (!Playing(user))
        return 1;
    user.TargetNpcNumber = static_cast<int16_t>(npc.m_Index);
    if (npc.Class == 257)
        SetInterface(user, 33);
    else if (npc.Class == kZyro)
        SetInterface(user, 20);
    int32_t value = 0;
    if ((npc.Class == 543 || npc.Class == 544) && user.lpUserData != nullptr)
    {
        value = user.lpUserData->ContributePoint;
        gLog.LogAdd(npc.Class == 543 ? "[Gens System] Gens_Davozor_NPC [%s][%s] GensName [%s] Total ContributePoint [%d]"
                                     : "[Gens System] Gens_Vorova_NPC [%s][%s] GensName [%s] Total ContributePoint [%d]",
                    user.AccountID, user.Name, g_GensSystem.GetGensInfluenceName(&user), value);
    }
    PacketWriter w = PacketWriter::Frame(0xC3, 0xF9, 0x01);
    w.Put<int16_t>(static_cast<int16_t>(npc.Class)).PutZeros(2).Put<int32_t>(value);
    w.Finish();
    ClientPacketSend(user.m_Index, w.Data(), static_cast<int>(w.Size()));
    return 1;
}

// A window that only a playing user opens; the talk target or the last talked NPC is kept as the class asks.
template <uint8_t Window, int Keep>
int PlayingWindow(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (!Playing(user))
        return 1;
    if constexpr (Keep == 1)
        user.TargetNpcNumber = static_cast<int16_t>(npc.m_Index);
    if constexpr (Keep == 2)
        user.LastTalkedNpc = static_cast<int16_t>(npc.m_Index);
    SendTalkAnswer(user, Window);
    return 1;
}

int GuildNotice(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (user.lpUserData != nullptr && user.lpUserData->GuildNumber > 0)
    {
        SendShortNotice(user, 6);
        return 1;
    }
    user.m_IfState.type = 11;
    return 0;
}

template <int16_t Value, int Result>
int EventNpcNotice(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (gConfigArdo.EnableEventNPCTalk != 0)
        SendShortNotice(user, Value);
    return Result;
}

template <int16_t Value, int Result>
int PlainNotice(OBJECT_DATA&, OBJECT_DATA& user)
{
    SendShortNotice(user, Value);
    return Result;
}

template <int Result>
int Nothing(OBJECT_DATA&, OBJECT_DATA&)
{
    return Result;
}

int TalkTarget(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (Playing(user))
        user.TargetNpcNumber = static_cast<int16_t>(npc.m_Index);
    return 1;
}

constexpr int kNpcBuffSeconds = 1800;

// The NPC's buff for 1800 seconds (buff, effect type, value); a buff of its group is replaced.
template <int Buff, int Effect, int Value>
int NpcBuff(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (Playing(user))
        gObjAddBuffEffect(&user, Buff, Effect, Value, 0, 0, kNpcBuffSeconds, 0, -1);
    return 1;
}

int LifeRefill(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (!Playing(user))
        return 1;
    user.Life = user.MaxLife + user.AddLife;
    GCReFillSend(user.m_Index, static_cast<int>(user.Life), 0xFF, 0, user.Shield);
    return 1;
}

int ManaRefill(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (!Playing(user))
        return 1;
    user.Mana = user.MaxMana + user.AddMana;
    GCManaSend(user.m_Index, static_cast<int>(user.Mana), 0xFF, 0, user.BP);
    return 1;
}

// Each talk shows the next window code.
int WindowCycler(OBJECT_DATA&, OBJECT_DATA& user)
{
    static uint32_t counter = 0;
    if (!Playing(user))
        return 1;
    ++counter;
    SendTalkAnswer(user, static_cast<uint8_t>(counter));
    gLog.LogAdd("%x", counter);
    return 1;
}

int BloodCastleArchangel(OBJECT_DATA&, OBJECT_DATA& user)
{
    g_BloodCastle.ArchangelTalk(user.m_Index);
    return 0;
}

int BloodCastleMessenger(OBJECT_DATA&, OBJECT_DATA& user)
{
    g_BloodCastle.MessengerTalk(user.m_Index);
    return 0;
}

int RuudStore(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    return g_RuudStore.OpenRuudShop(npc.m_Index, &user) ? 1 : 0;
}

int HarmonyChaosBox(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    return gJewelOfHarmonySystem.OpenHarmonyChaosBox(npc, user);
}

struct NpcAction
{
    int npcClass;
    int (*act)(OBJECT_DATA& npc, OBJECT_DATA& user);
};

const NpcAction kActions[] = {
    {216, CastleNpc},
    {217, CastleNpc},
    {218, CastleNpc},
    {219, CastleNpc},
    {220, CastleNpc},
    {221, CastleNpc},
    {222, CastleNpc},
    {223, CastleNpc},
    {224, CastleNpc},
    {226, ChaosMachine},
    {232, BloodCastleArchangel},
    {233, BloodCastleMessenger},
    {234, GuildNotice},
    {236, EventChipNpc},
    {237, DevilSquareNpc},
    {241, GuildMaster},
    {242, EventNpcNotice<516, 0>},
    {244, EventNpcNotice<260, 0>},
    {247, Nothing<1>},
    {249, EventNpcNotice<4, 1>},
    {254, OutlawWarning},
    {256, JewelMixWindow},
    {257, QuestNpcWindow},
    {258, LastManStandingNpc},
    {367, KanturuEntranceNpc},
    {371, WindowCycler},
    {375, MixWindow375},
    {407, TalkTarget},
    {408, TalkTarget},
    {452, MixBoxWindow},
    {453, MixBoxWindow},
    {465, SantaVillageNpc},
    {467, PlainNotice<273, 0>},
    {468, NpcBuff<94, 57, 30>},
    {469, NpcBuff<95, 58, 100>},
    {470, LifeRefill},
    {471, ManaRefill},
    {472, NpcBuff<92, 4, 500>},
    {473, NpcBuff<93, 5, 500>},
    {474, NpcBuff<96, 1, 15>},
    {475, NpcBuff<97, 59, 10>},
    {478, LuckyCoinNpc},
    {479, DuelGatekeeper},
    {492, FixedShop},
    {522, PlayingWindow<0x24, 1>},
    {543, QuestNpcWindow},
    {546, JewelMixWindow},
    {544, QuestNpcWindow},
    {547, PlayingWindow<0x25, 0>},
    {566, QuestNpcWindow},
    {567, QuestNpcWindow},
    {579, MixBoxWindow},
    {580, PlayingWindow<0x27, 2>},
    {581, QuestNpcWindow},
    {582, PentagramMix},
    {584, PlayingWindow<0x28, 2>},
    {651, PlayingWindow<0x30, 0>},
    {682, PlayingWindow<0x33, 0>},
    {695, PlayingWindow<0x34, 0>},
    {719, BloodCastleMessenger},
    {720, DevilSquareNpc},
    {721, PlayingWindow<0x24, 1>},
    {722, Nothing<1>},
    {RUUD_STORE_NPC, RuudStore},
    // the doppelganger
    {540, DoppelgangerNpc},
    {541, DoppelgangerMiddleBox},
    {542, DoppelgangerLastBox},
    {723, DoppelgangerNpc},
    // the harmony NPCs (item crafting)
    {368, HarmonyChaosBox},
    {369, HarmonyChaosBox},
    {370, HarmonyChaosBox},
};

int Talk(OBJECT_DATA* npc, OBJECT_DATA* user)
{
    if (npc->Class == kMarlon)
    {
        gQuestNpcTeleport.TalkRefAdd(user->m_Index);
        user->TargetNpcNumber = static_cast<int16_t>(npc->m_Index);
    }
    if (g_QuestInfo.NpcTalk(npc, user) == 1)
        return 1;
    g_QuestExpProgMng.UpdateTargetAsk(QUEST_ASK_NPC_TALK, user, npc, user->m_Index);
    if (npc->Class == kZyro)
    {
        gQuestNpcTeleportZyro.TalkRefAdd(user->m_Index);
        return QuestNpcWindow(*npc, *user);
    }
    if (g_TvTEvent.IsRegistrationNpc(*npc) && g_TvTEvent.NpcTalk(user->m_Index))
        return 1;
    if (g_QuestSystem.IsQuestNpc(*npc))
    {
        g_QuestSystem.NpcTalk(user->m_Index);
        return 1;
    }
    for (const NpcAction& action : kActions)
        if (action.npcClass == npc->Class)
        {
            if (npc->Class == 580)
                gLog.LogAdd("[NPC] [%s][%s] Talk with Acheron Entrance NPC", user->AccountID, user->Name);
            if (npc->Class == 584)
                gLog.LogAdd("[NPC] [%s][%s] Talk with Arca War NPC", user->AccountID, user->Name);
            return action.act(*npc, *user);
        }
    return 0;
}
} // namespace

int NpcTalk(OBJECT_DATA* npc, OBJECT_DATA* user)
{
    if (npc == nullptr || user == nullptr)
        return 0;
    gLog.LogAdd("NpcTalk NPCNumber %d, [%s][%s]", npc->Class, user->AccountID, user->Name);
    if (user->m_IfState.use != 0)
        return 1;
    // A new talk ends the one before; a talk that opened no window is over at once, and one that did lasts as long
    // as its window.
    ReleaseNpcTalk(user->m_Index);
    const int handled = Talk(npc, user);
    if (user->m_IfState.use == 0)
        ReleaseNpcTalk(user->m_Index);
    else
        NoteNpcTalkWindow(user->m_Index, static_cast<int>(user->m_IfState.type));
    return handled;
}
