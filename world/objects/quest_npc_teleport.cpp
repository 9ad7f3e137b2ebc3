#include "world/objects/quest_npc_teleport.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/common_server_cfg.h"
#include "world/base/language_system.h"
#include "world/objects/monster_object_common.h"
#include "world/objects/map.h"
#include "world/objects/minimap.h"
#include "world/wire/client/combat_senders.h"

QuestNpcTeleport gQuestNpcTeleport("Marlon", 229);
QuestNpcTeleport gQuestNpcTeleportZyro("Zyro", 568);

QuestNpcSpot QuestNpcTeleport::Spots[QuestNpcTeleport::kSpots] = {
    {2, 198, 47, 2}, {0, 137, 87, 1}, {3, 169, 89, 2}, {7, 17, 25, 2}};

namespace
{
constexpr int kTeleportSkill = 6;
constexpr int kMarlonClass = 229;
constexpr int kZyroClass = 568;

void MoveOccupied(OBJECT_DATA& o, int map, int x, int y)
{
    if (IsValidMapNumber(o.MapNumber))
        MapC[o.MapNumber].ClearOccupiedFlag(o.OccupiedX, o.OccupiedY);
    o.MapNumber = static_cast<uint16_t>(map);
    o.OccupiedX = static_cast<int16_t>(x);
    o.OccupiedY = static_cast<int16_t>(y);
    if (IsValidMapNumber(map))
        MapC[map].SetOccupiedFlag(x, y);
}
} // namespace

QuestNpcTeleport::QuestNpcTeleport(const char* name, int npcClass)
    : talk_(NpcTalkRefCountOf(npcClass)), name_(name)
{
}

void QuestNpcTeleport::TalkRefAdd(int holder)
{
    if (holder < 0)
        IncNpcTalkRefCount(*talk_);
    else
        HoldNpcTalk(*talk_, holder);
}

int QuestNpcTeleport::Busy()
{
    ReleaseEndedNpcTalks(*talk_);
    return NpcTalkRefCountValue(*talk_);
}

void QuestNpcTeleport::ResetForTest()
{
    {
        CsLock lock(talk_->Lock);
        talk_->Count = 0;
        talk_->Holders.clear();
    }
    ticks_ = 0;
    lastSpot_ = -1;
}

void QuestNpcTeleport::Tick(int npcIndex)
{
    OBJECT_DATA* npc = ObjectAt(npcIndex);
    // The count is kept by the dialogue under the lock: it is read under it too.
    if (npc == nullptr || Busy() > 0)
        return;
    if (++ticks_ <= gQuestNPCTeleportTime)
        return;
    ticks_ = 0;
    OBJECT_DATA& o = *npc;
    GCMagicAttackSend(&o, kTeleportSkill, npcIndex, 1);
    gObjSendDisappearToViewers(&o);
    gObjRemoveFromOthersViewports(&o);
    int spot = platform::rand() % kSpots;
    while (spot == lastSpot_)
        spot = platform::rand() % kSpots;
    const QuestNpcSpot& to = Spots[spot];
    gSendNPCInfo.SendNpcMoved(o.MapNumber, to.Map, o.X, o.Y, to.X, to.Y, o.Class);
    MoveOccupied(o, to.Map, to.X, to.Y);
    o.X = o.TX = o.MoveTargetX = static_cast<int16_t>(to.X);
    o.Y = o.TY = o.MoveTargetY = static_cast<int16_t>(to.Y);
    o.StartX = static_cast<uint8_t>(to.X);
    o.StartY = static_cast<uint8_t>(to.Y);
    o.Dir = to.Dir;
    o.STATE = OBJ_STATE_CREATED;
    o.PathCount = 0;
    lastSpot_ = spot;
    gLog.LogAdd("[Quest] %s Teleport MAP : %s", name_, gLanguage.GetMapName(to.Map));
}

QuestNpcTeleport* QuestNpcTeleport::OfClass(int npcClass)
{
    if (npcClass == kMarlonClass)
        return &gQuestNpcTeleport;
    if (npcClass == kZyroClass)
        return &gQuestNpcTeleportZyro;
    return nullptr;
}

void QuestNpcTeleport::Step(int npcIndex)
{
    const OBJECT_DATA* npc = ObjectAt(npcIndex);
    if (npc == nullptr)
        return;
    if (QuestNpcTeleport* record = OfClass(npc->Class))
        record->Tick(npcIndex);
}
