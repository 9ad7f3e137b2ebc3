// What the item pick-up, drop and creation ask of the card game before they are built.
#include "world/events/world/vyr_rummy.h"

int CVyrRummyMng::GetRecordState(int /*index*/) const
{
    // TODO(build): the card-game record (CVyrRummyInfo) comes with the card game; until then every user counts
    // as holding one that waits for nothing.
    return 1;
}

int CVyrRummyMng::GetScore(int /*index*/) const
{
    // TODO(build): the card-game score comes with the card game.
    return 0;
}

void CVyrRummyMng::ClearWaitingReward(int /*index*/)
{
    // TODO(build): the card-game reward wait comes with the card game.
}

void CVyrRummyMng::GCSendCardMessage(int /*index*/, int /*kind*/, int /*value*/)
{
    // TODO(build): the card messages come with the card game.
}

void CVyrRummyMng::GDReqSaveScoreLog(int /*index*/)
{
    // TODO(build): the score log comes with the card game.
}

void CVyrRummyMng::ClearRecord(int /*index*/)
{
    // TODO(build): the card-game record comes with the card game.
}

void CVyrRummyMng::GDReqDeleteCardInfo(int /*index*/)
{
    // TODO(build): the stored card game comes with the card game.
}
