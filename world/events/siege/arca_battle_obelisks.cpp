// The obelisk war's five obelisks with their aura cells: who may damage them, their occupation and
// regeneration, and the messages that show all this to the players.
#include "world/events/siege/arca_battle.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/social/guild_class.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int kObeliskClassBase = 597;
constexpr int kAuraClass = 603;

bool Alive(int index)
{
    return gObjIndexInRange(index) && gObj[index].Live != 0;
}

int GuildRecordNumberOf(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].lpUserData == nullptr)
        return -1;
    const GUILD_DATA* guild = gObj[index].lpUserData->lpGuild;
    return guild != nullptr ? guild->Number : -1;
}

void PutInt(uint8_t* at, int32_t value)
{
    std::memcpy(at, &value, 4);
}

template <class F>
void ForEachViewingUser(int object, F&& f)
{
    if (!gObjIndexInRange(object) || gObj[object].SightList == nullptr)
        return;
    const OBJECT_DATA& o = gObj[object];
    for (int i = 0; i < gObjViewportLength(o); ++i)
    {
        const VIEWPORT_ENTRY& e = o.SightList[i];
        if (e.state != VIEWPORT_FREE && e.type == 1 && gObjIndexInRange(e.index))
            f(static_cast<int>(e.index));
    }
}
} // namespace

void CArcaBattle::ShuffleObeliskAttributes()
{
    const std::array<int32_t, 5> attributes = arca::ShuffledAttributes();
    for (size_t k = 0; k < attributes.size(); ++k)
    {
        Obelisks[k].Attribute = attributes[k];
        Obelisks[k].MonsterClass = kObeliskClassBase + attributes[k];
    }
    LeftOutObelisk = platform::rand() % 3;
}

void CArcaBattle::ResetObeliskStates()
{
    for (auto& s : ObeliskStates)
        s = ArcaObeliskState{};
    for (auto& o : ObeliskObjects)
        o = ArcaObeliskObjects{};
}

int CArcaBattle::PutUpObelisk(int slot, int life)
{
    const ArcaObeliskInfo& info = Obelisks[static_cast<size_t>(slot)];
    const int index = PutUpEventObject({info.Map, info.X, info.Y, info.X, info.Y, 1, info.MonsterClass});
    if (index < 0)
        return -1;
    OBJECT_DATA& o = gObj[index];
    o.Class = static_cast<uint16_t>(info.MonsterClass);
    o.Live = 1;
    o.DieRegen = 0;
    o.RegenOk = 0;
    o.Life = o.MaxLife = life;
    return index;
}

void CArcaBattle::CreateObelisks()
{
    DeleteObelisks();
    for (int slot = 0; slot < ObeliskCount && slot < ARCA_OBELISKS; ++slot)
    {
        if (LeftOut(slot))
            continue;
        ArcaObeliskInfo& info = Obelisks[static_cast<size_t>(slot)];
        ArcaObeliskObjects& objects = ObeliskObjects[static_cast<size_t>(slot)];
        const int obelisk = PutUpObelisk(slot, info.Life);
        objects.Obelisk = obelisk;
        if (obelisk < 0)
            continue;
        info.LastAliveTick = GetTickCount64();
        gLog.LogAdd("[ArcaBattle] (%d) Obelisk be created.", obelisk);
        for (int a = 0; a < ARCA_AURAS; ++a)
        {
            const ArcaAura& aura = info.Auras[static_cast<size_t>(a)];
            if (aura.Map == -1)
                continue;
            const int index = PutUpEventObject({aura.Map, aura.X, aura.Y, aura.X, aura.Y, 1, kAuraClass});
            if (index < 0)
                continue;
            OBJECT_DATA& o = gObj[index];
            o.Live = 1;
            o.DieRegen = 0;
            o.RegenOk = 0;
            o.Life = o.MaxLife = 1.0;
            objects.Auras[static_cast<size_t>(a)] = index;
            gLog.LogAdd("[ArcaBattle] (%d) Aura be created.", index);
        }
    }
}

void CArcaBattle::DeleteObelisks()
{
    for (const ArcaObeliskObjects& objects : ObeliskObjects)
    {
        if (const int obelisk = objects.Obelisk; gObjIndexInRange(obelisk))
        {
            gObjDel(obelisk);
            gLog.LogAdd("[ArcaBattle][Obelisk] Delete Monster - %d ", obelisk);
        }
        for (const HeldObject& aura : objects.Auras)
            if (const int index = aura; gObjIndexInRange(index))
                gObjDel(index);
    }
    ResetObeliskStates();
}

