#include "world/economy/elf_soldier_buffer.h"

GCElfSoliderBuffer g_ElfSoldierBuffer;

void GCElfSoliderBuffer::LoadShadowElf(const std::string& /*path*/)
{
    // TODO(build): GCElfSoliderBuffer::LoadShadowElf comes with the economy and player services.
}
