// Routines of the feature families that the dispatcher's inline steps call.
#include "storage/core/kestrin_protocol.h"
#include "storage/core/play_time_event_db_set.h"

uint8_t CKestrinProtocol::PexiInvenSubEquipOpen(const char*, const char*)
{
    // TODO(build): the companion sub-equipment open check of the companion family
    return 0;
}

int CKestrinProtocol::UpdatePexiPeriodInfo(const char*, uint16_t, int32_t, int8_t)
{
    // TODO(build): the time-limited companion update of the companion family
    return 0;
}

int CKestrinProtocol::HuntingRecordInfoUserOpenSave(const uint8_t*, int)
{
    // TODO(build): the hunting record's open-state save of the hunting-record family
    return 0;
}

int CPlayTimeEventDBSet::setPlayTimeEventInfo(CQuery&, const char*, uint8_t, int32_t)
{
    // TODO(build): the play-time event's save of the play-time family
    return 1;
}
