#include "world/economy/custom_evo.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/economy/economy_storage_answers.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/wire_bytes.h"

cCustomEvo g_CustomEvo;

namespace
{
constexpr COLORREF kRed = 0xFF;

// Per class 0-7, the reward kind of results 1, 2 and 3 (0 none).
constexpr int kRewards[8][3] = {
    {1, 2, 6}, {1, 3, 6}, {1, 2, 6}, {6, 0, 0}, {6, 0, 0}, {1, 2, 6}, {6, 0, 0}, {3, 6, 0},
};
} // namespace

int cCustomEvo::RewardKind(int characterClass, int result)
{
    if (characterClass < 0 || characterClass > 7 || result < 1 || result > 3)
        return 0;
    return kRewards[characterClass][result - 1];
}

void cCustomEvo::DGAnsEvolution(const uint8_t* frame, int size)
{
    if (frame == nullptr || size < 7)
    {
        gLog.LogAdd("[EVO] answer of %d bytes is shorter than its 7", size);
        return;
    }
    const int index = GetLE16(frame + 4);
    const int result = frame[6];
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (result == 0)
    {
        gLog.LogAddColor(kRed, "[EVO][%s][%s] Evo command Error", o.AccountID, o.Name);
        return;
    }
    const int kind = RewardKind(o.Class, result);
    if (kind != 0)
        gMomentQuestClearReward.Raise(o, kind);
}

void DGAnsEvoCommand(const uint8_t* frame, int size)
{
    g_CustomEvo.DGAnsEvolution(frame, size);
}