void CArcaBattle::RegenObelisk()
{
    const uint64_t now = GetTickCount64();
    for (int slot = 0; slot < ObeliskCount && slot < ARCA_OBELISKS; ++slot)
    {
        if (LeftOut(slot))
            continue;
        ArcaObeliskInfo& info = Obelisks[static_cast<size_t>(slot)];
        HeldObject& held = ObeliskObjects[static_cast<size_t>(slot)].Obelisk;
        const int obelisk = held;
        if (!gObjIndexInRange(obelisk))
            return;
        if (Alive(obelisk))
        {
            info.LastAliveTick = now;
            continue;
        }
        if (static_cast<int64_t>(now - info.LastAliveTick) < info.RegenTime)
            continue;
        gObjDel(obelisk);
        const int regen = PutUpObelisk(slot, info.OccupyLife);
        held = regen;
        if (regen < 0)
            return;
        info.LastAliveTick = now;
        gLog.LogAdd("[ArcaBattle] (%d) Obelisk be Regen.", regen);
    }
}

void CArcaBattle::ChkAuraUserHover()
{
    const int count = std::min(ObeliskCount, ARCA_OBELISKS);
    for (int slot = 0; slot < count; ++slot)
    {
        ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        state.AuraState = 0;
        for (auto& aura : state.Auras)
            aura.Hold = 0, aura.User = 0;
    }
    arca::ForEachPlayingUser([&](OBJECT_DATA& u) {
        for (int slot = 0; slot < count; ++slot)
        {
            if (LeftOut(slot))
                continue;
            const ArcaObeliskInfo& info = Obelisks[static_cast<size_t>(slot)];
            for (int a = 0; a < ARCA_AURAS; ++a)
            {
                const ArcaAura& aura = info.Auras[static_cast<size_t>(a)];
                if (aura.Map == -1 || u.MapNumber != aura.Map || u.X != aura.X || u.Y != aura.Y)
                    continue;
                ArcaAuraState& held = ObeliskStates[static_cast<size_t>(slot)].Auras[static_cast<size_t>(a)];
                held.Hold = 1;
                held.User = u.m_Index;
                const GUILD_DATA* guild = arca::GuildOf(u);
                gLog.LogAdd("[ArcaBattle] Obelisk foot hold [on][%s][%s][%s] : Pos X[%d] Y[%d]", u.AccountID, u.Name,
                            guild != nullptr ? guild->Name : "", aura.X, aura.Y);
            }
        }
    });
    for (int slot = 0; slot < count; ++slot)
    {
        if (LeftOut(slot))
            continue;
        const ArcaObeliskInfo& info = Obelisks[static_cast<size_t>(slot)];
        ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        int held = 0;
        for (const auto& aura : state.Auras)
            held += aura.Hold == 1 ? 1 : 0;
        if (held == 3)
        {
            const int g0 = GuildRecordNumberOf(state.Auras[0].User);
            const int g1 = GuildRecordNumberOf(state.Auras[1].User);
            const int g2 = GuildRecordNumberOf(state.Auras[2].User);
            state.AuraState = g0 != g1 || g1 != g2 ? 1 : 2;
            if (state.AuraState == 2)
            {
                if (const int obelisk = ObeliskObjects[static_cast<size_t>(slot)].Obelisk;
                    g0 != state.HoldingGuild && Alive(obelisk))
                    gObj[obelisk].Life = state.Occupied != 0 ? info.OccupyLife : info.Life;
                if (g0 != state.HoldingGuild && g0 != state.OwnerGuild)
                {
                    state.HoldingGuild = g0;
                    const GUILD_DATA* guild = gGuildClass.FindGuildByNumber(g0);
                    if (guild == nullptr)
                    {
                        gLog.LogAdd("[ArcaBattle] Error Can Not Find Guild ChkAuraUserHover() lpGuild NULL "
                                    "GuildNumber : %d",
                                    g0);
                        return;
                    }
                    SendObeliskOccupy(info.Group, info.Attribute, 1, g0, guild->Name, -1);
                    GCArcaBattleSendNotiMsg(2, 0, guild->Name);
                }
                for (auto& aura : state.Auras)
                    aura.Hold = 2;
            }
            else
                state.HoldingGuild = state.Occupied != 0 ? state.OwnerGuild : -1;
        }
        else if (held > 0)
        {
            state.AuraState = 1;
            if (state.HoldingGuild != -1)
            {
                if (state.Occupied != 0)
                    SendObeliskOccupy(info.Group, info.Attribute, 2, state.OwnerGuild, state.OwnerName, -1);
                else
                    SendObeliskOccupy(info.Group, info.Attribute, 0, 0, nullptr, -1);
                state.HoldingGuild = -1;
            }
        }
    }
    for (int slot = 0; slot < count; ++slot)
    {
        if (LeftOut(slot))
            continue;
        const ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        for (int a = 0; a < ARCA_AURAS; ++a)
        {
            const ArcaAuraState& walked = state.Auras[static_cast<size_t>(a)];
            const int aura = ObeliskObjects[static_cast<size_t>(slot)].Auras[static_cast<size_t>(a)];
            if (!gObjIndexInRange(aura))
                continue;
            ForEachViewingUser(aura, [&](int user) {
                uint8_t frame[8] = {0xC1, 0x08, 0xF8, 0x37,
                                    static_cast<uint8_t>(Obelisks[static_cast<size_t>(slot)].Attribute)};
                for (int m = 0; m < ARCA_AURAS; ++m)
                {
                    const uint8_t hold = state.Auras[static_cast<size_t>(m)].Hold;
                    frame[5 + m] = static_cast<uint8_t>(hold + (hold != 0 && walked.User != 0 ? 2 : 0));
                }
                ClientPacketSend(user, frame, sizeof(frame));
            });
        }
    }
}

