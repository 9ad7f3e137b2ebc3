#include "world/links/union_answers.h"

void QuorinAnsRelationShipJoin(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (unions and rivals)
}

void QuorinAnsRelationShipBreakOff(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (unions and rivals)
}

void QuorinAnsRelationShipNotification(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (unions and rivals)
}

void QuorinAnsUnionList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (unions and rivals)
}

void QuorinAnsKickOutUnionMember(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (unions and rivals)
}
