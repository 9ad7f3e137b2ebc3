// The extended storage service's dispatcher and handlers on a throwaway database: frames from two world
// servers that logged in (their registrations on the storage service in the slot table) and from a
// connection that never did (see storage_harness.h for the input).
#include "storage/core/iocp_engine.h"
#include "storage/services/ex_kestrin_protocol.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/storage_harness.h"

#include <memory>

namespace
{
CExKestrinProtocol* gService = nullptr; // lives to the process's end

void Dispatch(int slot, uint8_t head, const uint8_t* frame, int size)
{
    gService->ProtocolCore(slot, head, frame, size);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartStorage(ST_EXKESTRIN);
    gService = new CExKestrinProtocol(fuzz::StoragePeers(), fuzz::StorageSettings());
    gService->SetRegistrationWaitMs(0); // a log-in is answered at once
    if (gService->LoadGuildData() != 1)
        fuzz::Fail("storage", "the extended storage service cannot reach its database");
    fuzz::ServeWith(Dispatch);
    return 0;
}
