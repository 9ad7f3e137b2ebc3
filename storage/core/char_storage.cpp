// The character family of the storage service: list, creation, deletion, load (with the option
// data), save, joint save of two characters, the answered save of a move, the confirmation of an
// account's saves, inventory save and the delete-temporary-user order.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/char_storage_messages.h"
#include "storage/core/character_columns.h"
#include "storage/core/feature_storage.h"
#include "storage/core/iocp_engine.h"
#include "storage/core/option_data_columns.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"
#include "storage/core/ks_settings.h"

#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace KsCharacterMsg;

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);

bool Fetched(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// The list form of one stored item: bytes 0, 1, 7 and 9, or four 0xFF for an empty position.
void PreviewRecord(const uint8_t* stored, uint8_t* out)
{
    bool empty = stored[0] == 0xFF && (stored[7] & 0x80) != 0 && (stored[9] & 0xF0) == 0xF0;
    if (empty)
    {
        std::memset(out, 0xFF, 4);
        return;
    }
    out[0] = stored[0];
    out[1] = stored[1];
    out[2] = stored[7];
    out[3] = stored[9];
}

bool HasRefusedCharacter(const std::string& name)
{
    return name.find_first_of(" '%") != std::string::npos;
}

void LogRefusedSave(const GDCharSave& r, const std::optional<std::string>& owner)
{
    if (owner)
        gLog.LogAddColor(kRed, "[%s] save refused: character [%s] belongs to account [%s]", KsText(r.account).c_str(),
                         KsText(r.name).c_str(), owner->c_str());
}
}

bool CKestrinProtocol::ReadAccountSlots(const char* account, std::array<std::string, 5>& names)
{
    for (auto& n : names)
        n.clear();
    CQuery& q = Query(KS_CONN_ACCOUNT);
    bool row = false;
    if (q.ExecQuery("SELECT * FROM AccountCharacter WHERE Id='%s'", account))
    {
        row = Fetched(q.Fetch());
        if (row)
        {
            for (int i = 0; i < 5; ++i)
            {
                char column[16];
                std::snprintf(column, sizeof column, "GameID%d", i + 1);
                char value[kNameSize + 1] = {};
                q.GetStr(column, value, sizeof value);
                names[static_cast<size_t>(i)] = value;
            }
        }
    }
    q.Close();
    return row;
}