bool CArcaBattle::CanAttackObelisk(int attacker, int monsterClass)
{
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        if (LeftOut(slot) || Obelisks[static_cast<size_t>(slot)].MonsterClass != monsterClass)
            continue;
        if (State != 7)
            return false;
        const ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        const int guild = GuildRecordNumberOf(attacker);
        return guild != state.OwnerGuild && state.AuraState == 2 && guild == state.HoldingGuild;
    }
    return true;
}

bool CArcaBattle::CanAttackPlayer(int attacker, int target)
{
    if (gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR || State == 7)
        return true;
    if (GuildRecordNumberOf(attacker) == -1)
    {
        gLog.LogAdd("[ArcaBattle] Error lpGuildInfo NULL");
        return false;
    }
    if (GuildRecordNumberOf(target) == -1)
    {
        gLog.LogAdd("[ArcaBattle] Error lpTarGuildInfo NULL");
        return false;
    }
    return GuildRecordNumberOf(attacker) != GuildRecordNumberOf(target);
}

bool CArcaBattle::IsOccupyObelisk(OBJECT_DATA* killer, int monsterClass)
{
    if (killer == nullptr || killer->Type != OBJ_USER || gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR)
        return false;
    const GUILD_DATA* guild = arca::GuildOf(*killer);
    if (guild == nullptr)
    {
        gLog.LogAdd("[ArcaBattle] IsOccupyObelisk - Error lpGuild Is NULL  [%s][%s] MonIndex[%d]", killer->AccountID,
                    killer->Name, monsterClass);
        return false;
    }
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        const ArcaObeliskInfo& info = Obelisks[static_cast<size_t>(slot)];
        if (LeftOut(slot) || info.MonsterClass != monsterClass)
            continue;
        ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        GCArcaBattleSendNotiMsg(4, 0, guild->Name);
        for (int m = 0; m < RegisteredMemberCount; ++m)
        {
            const ArcaBattleRegisteredMember& entry = RegisteredMembers[static_cast<size_t>(m)];
            if (entry.GuildNumber == guild->Number)
                continue;
            if (state.Occupied != 0 && entry.GuildNumber == state.OwnerGuild)
                GCArcaBattleSendNotiMsg(5, 0, entry.GuildName);
            else
                GCArcaBattleSendNotiMsg(3, 0, entry.GuildName);
        }
        SendObeliskOccupy(info.Group, info.Attribute, 2, guild->Number, guild->Name, -1);
        state.Occupied = 1;
        state.OwnerGuild = guild->Number;
        state.OccupiedGroup = info.Group;
        arca::PutGuildName(state.OwnerName, guild->Name);
        gLog.LogAdd("[ArcaBattle] Occupy Obelisk In ArcaBattle Progress  [%s][%s][%s] ObeliskGroup:[%d]",
                    killer->AccountID, killer->Name, guild->Name, info.Group);
        return true;
    }
    return false;
}

void CArcaBattle::SendPlayData(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected < 2)
        return;
    uint8_t frame[0xE4] = {0xC1, 0xE4, 0xF8, 0x39, 1, 0};
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        if (LeftOut(slot))
            continue;
        const ArcaObeliskInfo& info = Obelisks[static_cast<size_t>(slot)];
        uint8_t* entry = frame + 8 + slot * 44;
        PutInt(entry, info.Group);
        PutInt(entry + 4, info.Attribute);
        PutInt(entry + 8, info.Map);
        PutInt(entry + 12, info.X);
        PutInt(entry + 16, info.Y);
        for (int a = 0; a < ARCA_AURAS; ++a)
        {
            PutInt(entry + 20 + a * 8, info.Auras[static_cast<size_t>(a)].X);
            PutInt(entry + 24 + a * 8, info.Auras[static_cast<size_t>(a)].Y);
        }
    }
    ClientPacketSend(index, frame, sizeof(frame));
}

void CArcaBattle::SendStateToUser(int index)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xF8, 0x38, static_cast<uint8_t>(State)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void CArcaBattle::SendStateToAll(int state)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xF8, 0x38, static_cast<uint8_t>(state)};
    arca::SendToPlayingUsers(frame, sizeof(frame), false);
}

