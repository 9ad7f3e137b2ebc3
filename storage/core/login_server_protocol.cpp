#include "storage/core/login_server_protocol.h"

#include "storage/core/head_registry.h"

CLoginServerProtocol gLoginServerProtocol;

namespace
{
const KsHeadRow kPellamHeads[] = {
    // TODO(build): every handler of the login service (registration, account check, online table, moves, VIP)
    {0x00, "CLoginServerProtocol::PellamLogin", nullptr},
    {0x01, "CLoginServerProtocol::JGPAccountRequest", nullptr},
    {0x02, "CLoginServerProtocol::LoginFailRecv", nullptr},
    {0x04, "block account", nullptr},
    {0x05, "CLoginServerProtocol::UserCloseRecv", nullptr},
    {0x06, "CLoginServerProtocol::GCJoinBillCheckSend", nullptr},
    {0x30, "CLoginServerProtocol::LoveHeartEventRecv", nullptr},
    {0x31, "second love-heart counter", nullptr},
    {0x7A, "CLoginServerProtocol::GJReqMapSvrMove", nullptr},
    {0x7B, "CLoginServerProtocol::GJReqMapSvrAuth", nullptr},
    {0x7C, "world-server user counts", nullptr},
    {0x80, "off-trade state", nullptr},
    {0xD3, "VIP purchase", nullptr},
    {0xFE, "CLoginServerProtocol::DisconnectAccount", nullptr},
    {0xFF, "CLoginServerProtocol::ServerClosed", nullptr},
};

KsHeadRegistry gPellamHeads("Pellam", kPellamHeads);
}

int CLoginServerProtocol::Connect()
{
    // TODO(build): the login service's databases, tables and keep-alive thread
    return 0;
}

void CLoginServerProtocol::ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size)
{
    gPellamHeads.Dispatch(slot, headCode, frame, size);
}

void CLoginServerProtocol::ServerClosed(int16_t serverCode)
{
    // TODO(build): drop the world server and the accounts of its code and group
}

void CLoginServerProtocol::CheckVipExpiry()
{
    // TODO(build): the VIP expiry pass of the online accounts
}

void CLoginServerProtocol::StartMembStatSync()
{
    // TODO(build): the account-state thread
}

void CLoginServerProtocol::DisconnectFromDialog(const char* account)
{
    // TODO(build): disconnect the account when it is online, else log that it is not
}
