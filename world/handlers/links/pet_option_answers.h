#pragma once
// The storage answers of the option keys and the character transfer.
#include <cstdint>

constexpr int kOptionDataAnswerSize = 57;
constexpr int kCharTransferAnswerSize = 17;

// The option block comes back as the character enters the world; it goes to the client.
void DGOptionDataRecv(const uint8_t* frame, int size);
// A transfer to another server group: success saves and closes the user.
void DGCharTransferResult(const uint8_t* frame, int size);