void CKestrinProtocol::JGPGetCharList(int slot, const uint8_t* frame, int)
{
    const auto& req = *FrameAs<GDCharList>(frame, sizeof(GDCharList));
    std::string account = KsText(req.account);
    uint32_t battlefield = req.battlefield;
    CQuery& q = Query(KS_CONN_ACCOUNT);

    // A read that fails is answered as a failed load, never as a list without the characters it could not read.
    const auto failed = [&] {
        q.Close();
        KsSendLoadFailed(peers_, slot, kCharList, req.index, account, "character list",
                         "CKestrinProtocol::JGPGetCharList");
    };

    // 1: the account's row, made on its first request.
    if (!q.ExecQuery("SELECT Id FROM AccountCharacter WHERE Id='%s'", account))
        return failed();
    bool known = Fetched(q.Fetch());
    q.Close();
    if (!known)
    {
        q.ExecQuery("INSERT INTO AccountCharacter (Id) VALUES ('%s')", account);
        q.Close();
        gLog.LogAdd("[%s] - no charactes", account.c_str());
    }

    // 2, 3: the slots and the account's values.
    std::array<std::string, 5> names;
    uint8_t moveCnt = 0xFF;
    if (!q.ExecQuery("SELECT * FROM AccountCharacter WHERE Id='%s'", account))
        return failed();
    {
        Fetched(q.Fetch());
        moveCnt = static_cast<uint8_t>(q.GetInt("MoveCnt"));
        for (int i = 0; i < 5; ++i)
        {
            char column[16];
            std::snprintf(column, sizeof column, "GameID%d", i + 1);
            char value[kNameSize + 1] = {};
            q.GetStr(column, value, sizeof value);
            names[static_cast<size_t>(i)] = value;
        }
    }
    q.Close();
    gLog.LogAdd("[%s] - characters: [%s][%s][%s][%s][%s]", account.c_str(), names[0].c_str(), names[1].c_str(),
                names[2].c_str(), names[3].c_str(), names[4].c_str());

    int warehouseExpansion = -1, secCode = -1, extClass = -1;
    if (q.ExecQuery("SELECT WarehouseExpansion, SecCode, ExtClass FROM AccountCharacter WHERE Id='%s'", account))
    {
        Fetched(q.Fetch());
        warehouseExpansion = q.GetInt("WarehouseExpansion");
        secCode = q.GetInt("SecCode");
        extClass = q.GetInt("ExtClass");
    }
    q.Close();
    gLog.LogAdd("[%s] - Account Data: [ExtClass:%d][Expanded WH:%d]", account.c_str(), extClass, warehouseExpansion);

    // 4: one entry per slot whose name has at least 4 characters.
    std::vector<DGCharListEntry> entries;
    for (int position = 0; position < kMaxListEntries; ++position)
    {
        const std::string& name = names[static_cast<size_t>(position)];
        if (name.size() < 4)
            continue;
        DGCharListEntry e{};
        if (!q.ExecQuery("SELECT cLevel, Class, CtlCode FROM vCharacterPreview WHERE Name='%s'", name))
            return failed();
        Fetched(q.Fetch());
        e.level = static_cast<uint16_t>(q.GetInt("cLevel"));
        e.charClass = static_cast<uint8_t>(q.GetInt("Class"));
        e.ctlCode = static_cast<uint8_t>(q.GetInt("CtlCode"));
        q.Close();

        // A short or missing inventory reads as empty positions, never as an older character's.
        std::array<uint8_t, kInventorySize> inventory;
        inventory.fill(0xFF);
        q.ReadBlob("SELECT Inventory FROM Character WHERE Name='%s'", inventory.data(), kInventorySize, name);
        for (int i = 0; i < kPreviewItems; ++i)
            PreviewRecord(inventory.data() + i * kStoredItemSize, e.preview + i * 4);

        int resets = -1;
        if (q.ExecQuery("SELECT RESETS FROM Character WHERE Name='%s'", name) && Fetched(q.Fetch()))
            resets = q.GetInt("RESETS");
        q.Close();
        e.resets = static_cast<uint16_t>(resets);

        e.guildStatus = 0xFF;
        if (battlefield == 0)
        {
            if (q.ExecQuery("SELECT G_Status FROM GuildMember WHERE Name='%s'", name) && Fetched(q.Fetch()))
                e.guildStatus = static_cast<uint8_t>(q.GetInt("G_Status"));
            q.Close();
        }

        if (battlefield == 1)
        {
            CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
            CQuery& bq = Query(KS_CONN_BATTLE_CORE);
            int serverCode = -1;
            if (bq.ExecQuery("EXEC Zolt_BattleCore_GetRealName '%s'", name))
            {
                Fetched(bq.Fetch());
                bq.GetStr("RealName", e.realName, sizeof e.realName);
                serverCode = bq.GetInt("ServerCode");
            }
            bq.Close();
            e.serverCode = static_cast<uint16_t>(serverCode);
        }
        else
            KsPutText(e.realName, name);

        e.position = static_cast<uint8_t>(position);
        KsPutText(e.name, name);
        entries.push_back(e);
    }

    // 5: the answer, entries in slot order.
    DGCharListHead head{};
    int total = static_cast<int>(sizeof head + entries.size() * sizeof(DGCharListEntry));
    head.h.set(kCharList, static_cast<uint16_t>(total));
    head.index = req.index;
    head.count = static_cast<uint8_t>(entries.size());
    head.secCode = static_cast<uint32_t>(secCode);
    head.extClass = static_cast<uint8_t>(extClass);
    KsPutText(head.account, account);
    head.moveCnt = moveCnt;
    head.warehouseExpansion = static_cast<uint8_t>(warehouseExpansion);
    PacketWriter w;
    w.Put(head);
    for (const DGCharListEntry& e : entries)
        w.Put(e);
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::JGPGetCharList");
}

