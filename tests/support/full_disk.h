#pragma once
// While it lives, no file of the process grows past a size (a full disk, without filling one): writes beyond it
// fail with EFBIG. SIGXFSZ is ignored meanwhile, so that the write fails instead of ending the process.
#include <csignal>
#include <cstdint>

#include <sys/resource.h>

class FullDisk
{
public:
    explicit FullDisk(uintmax_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = saved_;
        full.rlim_cur = static_cast<rlim_t>(bytes);
        ok_ = ::setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool Ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool ok_ = false;
};
