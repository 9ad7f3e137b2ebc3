#include "world/economy/economy_storage_answers.h"

void DGAnsGiftItemUseCount(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGCashShopPointRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGCashShopItemBuyRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGCashShopItemGiftRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGCashShopItemNumRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGCashShopItemUseRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGCashShopPeriodicItemRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGCashShopRecievePointRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGLuckyCoinCountRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGLuckyCoinRegisterRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGLuckyCoinExchangeRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsPexiUseInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsPexiPeriodItemInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGLoadPexiInvenItem(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsVuziruvCaseList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsVuziruvCaseAddItem(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsVuziruvCaseUseItem(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGResLoadPlayTimeEventInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}

void DGAnsWarehouseNumberChange(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (economy and player services)
}
