#include "storage/core/option_data_columns.h"

#include "storage/core/column_table.h"
#include "storage/core/query.h"

#include <array>

using KsCharacterMsg::DGOptionData;
using KsOptionDataMsg::GDOptionSave;

namespace
{
struct Column
{
    const char* name;
    void (*load)(const CQuery&, const char*, DGOptionData&);
    SqlArg (*save)(const GDOptionSave&);
};

template <auto LoadField, auto SaveField>
constexpr Column Number(const char* name)
{
    return {name, ReadColumnNumber<LoadField>, BindColumnNumber<SaveField>};
}

using L = DGOptionData;
using S = GDOptionSave;

const std::array kColumns = {
    Number<&L::gameOption, &S::gameOption>("GameOption"),
    Number<&L::qKey, &S::qKey>("Qkey"),
    Number<&L::wKey, &S::wKey>("Wkey"),
    Number<&L::eKey, &S::eKey>("Ekey"),
    Number<&L::chatWindow, &S::chatWindow>("ChatWindow"),
    Number<&L::rKey, &S::rKey>("Rkey"),
    Number<&L::qwerLevel, &S::qwerLevel>("QWERLevel"),
    Number<&L::enableChangeMode, &S::enableChangeMode>("EnableChangeMode"),
    Number<&L::playGuideLevel, &S::playGuideLevel>("PlayGuideLvL"),
    Number<&L::playGuideCheck, &S::playGuideCheck>("PlayGuideCheck"),
};
}

namespace KsOptionDataColumns
{
void Load(const CQuery& q, DGOptionData& answer)
{
    for (const Column& c : kColumns)
        c.load(q, c.name, answer);
}

const std::string& InsertFormat()
{
    static const std::string format = [] {
        std::string names = "INSERT INTO OptionData (Name";
        std::string values = ") VALUES ('%s'";
        for (const Column& c : kColumns)
        {
            names.append(", ").append(c.name);
            values += ", %d";
        }
        return names + values + ")";
    }();
    return format;
}

const std::string& UpdateFormat()
{
    static const std::string format = [] {
        std::string f;
        for (const Column& c : kColumns)
            f.append(f.empty() ? "UPDATE OptionData SET " : ", ").append(c.name).append("=%d");
        return f + " WHERE Name='%s'";
    }();
    return format;
}

void AddSaveArgs(const GDOptionSave& save, std::vector<SqlArg>& args)
{
    for (const Column& c : kColumns)
        args.push_back(c.save(save));
}
}