void CKestrinProtocol::JGCharacterCreateRequest(int slot, const uint8_t* frame, int)
{
    const auto& req = *FrameAs<GDCharCreate>(frame, sizeof(GDCharCreate));
    std::string account = KsText(req.account);
    std::string name = KsText(req.name);
    const char* caller = "CKestrinProtocol::JGCharacterCreateRequest";

    DGCharCreateResult answer{};
    answer.h.set(kCharCreate, sizeof answer);
    answer.result = 0;
    answer.index = req.index;
    KsPutText(answer.account, account);
    answer.classByte = req.classByte;
    auto send = [&] { peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, caller); };

    if (HasRefusedCharacter(name))
    {
        send();
        return;
    }
    // The character and its slot are one change: a failure between them leaves neither.
    CQuery& q = Query(KS_CONN_ACCOUNT);
    int position = -1;
    int result = 0;
    int level = -1;
    bool committed = q.RunInTransaction([&] {
        position = -1;
        result = 0;
        level = -1;
        std::array<std::string, 5> names;
        ReadAccountSlots(account.c_str(), names);
        for (int i = 0; i < 5 && position < 0; ++i)
            if (names[static_cast<size_t>(i)].empty())
                position = i;
        if (position < 0)
            return false;
        if ((req.classByte >> 4) > 7)
            gLog.LogAdd("[%s] error - wrong type of character", account.c_str());
        if (q.ExecQuery("YX_CreateCharacter '%s', '%s', '%d'", account, name, req.classByte) && Fetched(q.Fetch()))
        {
            const char* first = q.ColValue(0);
            result = first ? static_cast<int>(std::strtol(first, nullptr, 10)) : -1;
        }
        q.Close();
        if (result != 1)
            return false;
        // The account's row must take the name; without it the character would stand in no slot.
        bool slotWritten = q.ExecQuery("UPDATE AccountCharacter SET GameID%d='%s' WHERE Id='%s'", position + 1, name,
                                       account) &&
                           q.RowCount() == 1;
        q.Close();
        if (!slotWritten)
            return false;
        if (q.ExecQuery("SELECT cLevel FROM vCharacterPreview WHERE Name='%s'", name) && Fetched(q.Fetch()))
            level = q.GetInt("cLevel");
        q.Close();
        return true;
    });
    if (position < 0)
    {
        answer.result = 2;
        gLog.LogAdd("[%s] cannot create character - no empty slot", account.c_str());
        send();
        return;
    }
    KsPutText(answer.name, name);
    answer.position = static_cast<uint8_t>(position);
    if (result == 1 && !committed)
    {
        gLog.LogAddColor(kRed, "[%s] character [%s] not created: its slot could not be written, nothing was kept",
                         account.c_str(), name.c_str());
        result = 0;
    }
    answer.result = static_cast<uint8_t>(result);
    if (result == 1)
    {
        answer.level = static_cast<uint16_t>(level);
        gLog.LogAdd("[%s] created character -> [%s]", account.c_str(), name.c_str());
    }
    send();
}

void CKestrinProtocol::JGCharDelRequest(int slot, const uint8_t* frame, int)
{
    const auto& req = *FrameAs<GDCharDelete>(frame, sizeof(GDCharDelete));
    std::string account = KsText(req.account);
    std::string name = KsText(req.name);
    DGCharDeleteResult answer{};
    answer.h.set(kCharDelete, sizeof answer);
    answer.index = req.index;
    KsPutText(answer.account, account);
    answer.result = !account.empty() && !name.empty() ? 1 : 0;
    auto send = [&] {
        peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer,
                    "CKestrinProtocol::JGCharDelRequest");
    };
    if (answer.result == 0)
    {
        send();
        return;
    }

    CQuery& q = Query(KS_CONN_ACCOUNT);
    // The request names the account: a character of another account is not deleted.
    char owner[kNameSize + 1] = {};
    bool found = q.ExecQuery("SELECT AccountID FROM Character WHERE Name='%s'", name) && Fetched(q.Fetch());
    if (found)
        q.GetStr("AccountID", owner, sizeof owner);
    q.Close();
    if (found && account != owner)
    {
        gLog.LogAddColor(kRed, "[%s] delete refused: character [%s] belongs to another account", account.c_str(),
                         name.c_str());
        answer.result = 0;
        send();
        return;
    }

    // The character and its slot go together: a failure between them keeps both.
    int deleted = -1;
    bool committed = q.RunInTransaction([&] {
        deleted = -1;
        if (q.ExecQuery("EXEC Zolt_DeleteCharacter '%s'", name) && Fetched(q.Fetch()))
            deleted = q.GetInt("QueryResult");
        q.Close();
        if (deleted != 1)
            return false;
        std::array<std::string, 5> names;
        ReadAccountSlots(account.c_str(), names);
        for (int i = 0; i < 5; ++i)
        {
            if (names[static_cast<size_t>(i)] == name)
            {
                bool cleared = q.ExecQuery("UPDATE AccountCharacter SET GameID%d=NULL WHERE Id='%s'", i + 1, account);
                q.Close();
                return cleared;
            }
        }
        return true;
    });
    if (!committed)
    {
        if (deleted == 1)
            gLog.LogAddColor(kRed, "[%s] character [%s] not deleted: its slot could not be cleared, nothing changed",
                             account.c_str(), name.c_str());
        answer.result = 0;
        send();
        return;
    }
    serialHolders_.Forget(name);
    gLog.LogAdd("[%s] deleted character -> [%s]", account.c_str(), name.c_str());
    send();
}

