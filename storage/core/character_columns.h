#pragma once
// The stored columns of a character (table Character), each named once: the load's SELECT and its copies
// into the answer, the save's UPDATE and its values, and the fewer columns of the battlefield's storage.
#include "storage/core/char_storage_messages.h"
#include "storage/core/ks_settings.h"
#include "storage/core/sql_statement.h"

#include <string>
#include <vector>

class CQuery;

namespace KsCharacterColumns
{
// "SELECT <columns> FROM Character WHERE Name='%s' AND AccountID='%s'": the configured column names are
// its first arguments (AddSelectArgs), the name and the account follow.
const std::string& SelectFormat(bool battlefield);
void AddSelectArgs(const KsSqlTables& tables, bool battlefield, std::vector<SqlArg>& args);
// Copies the fetched row into the answer; CtlCode lands in ctlCode as stored.
void Load(const CQuery& q, const KsSqlTables& tables, bool battlefield, KsCharacterMsg::DGCharLoad& answer);

// "UPDATE Character SET <column>=<value>, ..., Inventory=?, MagicList=?, Quest=? WHERE Name='%s' AND
// AccountID='%s'": each configured name goes before its value (AddSaveArgs), the name and the account follow;
// the three marks take the inventory, the skills and the quests, bound in that order.
const std::string& UpdateFormat(bool battlefield);
void AddSaveArgs(const KsSqlTables& tables, bool battlefield, const KsCharacterMsg::GDCharSave& save,
                 std::vector<SqlArg>& args);
}
