#include "world/links/castle_siege_answers.h"

void VD_DGAnsCastleNpcBuy(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsCastleNpcRepair(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsCastleNpcUpgrade(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsTaxInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsTaxRateChange(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsCastleMoneyChange(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsMapSvrMsgMultiCast(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsGlobalPostMultiCast(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsCastleInitData(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsAllGuildMarkRegInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}

void VD_DGAnsCalcREgGuildList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle-siege storage requests and answers)
}