void CKestrinProtocol::JGGetCharacterInfo(int slot, const uint8_t* frame, int)
{
    const auto& req = *FrameAs<GDCharLoad>(frame, sizeof(GDCharLoad));
    std::string account = KsText(req.account);
    std::string name = KsText(req.name);

    // 1: the name must stand in one of the account's slots.
    // What cannot be read is answered with result 0: the world server then closes the client instead of playing
    // a character made of empty values, which its next save would store.
    const auto failed = [&](const char* what) {
        gLog.LogAddColor(kRed, "[%s][%s] character load failed: %s", account.c_str(), name.c_str(), what);
        auto none = std::make_unique<DGCharLoad>();
        std::memset(none.get(), 0, sizeof(DGCharLoad));
        none->h.set(kCharLoad, sizeof(DGCharLoad));
        none->index = req.index;
        KsPutText(none->account, account);
        KsPutText(none->name, name);
        peers_.Send(slot, reinterpret_cast<const uint8_t*>(none.get()), sizeof(DGCharLoad),
                    "CKestrinProtocol::JGGetCharacterInfo");
    };
    std::array<std::string, 5> names;
    ReadAccountSlots(account.c_str(), names);
    bool inSlot = false;
    for (const std::string& n : names)
        inSlot = inSlot || (!n.empty() && n == name);
    if (!inSlot)
    {
        gLog.LogAddColor(kRed, "[ERROR] Char NOT EXIST (Name:%s),", name.c_str());
        return;
    }
    // The loading server holds the character and its account from now on: a save another server kept while its
    // link was away is refused once this load has come.
    if (const KsRegistrations::Asker asker = AskerOf(slot);
        asker.standing == KsRegistrations::Standing::Current && !holders_.Take(name, account, asker.code))
        return failed("its holder could not be written");

    CQuery& aq = Query(KS_CONN_ACCOUNT);
    int warehouseExpansion = -1;
    if (aq.ExecQuery("SELECT WarehouseExpansion FROM AccountCharacter WHERE Id = '%s'", account) && Fetched(aq.Fetch()))
        warehouseExpansion = aq.GetInt("WarehouseExpansion");
    aq.Close();

    // 3, 4: the character row.
    const bool battlefield = BattleCore();
    CQuery& q = Query(KS_CONN_CHARACTER);
    std::vector<SqlArg> args;
    KsCharacterColumns::AddSelectArgs(tables_, battlefield, args);
    args.push_back(MakeSqlArg(name));
    args.push_back(MakeSqlArg(account));
    if (!q.ExecArgs(KsCharacterColumns::SelectFormat(battlefield).c_str(), args) || !Fetched(q.Fetch()))
    {
        q.Close();
        return failed("the character row could not be read");
    }

    auto answer = std::make_unique<DGCharLoad>();
    std::memset(answer.get(), 0, sizeof(DGCharLoad));
    DGCharLoad& a = *answer;
    a.h.set(kCharLoad, sizeof(DGCharLoad));
    a.index = req.index;
    KsPutText(a.account, account);
    KsPutText(a.name, name);
    KsCharacterColumns::Load(q, tables_, battlefield, a);
    const uint8_t ctlCode = a.ctlCode;
    a.warehouseExpansion = static_cast<uint8_t>(warehouseExpansion);
    q.Close();

    // 5: the blobs.
    std::memset(a.inventory, 0xFF, sizeof a.inventory);
    if (q.ReadBlob("SELECT Inventory from Character where Name='%s'", a.inventory, kInventorySize, name) < 0 ||
        q.ReadBlob("SELECT MagicList from Character where Name='%s'", a.magicList, kMagicListSize, name) < 0 ||
        q.ReadBlob("SELECT Quest from Character where Name='%s'", a.quest, kQuestSize, name) < 0)
        return failed("its inventory, skills or quests could not be read");
    // What it holds, so that its saves with the same items need no statement.
    serialHolders_.ReadHeld(q, name);

    // 6: the game-master record; without a running one the control code goes as 0.
    a.ctlCode = 0;
    if (q.ExecQuery("SELECT AuthorityMask, DATEDIFF(DAY, GETDATE(), Expiry) AS ExpirationTime FROM T_GMSystem WHERE "
                    "Name='%s'",
                    name) &&
        Fetched(q.Fetch()))
    {
        int days = q.GetInt("ExpirationTime");
        if (days > 0)
        {
            a.ctlCode = ctlCode;
            a.authorityMask = q.GetInt("AuthorityMask");
            a.gmDays = static_cast<uint16_t>(days);
        }
    }
    q.Close();

    // 7: the answer; the account remembers the character.
    a.result = 1;
    aq.ExecQuery("UPDATE AccountCharacter SET GameIDC='%s' WHERE Id='%s'", name, account);
    aq.Close();
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&a), sizeof(DGCharLoad), "CKestrinProtocol::JGGetCharacterInfo");

    // 8: the option data follows, with or without a row.
    SendOptionData(slot, static_cast<int16_t>(req.index), name.c_str());
}

