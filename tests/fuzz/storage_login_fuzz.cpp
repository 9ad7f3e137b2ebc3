// The login service's dispatcher and handlers on a throwaway database: frames from two registered world
// servers and from a connection that never registered (see storage_harness.h for the input).
#include "storage/core/iocp_engine.h"
#include "storage/core/login_server_protocol.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/storage_harness.h"

#include <memory>

namespace
{
// The service's view of its world servers: the harness's slot table.
class Link : public PellamLink
{
public:
    int Send(int slot, const uint8_t* frame, int size, const char* caller) override
    {
        return fuzz::StoragePeers().Send(slot, frame, size, caller);
    }
    void SetServerCode(int slot, int16_t code) override { fuzz::StoragePeers().SetServerCode(slot, code); }
    int ServerGroup(int16_t code) override { return fuzz::StoragePeers().ServerGroup(code); }
};

Link gLink;
CLoginServerProtocol* gService = nullptr; // lives to the process's end, with its threads

void Dispatch(int slot, uint8_t head, const uint8_t* frame, int size)
{
    gService->ProtocolCore(slot, head, frame, size);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartStorage(ST_PELLAM);
    gService = new CLoginServerProtocol(gLink);
    gService->SetKeepAliveTarget("127.0.0.1", 9); // the keep-alive goes nowhere
    if (gService->Connect(fuzz::StorageSettings()) != 1)
        fuzz::Fail("storage", "the login service cannot reach its database");
    fuzz::ServeWith(Dispatch);
    return 0;
}
