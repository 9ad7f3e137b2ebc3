// The world server's receivers of its three service links: the bytes a link receives, cut into C1/C2
// frames as the link's receive does, each handed to the link's dispatcher on the window thread (under
// the world lock), with two characters in the world that the answers may name.
//   byte 0: the link (0 the login service, 1 the storage service, 2 the extended storage service; the
//           rest of 3)
//   then the received bytes
#include "tests/fuzz/world_harness.h"
#include "world/base/ws_pellam_cli.h"
#include "world/handlers/links/service_links.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    using Core = void (*)(uint8_t, const uint8_t*, int);
    constexpr Core kCores[] = {PellamProtocolCore, KsProtocolCore, QuorinProtocolCore};
    const Core core = kCores[data[0] % 3];
    const fuzz::Characters c = fuzz::EnterCharacters();
    fuzz::OnWindowThread([&] {
        CutLinkFrames(data + 1, static_cast<int>(size - 1), [core](uint8_t head, const uint8_t* frame, int length) {
            core(head, frame, length);
            return true;
        });
    });
    fuzz::Leave(c.sender);
    return 0;
}
