// The storage service's dispatcher and handlers on a throwaway database: frames from two registered
// world servers and from a connection that never registered (see storage_harness.h for the input).
#include "storage/core/iocp_engine.h"
#include "storage/core/item_serial.h"
#include "storage/core/kestrin_protocol.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/storage_harness.h"

#include <memory>

namespace
{
std::unique_ptr<CKestrinProtocol> gProtocol;
KsSqlTables gTables;
CItemSerial gSerials;

void Dispatch(int slot, uint8_t head, const uint8_t* frame, int size)
{
    gProtocol->ProtocolCore(slot, head, frame, size);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartStorage(ST_KESTRIN);
    KsSettings& settings = fuzz::StorageSettings();
    gProtocol = std::make_unique<CKestrinProtocol>(fuzz::StoragePeers(), settings, gTables, gSerials);
    if (gProtocol->Connect() != 1 ||
        gSerials.Connect(settings.VyrOnlineDB.c_str(), settings.User.c_str(), settings.Pass.c_str()) != 1)
        fuzz::Fail("storage", "the storage service cannot reach its database");
    fuzz::ServeWith(Dispatch);
    return 0;
}
