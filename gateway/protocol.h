#pragma once
// The gateway's answers to game clients: greeting, version check with the update answer, server
// list and server address. Every handler runs on an engine worker inside the engine lock.
#include "gateway/server_data.h"
#include "gateway/tavish_messages.h"
#include "gateway/tavish_settings.h"

#include <array>
#include <cstdint>
#include <vector>

// The fixed key the client undoes the update answer's texts with.
constexpr std::array<uint8_t, 3> TV_UPDATE_SCRAMBLE_KEY = {0x9C, 0x4E, 0xB7};

void TvProtocolCore(uint8_t headCode, const uint8_t* frame, int size, int slot);
void TvSendHello(int slot);
void TvCheckClientVersion(int slot, const uint8_t* frame, int size);
void TvSendServerAddress(int slot, const uint8_t* frame, int size);
void TvSendServerList(int slot);

// The three numbers of a "%u.%u.%u" version text; missing parts read 0.
std::array<unsigned, 3> TvParseVersion(const char* text);
// Whether the client's three signed bytes equal the required numbers.
bool TvVersionMatches(const int8_t client[3], const std::array<unsigned, 3>& required);
PMSG_UPDATE_ANSWER TvBuildUpdateAnswer(const TvSettings& settings);
// Visible entries with a port that reported status; empty when there is none.
std::vector<uint8_t> TvBuildServerList(const CServerData::Table& table, int* count = nullptr);
PMSG_SERVER_ADDRESS TvBuildServerAddress(const TvServerEntry& entry);