void CKestrinProtocol::SendOptionData(int slot, int32_t index, const char* name)
{
    DGOptionData answer{};
    answer.h.set(kOptionData, sizeof answer);
    answer.index = index;
    CQuery& q = Query(KS_CONN_OPTION_DATA);
    const bool ran = q.ExecQuery("SELECT * FROM OptionData WHERE Name='%s'", name) != 0;
    const SQLRETURN fetched = ran ? q.Fetch() : SQL_ERROR;
    const bool row = Fetched(fetched);
    // A read that fails is no character without options: the world server must not let the client's defaults be
    // saved over the stored ones.
    bool failed = !ran || (!row && fetched != SQL_NO_DATA);
    if (row)
    {
        KsPutText(answer.name, name);
        KsOptionDataColumns::Load(q, answer);
    }
    q.Close();
    if (row && q.ReadBlob("SELECT SkillKey from OptionData where Name='%s'", answer.skillKey, kSkillKeySize, name) < 0)
        failed = true;
    if (failed)
    {
        gLog.LogAddColor(kRed, "[%s] option data could not be read: answered as a failed load", name);
        answer = DGOptionData{};
        answer.h.set(kOptionData, sizeof answer);
        answer.index = index;
        answer.failed = 1;
        KsPutText(answer.name, name);
    }
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CKestrinProtocol::JGGetCharacterInfo");
}

bool CKestrinProtocol::StoredWith(CQuery& q, const std::string& name, const std::string& account,
                                  std::optional<std::string>& refusedOwner)
{
    char stored[kNameSize + 1] = {};
    const bool found = q.ExecPrepared("SELECT AccountID FROM Character WHERE Name='%s'", name) && Fetched(q.Fetch());
    if (found)
        q.GetStr("AccountID", stored, sizeof stored);
    q.Close();
    if (!found)
        return false; // a character that does not exist: nothing to save
    if (account != stored)
    {
        refusedOwner = stored;
        return false;
    }
    return true;
}

struct CKestrinProtocol::BuiltSave final : KsPrepared
{
    bool battlefield = false;
    std::optional<SqlStatement> statement; // taken by the first run of the save
    std::vector<uint64_t> serials;         // the inventory's
};

bool CKestrinProtocol::BuildsAhead(uint8_t headCode)
{
    return headCode == kCharSave;
}

std::unique_ptr<KsPrepared> CKestrinProtocol::BuildAhead(uint8_t headCode, const uint8_t* frame, int size) const
{
    if (!BuildsAhead(headCode) || !frame || size < static_cast<int>(sizeof(GDCharSave)))
        return nullptr;
    const auto& r = *FrameAs<GDCharSave>(frame, sizeof(GDCharSave));
    auto built = std::make_unique<BuiltSave>();
    built->battlefield = BattleCore();
    built->statement = SaveStatement(r, r.inventory, built->battlefield);
    built->serials = ItemSerialHolders::SerialsOf(r.inventory, kInventorySize);
    return built;
}

