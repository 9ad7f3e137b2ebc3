#include "world/base/server_closing.h"

std::atomic<int32_t> gServerClosing{0};
