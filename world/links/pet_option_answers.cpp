#include "world/links/pet_option_answers.h"

void PetItemInfoRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (pet items, option keys and character transfer)
}

void DGOptionDataRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (pet items, option keys and character transfer)
}

void DGCharTransferResult(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (pet items, option keys and character transfer)
}