SqlStatement CKestrinProtocol::SaveStatement(const GDCharSave& r, const uint8_t* inventory, bool battlefield) const
{
    std::vector<SqlArg> args;
    args.reserve(64);
    KsCharacterColumns::AddSaveArgs(tables_, battlefield, r, args);
    args.push_back(MakeSqlArg(KsText(r.name)));
    args.push_back(MakeSqlArg(KsText(r.account)));
    const auto blob = [](const uint8_t* bytes, size_t size) {
        return SqlParam{true, std::string(reinterpret_cast<const char*>(bytes), size)};
    };
    std::vector<SqlParam> blobs;
    blobs.reserve(3);
    blobs.push_back(blob(inventory, kInventorySize));
    blobs.push_back(blob(r.magicList, kMagicListSize));
    blobs.push_back(blob(r.quest, kQuestSize));
    return CQuery::BuildStatement(KsCharacterColumns::UpdateFormat(battlefield).c_str(), args, std::move(blobs), true);
}

bool CKestrinProtocol::StoreCharacter(CQuery& q, const GDCharSave& r, ItemSerialHolders::Claim& claim,
                                      std::optional<std::string>& refusedOwner, BuiltSave* ahead)
{
    const std::string account = KsText(r.account);
    const std::string name = KsText(r.name);
    // The owner is read first only where the serials' claim runs statements of its own; a plain save is the one
    // UPDATE, which names the owner, and a row it left alone is why it asks.
    if (!claim.unchanged && (!StoredWith(q, name, account, refusedOwner) || !serialHolders_.Hold(q, claim)))
        return false;
    const bool battlefield = BattleCore();
    // Built ahead from the frame: the same statement while the claim emptied no record of the inventory.
    std::optional<SqlStatement> built = ahead ? std::exchange(ahead->statement, std::nullopt) : std::nullopt;
    SqlStatement statement = built && claim.unchanged && ahead->battlefield == battlefield
                                 ? std::move(*built)
                                 : SaveStatement(r, claim.inventory, battlefield);
    const char* format = KsCharacterColumns::UpdateFormat(battlefield).c_str();
    const bool ran = q.ExecBuilt(std::move(statement), format, true) != 0;
    const bool updated = ran && q.RowCount() == 1;
    q.Close();
    if (!updated)
    {
        if (ran)
            StoredWith(q, name, account, refusedOwner);
        return false;
    }
    if (r.nameRecord == 1)
    {
        const bool recorded = q.ExecPrepared("INSERT INTO T_CurCharName (Name) VALUES('%s')", name) != 0;
        q.Close();
        if (!recorded)
            return false;
    }
    return true;
}

void CKestrinProtocol::SetCharacterInfo(int, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<GDCharSave>(frame, sizeof(GDCharSave));
    SaveCharacter(r, KsIocpEngine::TakePreparedAs<BuiltSave>());
}

void CKestrinProtocol::SetCharacterMoveInfo(int slot, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<GDCharMoveSave>(frame, sizeof(GDCharMoveSave));
    AnswerMoveSave(slot, frame, SaveCharacter(r.save, nullptr));
}

void CKestrinProtocol::AnswerMoveSave(int slot, const uint8_t* frame, bool stored)
{
    const auto& r = *FrameAs<GDCharMoveSave>(frame, sizeof(GDCharMoveSave));
    DGCharMoveSaveResult answer{};
    answer.h.set(kCharMoveSave, sizeof answer);
    answer.stored = stored ? 1 : 0;
    answer.index = r.index;
    answer.ticket = r.ticket;
    std::memcpy(answer.name, r.save.name, sizeof answer.name);
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CKestrinProtocol::SetCharacterMoveInfo");
}

void CKestrinProtocol::ConfirmSaves(int slot, const uint8_t* frame, int)
{
    // What was read, with its own size. The link's saves run on several queues: the answer waits for each of them
    // to run what came before it.
    GDSavesConfirm answer = *FrameAs<GDSavesConfirm>(frame, sizeof(GDSavesConfirm));
    answer.h.set(kSavesConfirm, sizeof answer);
    peers_.AfterEveryQueue(slot, [this, slot, answer] {
        peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CKestrinProtocol::ConfirmSaves");
    });
}

