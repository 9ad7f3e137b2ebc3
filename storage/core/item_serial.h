#pragma once
// Item serials handed out of blocks of 3000 reserved in the main database, so that the database
// is asked once per block and two storage servers on one database never hand out one serial twice.
#include "platform/critical_section.h"
#include "storage/core/query.h"

#include <atomic>
#include <cstdint>

class CItemSerial
{
public:
    static constexpr int kBlockSize = 3000;

    CItemSerial() = default;
    virtual ~CItemSerial() = default;

    // Connects the object's query to the main database; logs the failure.
    int Connect(const char* database, const char* user, const char* password);
    uint64_t MakeSerial();
    // Reserves a block: 1 with the block's first serial in first, 0 when no row came back.
    int RequestBlock(uint64_t& first);

    // The next serial, for the status bar.
    uint64_t NextSerial() const { return nextSerial_.load(); }
    CQuery& Query() { return query_; }

private:
    CQuery query_;
    CriticalSection lock_;
    std::atomic<uint64_t> nextSerial_{0};
    uint64_t blockEnd_ = 0;
};

extern CItemSerial gItemSerial;
