#pragma once
// A formatted type-1 notice to one user.
#include "platform/format.h"

void gObjSendFormattedNotice(int index, const char* format, ...) PRINTF_FORMAT(2, 3);
