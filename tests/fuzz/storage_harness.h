#pragma once
// The storage server's services as their fuzz targets meet them: a throwaway database with the schema
// applied on the PostgreSQL server of the environment (PGHOST, PGPORT, PGUSER: the cluster test.sh
// starts), dropped when the process ends, and a connection-slot table of the harness's own whose sends
// are counted and dropped.
//   slot 0 and 1: world servers (codes 0 and 1) registered on the service under test by their own
//   registration frame; slot 2: a connection that never registered.
#include "storage/core/ks_peers.h"
#include "storage/core/ks_settings.h"

#include <cstdint>
#include <functional>
#include <span>

namespace fuzz
{
constexpr int kStorageSlots = 8;

// The first call makes the database and points the queries at it (once per process); serviceType is
// the service whose slots 0 to 2 the table holds (its world servers also appear on the storage service
// at slots 5 and 6, as the extended service's log-in looks them up there).
void StartStorage(int serviceType);
KsPeers& StoragePeers();
KsSettings& StorageSettings();

using StorageDispatch = std::function<void(int slot, uint8_t headCode, const uint8_t* frame, int size)>;
// The target's service: its world servers register, then every input goes to it (the harness holds the
// fuzzer's entry of the storage targets).
void ServeWith(StorageDispatch dispatch);
// The registration of the world servers at slots 0 and 1 (head 0x00, 94 bytes with the sample's link key, as
// every service reads it).
void RegisterWorldServers(const StorageDispatch& dispatch);
// Before every input: slots 0 to 2 as the first registrations left them, registered afresh when an
// input changed them (logged a slot in as another server or kind of peer).
void RestoreWorldServers();
// The fuzz input: byte 0 picks the slot (its rest of 3), then whole C1/C2 frames one after the other, as
// the engine cuts them; bytes that are no whole frame end it.
void DispatchInput(std::span<const uint8_t> input, const StorageDispatch& dispatch);
} // namespace fuzz
