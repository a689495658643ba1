// The IM database file another run left behind, damaged or not: the bytes
// become the account's file, the database opens and upgrades it, and every
// row parser reads every row of every table. The same bytes are also read as
// one archived column and as one row. Nothing may crash, and an archive
// reads only as a dictionary or nothing.
#include "ScratchFolder.h"
#include "app/chat/ZQCForumMenuController.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBParser.h"

#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

struct TableParser {
    const char* table;
    int kind;
};

constexpr TableParser kReads[] = {
    {"zq_groupmsg_5", ZQCIMDBParserFactory::GroupMsg},         {"zq_usermsg_5", ZQCIMDBParserFactory::UserMsg},
    {"zq_forumusermsg_5", ZQCIMDBParserFactory::ForumUserMsg}, {"zq_group_news", ZQCIMDBParserFactory::GroupNews},
    {"zq_contacts_list", ZQCIMDBParserFactory::Contacts},
};

void readEverything(ZQCIMDB& db) {
    for (const auto& read : kReads) {
        ZQCBaseDB::Rows rows;
        db.getMultiRowInTable(read.table, std::nullopt, base::Dictionary(), 0, rows);
        auto list = base::Array::create();
        for (const auto& row : rows)
            list->add(base::Value(row));
        auto parser = ZQCIMDBParserFactory::parserByType(read.kind);
        (void)parser->arrayFromItemList(base::Value(list));
        (void)parser->arrayFromItemList(base::Value(list), *base::Dictionary::create({{"userId", "5"}}));
    }
    for (const char* list : {"zq_group_list", "zq_user_list", "zq_forumuser_list", "zq_newfriend_list"}) {
        ZQCBaseDB::Rows rows;
        db.getMultiRowInTable(list, std::nullopt, base::Dictionary(), 0, rows);
        for (const auto& row : rows) {
            for (const char* column : {"user_info", "last_user_info", "ext", "ext2"})
                (void)ZQCIMDBBaseParser::dictionaryFromData(row->get(column));
            // An official account's cached chat menu.
            (void)ZQCForumMenuController::readCachedMenu(base::Value(row));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = zqfuzz::ScratchFolder::path() / "im-db.sqlite";
    // What the last input left: its journals and the damaged files moved
    // aside.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ignored))
        if (entry.path().filename().string().starts_with("im-db"))
            std::filesystem::remove(entry.path(), ignored);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    {
        ZQCIMDB db(file);
        db.createDefaultTables();
        readEverything(db);
        db.sync();
    }

    // The bytes as one archived column, and as the JSON of one row.
    const base::Value blob(base::Data(data, data + size));
    (void)ZQCIMDBBaseParser::dictionaryFromData(blob);
    const base::Value parsed = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (auto row = parsed.dictionary()) {
        for (int kind = 0; kind <= ZQCIMDBParserFactory::Contacts; ++kind)
            if (auto parser = ZQCIMDBParserFactory::parserByType(kind))
                (void)parser->itemFromDictionary(*row, *row);
    }
    return 0;
}
