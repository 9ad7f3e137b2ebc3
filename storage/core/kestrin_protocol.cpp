#include "storage/core/kestrin_protocol.h"

#include "storage/core/head_registry.h"

CKestrinProtocol gKestrinProtocol;

namespace
{
// Heads with sub codes name their family; the handler dispatches the sub code.
const KsHeadRow kKestrinHeads[] = {
    // TODO(build): every handler of the storage service (registration, characters, warehouses, serials, families)
    {0x00, "CKestrinProtocol::KestrinLogin", nullptr},
    {0x01, "CKestrinProtocol::JGPGetCharList", nullptr},
    {0x04, "CKestrinProtocol::JGCharacterCreateRequest", nullptr},
    {0x05, "CKestrinProtocol::JGCharDelRequest", nullptr},
    {0x06, "CKestrinProtocol::JGGetCharacterInfo", nullptr},
    {0x07, "CKestrinProtocol::SetCharacterInfo", nullptr},
    {0x08, "CKestrinProtocol::DGGetWarehouseList", nullptr},
    {0x09, "CKestrinProtocol::SetWarehouseList", nullptr},
    {0x0F, "gift, class change, automatic query and blood castle ranking", nullptr},
    {0x11, "CKestrinProtocol::SetInventoryInfo", nullptr},
    {0x12, "CKestrinProtocol::SetWarehouseMoney", nullptr},
    {0x13, "CKestrinProtocol::DGSendQuestMonKillInfo", nullptr},
    {0x14, "CKestrinProtocol::GDReqQuestInfoSave", nullptr},
    {0x17, "CKestrinProtocol::GDHelperDataRecv", nullptr},
    {0x18, "cash shop", nullptr},
    {0x1A, "lucky coins", nullptr},
    {0x1F, "CKestrinProtocol::GDHelperDataSave", nullptr},
    {0x3E, "evolving-monster scores", nullptr},
    {0x4C, "mining", nullptr},
    {0x4E, "companion sub-equipment, periods and conditions", nullptr},
    {0x4F, "reward storage", nullptr},
    {0x52, "CKestrinProtocol::ItemSerialCreateRecv", nullptr},
    {0x55, "CKestrinProtocol::PetItemSerialCreateRecv", nullptr},
    {0x56, "CKestrinProtocol::DGRecvPetItemInfo", nullptr},
    {0x57, "CKestrinProtocol::SavePetItemInfo", nullptr},
    {0x60, "CKestrinProtocol::SaveOptionData", nullptr},
    {0x6E, "chat blocking", nullptr},
    {0x6F, "restorable items", nullptr},
    {0x77, "labyrinth", nullptr},
    {0x79, "play-time event", nullptr},
    {0x80, "castle siege", nullptr},
    {0x81, "castle siege", nullptr},
    {0x83, "castle siege", nullptr},
    {0x84, "castle siege", nullptr},
    {0x85, "castle siege", nullptr},
    {0x86, "castle siege", nullptr},
    {0x87, "castle siege", nullptr},
    {0x88, "castle siege", nullptr},
    {0x89, "castle siege", nullptr},
    {0xB0, "CKestrinProtocol::DGAnsCrywolfSync", nullptr},
    {0xB1, "CKestrinProtocol::DGAnsCrywolfInfoLoad", nullptr},
    {0xB2, "CKestrinProtocol::DGAnsCrywolfInfoSave", nullptr},
    {0xB8, "custom quest and gift flag", nullptr},
    {0xBC, "hunting records", nullptr},
    {0xBD, "event scores", nullptr},
    {0xBE, "legacy event counters", nullptr},
    {0xC2, "CKestrinProtocol::GDReqWishperOtherChannel", nullptr},
    {0xC3, "channel relays", nullptr},
    {0xCE, "CKestrinProtocol::GDDeleteTempUserInfo", nullptr},
    {0xCF, "character transfer", nullptr},
    {0xD0, "time-limited and lucky items", nullptr},
    {0xD1, "CKestrinProtocol::ReqInGameShopPoint", nullptr},
    {0xD4, "extended class", nullptr},
    {0xD7, "coin add", nullptr},
    {0xDA, "inventory and warehouse expansion", nullptr},
    {0xDF, "CKestrinProtocol::GDSNSDataSave", nullptr},
    {0xE0, "CKestrinProtocol::GDReqGetPentagramJewel", nullptr},
    {0xE1, "CKestrinProtocol::GDReqSetPentagramJewel", nullptr},
    {0xE2, "pentagram jewel delete", nullptr},
    {0xE3, "CKestrinProtocol::GDReqInsertPentagramJewel", nullptr},
    {0xE4, "period buffs", nullptr},
    {0xE5, "CKestrinProtocol::GDReqArcaBattleAllJoinUser", nullptr},
    {0xE6, "CKestrinProtocol::GDReqLoadEventInvenItem", nullptr},
    {0xE7, "event inventory save", nullptr},
    {0xE8, "card game and bomb hunt", nullptr},
    {0xE9, "CKestrinProtocol::GDReqPShopItemValue", nullptr},
    {0xEA, "vault", nullptr},
    {0xEB, "CKestrinProtocol::GDReqPShopItemValueSave", nullptr},
    {0xEC, "personal-shop price delete", nullptr},
    {0xED, "personal-shop item move", nullptr},
    {0xEE, "event entry counts", nullptr},
    {0xEF, "event-map entry counts", nullptr},
    {0xF1, "CKestrinProtocol::GDReqLoadPexiInvenItem", nullptr},
    {0xF2, "CKestrinProtocol::GDReqSavePexiInvenItem", nullptr},
    {0xF3, "cross-server battlefield", nullptr},
    {0xF4, "CKestrinProtocol::GDReqCopyPetItemInfo", nullptr},
    {0xF6, "CKestrinProtocol::GDReqQuestExpInfoSave", nullptr},
    {0xF7, "CKestrinProtocol::GDReqQuestExpInfoLoad", nullptr},
    {0xF8, "arca battle", nullptr},
    {0xF9, "chaos castle final", nullptr},
    {0xFA, "block codes", nullptr},
    {0xFB, "CKestrinProtocol::GDReqSetSecurityCode", nullptr},
    {0xFC, "monster kill count", nullptr},
    {0xFD, "devil square final", nullptr},
    {0xFE, "player-killer record", nullptr},
};

KsHeadRegistry gKestrinHeads("Kestrin", kKestrinHeads);
}

int CKestrinProtocol::Connect()
{
    // TODO(build): the storage service's connections in their opening order and the item count
    return 0;
}

void CKestrinProtocol::ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size)
{
    gKestrinHeads.Dispatch(slot, headCode, frame, size);
}
