#include "storage/core/item_box_storage.h"

#include "storage/core/feature_storage.h"

#include <vector>

bool LoadItemBox(CQuery& q, const ItemBoxStatements& s, const std::string& account, const std::string& name,
                 uint8_t* items, int size, uint8_t* subEquip)
{
    std::memset(items, 0xFF, static_cast<size_t>(size));
    if (subEquip)
        *subEquip = 255;
    if (!q.ExecQuery(s.selectRow, name))
    {
        q.Close();
        return false;
    }
    const bool found = KsFetchRow(q);
    if (!found)
    {
        q.Close();
        // The row and its empty box are made together.
        const bool made = q.RunInTransaction([&] {
            const int made = s.withVersion ? q.ExecQuery(s.insertRow, account, name, 3, 0)
                                           : q.ExecQuery(s.insertRow, account, name);
            q.Close();
            return made && q.WriteBlob(s.writeItems, items, size, name);
        });
        if (subEquip)
            *subEquip = 0;
        return made;
    }
    if (subEquip)
    {
        const int value = q.GetInt("SubEquip");
        *subEquip = static_cast<uint8_t>(value == -1 ? 255 : value);
    }
    q.Close();
    std::vector<uint8_t> stored(static_cast<size_t>(size), 0xFF);
    const int length = q.ReadBlob(s.readItems, stored.data(), size, name);
    if (length < 0)
        return false;
    std::memcpy(items, stored.data(), static_cast<size_t>(length));
    return true;
}
