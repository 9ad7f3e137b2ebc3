#include "world/items/item_stack.h"

#include "common/log.h"
#include "platform/critical_section.h"
#include "world/base/mem_script.h"
#include "world/base/world_lock.h"

#include <cstring>

CItemStack gItemStack;

void CItemStack::LoadScript(const std::string& path)
{
    CMemScript script;
    if (!script.LoadFile(path))
    {
        gLog.MsgBox("[%s] The file were not configured correctly", path.c_str());
        return;
    }

    // Read aside and swapped in whole, so that a reader never sees a half-read table.
    std::map<int32_t, ItemStackRow> rows;
    for (;;)
    {
        const MemScriptToken token = script.NextToken();
        if (token == TOKEN_END || (token == TOKEN_STRING && std::strcmp(script.GetString(), "end") == 0))
            break;
        ItemStackRow row;
        row.Code = static_cast<int32_t>(script.GetNumber());
        if (script.NextToken() == TOKEN_END)
            break;
        row.MaxStack = static_cast<int32_t>(script.GetNumber());
        if (script.NextToken() == TOKEN_END)
            break;
        row.ResultCode = static_cast<int32_t>(script.GetNumber());
        rows.emplace(row.Code, row); // the first row of a code stays
    }

    CsLock lock(WorldLock());
    rows_.swap(rows);
}

const ItemStackRow* CItemStack::Find(int code) const
{
    const auto found = rows_.find(code);
    return found != rows_.end() ? &found->second : nullptr;
}

int CItemStack::GetMaxStack(int code) const
{
    const ItemStackRow* row = Find(code);
    return row != nullptr ? row->MaxStack : 0;
}

int CItemStack::GetResultItem(int code) const
{
    const ItemStackRow* row = Find(code);
    return row != nullptr ? row->ResultCode : -1;
}
