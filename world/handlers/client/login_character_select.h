#pragma once
// From the accepted socket to a character in the world: the account log-in (F1 01) that goes on to the
// login service, the log-out (F1 02), the client hack check (F1 03), and while the account is accepted the
// character creation, deletion and selection (F3 01, 02, 03) that go on to the storage service.
#include "storage/core/login_messages.h"
#include "world/wire/client/login_select_messages.h"

#include <cstdint>

void CGLoginRecv(const uint8_t* packet, int length, int index);
void CGUserSelCloseRecv(const uint8_t* packet, int length, int index);
void CGClientHackCheckRecv(const uint8_t* packet, int length, int index);
void CGPCharacterCreate(const uint8_t* packet, int length, int index);
void CGPCharDel(const uint8_t* packet, int length, int index);
void CGCharacterSelectRecv(const uint8_t* packet, int length, int index);

// C1 05 F1 01 with the log-in result (2 not a member, 4 no free slot, 6 wrong version or serial, ...).
void GCLoginResultSend(int index, uint8_t result);
// C1 05 F3 02 with the deletion result (0 not on this world, 2 wrong code, 3 refused).
void GCCharDeleteResultSend(int index, uint8_t result);

// C1 2C F3 01 with result 0 for the requested name: a creation refused here or by the storage service.
void GCCharCreateFailSend(int index, const char* name);

// The login-service request of a log-in: the account and password exactly as the client sent them.
PellamLoginMsg::GJAccountRequest BuildAccountRequest(const ClientLoginMsg::LoginRequest& login, int index,
                                                     const char* machineId, const char* address);
ClientLoginMsg::StorageCreateRequest BuildCharacterCreateRequest(int index, const char* account, const char* name,
                                                                 uint8_t classByte);
ClientLoginMsg::StorageDeleteRequest BuildCharacterDeleteRequest(int index, const char* account, const char* name);

// The class-creation flag a class byte needs (0 for the classes every account may create).
uint8_t ClassCreateFlagOf(uint8_t classByte);