void CArcaBattle::SendObeliskOccupy(int group, int attribute, int state, int guildNumber, const char* guildName,
                                    int target)
{
    uint8_t frame[0x1A] = {0xC1, 0x1A, 0xF8, 0x49};
    PutInt(frame + 4, group);
    PutInt(frame + 8, attribute);
    frame[12] = static_cast<uint8_t>(state);
    PutInt(frame + 13, guildNumber);
    if (guildName != nullptr)
        std::memcpy(frame + 17, guildName, strnlen(guildName, 8));
    if (target >= 0 && gObjIsUserIndex(target))
        ClientPacketSend(target, frame, sizeof(frame));
    else
        arca::SendToPlayingUsers(frame, sizeof(frame), true);
}

void CArcaBattle::GCArcaBattleSendNotiMsg(int type, int value, const char* guildName)
{
    uint8_t frame[0x0C] = {0xC1, 0x0C, 0xF8, 0x4A};
    PutInt(frame + 4, type);
    PutInt(frame + 8, value);
    if (guildName == nullptr || guildName[0] == '\0')
        return arca::SendToPlayingUsers(frame, sizeof(frame), true);
    const GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName);
    if (guild == nullptr)
    {
        gLog.LogAdd("[ArcaBattle] Error Can Not Find Guild GCArcaBattleSendNotiMsg() lpGuild NULL GuildName : %s",
                    guildName);
        return;
    }
    for (int m = 0; m < MAX_GUILD_MEMBER; ++m)
        if (arca::IsPlayingUserNotClosing(guild->MemberIndex[m]))
            ClientPacketSend(guild->MemberIndex[m], frame, sizeof(frame));
}

void CArcaBattle::SendObeliskLife()
{
    uint8_t frame[0x0E] = {0xC1, 0x0E, 0xF8, 0x3F};
    bool any = false;
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        const int object = ObeliskObjects[static_cast<size_t>(slot)].Obelisk;
        if (!gObjIndexInRange(object))
            continue;
        any = true;
        const OBJECT_DATA& o = gObj[object];
        uint8_t level = 0;
        if (o.Live != 0 && o.MaxLife > 0)
            level = static_cast<uint8_t>(static_cast<int>(std::ceil(o.Life / o.MaxLife / 10.0)) & 0x0F);
        frame[4 + slot * 2] = level;
        frame[5 + slot * 2] = static_cast<uint8_t>(Obelisks[static_cast<size_t>(slot)].Attribute);
    }
    if (any)
        arca::SendToPlayingUsers(frame, sizeof(frame), false);
}

void CArcaBattle::SendObeliskState()
{
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        const ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        const int obelisk = ObeliskObjects[static_cast<size_t>(slot)].Obelisk;
        if (!gObjIndexInRange(obelisk))
            continue;
        const bool allTwo = state.Auras[0].Hold == 2 && state.Auras[1].Hold == 2 && state.Auras[2].Hold == 2;
        const uint8_t frame[7] = {0xC1, 0x07, 0xF8, 0x3A,
                                  static_cast<uint8_t>(Obelisks[static_cast<size_t>(slot)].Attribute),
                                  static_cast<uint8_t>(gObj[obelisk].Life > 0 ? 1 : 0),
                                  static_cast<uint8_t>(allTwo ? 2 : 0)};
        ForEachViewingUser(obelisk, [&](int user) { ClientPacketSend(user, frame, sizeof(frame)); });
    }
}

void CArcaBattle::GCArcaBattleCurrentStatusForReConnectUser(int index)
{
    for (int slot = 0; slot < ARCA_OBELISKS; ++slot)
    {
        if (LeftOut(slot))
            continue;
        const ArcaObeliskInfo& info = Obelisks[static_cast<size_t>(slot)];
        const ArcaObeliskState& state = ObeliskStates[static_cast<size_t>(slot)];
        int guildNumber = -1;
        int shown = 0;
        if (state.Occupied != 0 && state.AuraState == 2)
            guildNumber = state.HoldingGuild, shown = state.HoldingGuild == state.OwnerGuild ? 2 : 1;
        else if (state.Occupied != 0)
            guildNumber = state.OwnerGuild, shown = 2;
        else if (state.AuraState == 2)
            guildNumber = state.HoldingGuild, shown = 1;
        else
            continue;
        const GUILD_DATA* guild = gGuildClass.FindGuildByNumber(guildNumber);
        if (guild == nullptr)
        {
            gLog.LogAdd("[ArcaBattle] Error Can Not Find Guild GCArcaBattleCurrentStatusForReConnectUser()");
            return;
        }
        SendObeliskOccupy(info.Group, info.Attribute, shown, guildNumber, guild->Name, index);
    }
}
