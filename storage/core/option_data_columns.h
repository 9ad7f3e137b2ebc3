#pragma once
// The stored options of a character (table OptionData), each column named once: the copies into the load's
// option answer, and the save's INSERT and UPDATE with their values.
#include "storage/core/char_storage_messages.h"
#include "storage/core/sql_statement.h"
#include "storage/core/warehouse_messages.h"

#include <string>
#include <vector>

class CQuery;

namespace KsOptionDataColumns
{
void Load(const CQuery& q, KsCharacterMsg::DGOptionData& answer);
// "INSERT INTO OptionData (Name, <columns>) VALUES ('%s', <values>)": the name is the first argument.
const std::string& InsertFormat();
// "UPDATE OptionData SET <column>=<value>, ... WHERE Name='%s'": the name is the last argument.
const std::string& UpdateFormat();
void AddSaveArgs(const KsOptionDataMsg::GDOptionSave& save, std::vector<SqlArg>& args);
}