bool CKestrinProtocol::SaveCharacter(const GDCharSave& r, std::unique_ptr<BuiltSave> ahead)
{
    CQuery& q = Query(KS_CONN_CHARACTER);
    std::array<uint8_t, kInventorySize> inventory;
    std::optional<std::string> owner;
    ItemSerialHolders::Claim claim;
    const auto begin = [&] {
        std::memcpy(inventory.data(), r.inventory, kInventorySize);
        claim = ahead ? serialHolders_.Begin(KsText(r.name), inventory.data(), kInventorySize, ahead->serials)
                      : serialHolders_.Begin(KsText(r.name), inventory.data(), kInventorySize);
        owner.reset();
    };
    begin();
    // A save whose serials its character holds already and that records no name is the one UPDATE, a transaction
    // of its own without the round trips of BEGIN and COMMIT. Else character, blobs, name record and the serials
    // it holds commit together or not at all. The statements are prepared once for the connection (a save comes
    // for every player every few minutes).
    const bool committed = claim.unchanged && r.nameRecord != 1 ? StoreCharacter(q, r, claim, owner, ahead.get())
                                                                : q.RunInTransaction([&] {
                                                                      begin();
                                                                      return StoreCharacter(q, r, claim, owner,
                                                                                            ahead.get());
                                                                  });
    if (committed)
        serialHolders_.Stored(claim);
    LogRefusedSave(r, owner);
    return committed;
}

void CKestrinProtocol::SetCharacterPairInfo(int, const uint8_t* frame, int)
{
    const auto& pair = *FrameAs<GDCharSavePair>(frame, sizeof(GDCharSavePair));
    const GDCharSave* saves[2] = {&pair.first, &pair.second};
    CQuery& q = Query(KS_CONN_CHARACTER);
    std::array<std::array<uint8_t, kInventorySize>, 2> inventories;
    std::array<ItemSerialHolders::Claim, 2> claims;
    std::array<std::optional<std::string>, 2> owners;
    // What went from one to the other is given up by the giver before the taker claims it, in one transaction.
    const bool committed = q.RunInTransaction([&] {
        for (int i = 0; i < 2; ++i)
        {
            std::memcpy(inventories[i].data(), saves[i]->inventory, kInventorySize);
            claims[i] = serialHolders_.Begin(KsText(saves[i]->name), inventories[i].data(), kInventorySize);
            owners[i].reset();
        }
        if (claims[0].name == claims[1].name)
            return false;
        for (int i = 0; i < 2; ++i)
            if (!serialHolders_.Release(q, claims[i]))
                return false;
        for (int i = 0; i < 2; ++i)
            if (!StoreCharacter(q, *saves[i], claims[i], owners[i], nullptr))
                return false;
        return true;
    });
    for (int i = 0; i < 2; ++i)
    {
        if (committed)
            serialHolders_.Stored(claims[i]);
        LogRefusedSave(*saves[i], owners[i]);
    }
    if (!committed)
        gLog.LogAddColor(kRed, "[%s][%s] joint save not stored: neither character was written",
                         KsText(pair.first.name).c_str(), KsText(pair.second.name).c_str());
}

void CKestrinProtocol::SetInventoryInfo(int, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<GDInventorySave>(frame, sizeof(GDInventorySave));
    CQuery& q = Query(KS_CONN_CHARACTER);
    const std::string name = KsText(r.name);
    std::array<uint8_t, kInventorySize> inventory;
    ItemSerialHolders::Claim claim;
    const bool committed = q.RunInTransaction([&] {
        std::memcpy(inventory.data(), r.inventory, kInventorySize);
        claim = serialHolders_.Begin(name, inventory.data(), kInventorySize);
        bool found = q.ExecPrepared("SELECT AccountID FROM Character WHERE Name='%s'", name) && Fetched(q.Fetch());
        q.Close();
        return found && serialHolders_.Hold(q, claim) &&
               q.WriteBlob("UPDATE Character SET Inventory=? WHERE Name='%s'", claim.inventory, kInventorySize, name);
    });
    if (committed)
        serialHolders_.Stored(claim);
}

void CKestrinProtocol::GDDeleteTempUserInfo(int slot, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<GDDeleteTempUser>(frame, sizeof(GDDeleteTempUser));
    int type = peers_.Peer(slot).type;
    int16_t code = static_cast<int16_t>(r.serverCode);
    DGDeleteTempUser order{};
    order.h.set(kDeleteTempUser, sizeof order);
    std::memcpy(order.account, r.account, sizeof order.account);
    order.value = r.value;
    for (int s = 0; s < peers_.SlotCount(); ++s)
    {
        KsPeerInfo p = peers_.Peer(s);
        if (p.used && p.type == type && p.serverCode == code)
        {
            peers_.Send(s, reinterpret_cast<const uint8_t*>(&order), sizeof order,
                        "CKestrinProtocol::GDDeleteTempUserInfo");
            return;
        }
    }
}
