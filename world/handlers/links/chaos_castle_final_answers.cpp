#include "world/handlers/links/chaos_castle_final_answers.h"

#include "common/log.h"
#include "world/events/instanced/chaos_castle_arena.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/handlers/links/link_routes.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <string>

// The dispatcher checked each frame against the length its row names (20 and 12 bytes).
void DGAns_ChaosCastle_KillPoint_Result(const uint8_t* frame, int /*size*/)
{
    const int index = ReadAt<int32_t>(frame, 4);
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[CChaosCastle][DGAns_ChaosCastle_KillPoint_Result][%s][%s][%s] Ans Result-Return:%d / KillPoint:%d/ "
                "TotalPoint:%d",
                o.AccountID, o.Name, o.lpUserData != nullptr ? o.lpUserData->BattleCoreName : "",
                ReadAt<int32_t>(frame, 8), ReadAt<int32_t>(frame, 12), ReadAt<int32_t>(frame, 16));
}

void DGAns_GetCCFPermission(const uint8_t* frame, int /*size*/)
{
    g_ChaosCastleFinal.DGAns_GetCCFPermission(ReadAt<int32_t>(frame, 4), ReadAt<int32_t>(frame, 8));
}

void DGAnsCCFStageNotice(const uint8_t* frame, int /*size*/)
{
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return;
    const int minutes = ReadAt<int32_t>(frame, 4);
    const int stage = ReadAt<int32_t>(frame, 8);
    const char* stages[] = {"Preliminary Battle", "Semi Final Battle", "The final battle"};
    if (stage < 1 || stage > 3)
    {
        gLog.LogAdd("[Chaos Castle Survival] start notice of stage %d refused: stages are 1 to 3", stage);
        return;
    }
    const std::string text = chaos_arena::Text(567, {stages[stage - 1], std::to_string(minutes)});
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
            NoticeSendToUser(i, 0, 0, 0, 0, 0, 0, "%.255s", text.c_str());
}
