#pragma once
// The login service (PellamProtocol, service type 1): world-server registration, account checks,
// the online-account table, moves between world servers, VIP time and operator disconnects.
#include <cstdint>

class CLoginServerProtocol
{
public:
    // Opens the service's databases and its keep-alive; 0 when switched off or a connect failed.
    int Connect();
    // The protocol handler of login-service connections.
    void ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size);
    // A world server's login connection is gone: it and its accounts leave the tables.
    void ServerClosed(int16_t serverCode);
    // Window timer 1000: accounts whose VIP time ran out are disconnected.
    void CheckVipExpiry();
    // The account-state thread (MembStatSync 1).
    void StartMembStatSync();
    // The operator's disconnect of an account (the "Pellam Disconnect" dialog).
    void DisconnectFromDialog(const char* account);
};

extern CLoginServerProtocol gLoginServerProtocol;
