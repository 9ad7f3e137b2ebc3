#pragma once
// What a ready storage link allows (a move to another world server), in a test without the link: the link counts
// as ready while one of these lives.
#include "world/wire/service_link_sockets.h"

#include <optional>

struct StorageLinkReadyForTest
{
    StorageLinkReadyForTest() { SetKestrinLinkReadyForTest(true); }
    ~StorageLinkReadyForTest() { SetKestrinLinkReadyForTest(std::nullopt); }
    StorageLinkReadyForTest(const StorageLinkReadyForTest&) = delete;
    StorageLinkReadyForTest& operator=(const StorageLinkReadyForTest&) = delete;
};
