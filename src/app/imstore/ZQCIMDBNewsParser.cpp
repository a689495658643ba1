// Group news and contact rows.
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMDBRowValues.h"

#include "app/items/ZQCContactsIDL.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCLBSInfoIDL.h"
#include "app/items/ZQCMyFriendItem.h"

#include "platform/base/Json.h"

#include <algorithm>
#include <strings.h>

namespace rowvalues = ZQCIMDBRowValues;

// Reads a news row into a message item: notice_id becomes the msgId and content_state the state.
// The gid and uid columns that dictionaryFromItem may write are not read back.
base::Value ZQCIMDBGroupNewsParser::itemFromDictionary(const base::Dictionary& row) const {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgId = rowvalues::text(row, "notice_id");
    item->content = rowvalues::text(row, "content");
    item->createTime = rowvalues::text(row, "time");
    item->msgType = rowvalues::text(row, "msg_type");
    item->state = rowvalues::text(row, "content_state");
    item->sys_gid = rowvalues::text(row, "sys_gid");
    return base::Value(item);
}

// Part of the row comes from the item and part from the JSON in its content. Note that sys_gid is
// filled from the item's groupId, not from its sys_gid field.
std::shared_ptr<base::Dictionary> ZQCIMDBGroupNewsParser::dictionaryFromItem(const base::Value& value) const {
    auto item = value.objectAs<ZQCIMMsgItem>();
    if (!item)
        return nullptr;
    auto dict = base::Dictionary::create();
    const base::Value parsed = item->content ? base::Json::parse(*item->content) : base::Value();
    // Null when the content is missing or is not a JSON object; the row then lacks gid, msg_type
    // and uid but is still returned.
    auto json = parsed.dictionary();
    rowvalues::put(*dict, "notice_id", item->msgId);
    rowvalues::put(*dict, "content", item->content);
    rowvalues::put(*dict, "time", item->createTime);
    rowvalues::put(*dict, "sys_gid", item->groupId);
    if (json) {
        auto param = json->lookup("eventParam").dictionary();
        if (param)
            rowvalues::put(*dict, "gid", rowvalues::text(*param, "groupId"));
        rowvalues::put(*dict, "msg_type", rowvalues::text(*json, "eventId"));
        // The user id is stored for event 1 alone. With eventId 1 and an eventParam of groupId
        // "55" and userId "9" the row gets gid 55 and uid 9; with eventId 2 it gets the gid but no
        // uid.
        if (json->get("eventId").int64Value() == 1 && param)
            rowvalues::put(*dict, "uid", rowvalues::text(*param, "userId"));
    }
    // Each row made here starts in state "0", whatever state the item carries.
    dict->set("content_state", "0");
    return dict;
}

// Makes a contact row from a friend item, with the location packed into the single column ext.
// Returns nullptr for any other kind of value.
std::shared_ptr<base::Dictionary> ZQCIMDBMessageGetContactsParser::dictionaryFromItem(const base::Value& value) const {
    auto friendItem = value.objectAs<ZQCMyFriendItem>();
    if (!friendItem)
        return nullptr;
    auto dict = base::Dictionary::create();
    rowvalues::put(*dict, "uid", friendItem->userID);
    rowvalues::put(*dict, "uname", friendItem->userName);
    rowvalues::put(*dict, "uportrait", friendItem->protrait);
    rowvalues::put(*dict, "upinyin", friendItem->namePinYin);
    rowvalues::put(*dict, "type", friendItem->type);
    // The location ends at its first missing field.
    auto location = base::Dictionary::create();
    if (const auto& lbs = friendItem->lbsInfo) {
        // The order of these entries decides what is kept. With a distance but no timestamp only
        // the distance is stored, even if isHide is set.
        const std::pair<const char*, const std::optional<std::string>*> fields[] = {
            {"distance", &lbs->distance}, {"time", &lbs->updateTimestamp}, {"isHidde", &lbs->isHide}};
        for (const auto& [key, field] : fields) {
            if (!*field)
                break;
            location->set(key, **field);
        }
    }
    if (auto data = dataFromDictionary(location))
        dict->set("ext", std::move(*data));
    return dict;
}

// Groups contact rows into sections for display: "☆" first, then the letter sections in
// alphabetical order, then "#". Within a section the contacts keep the order of the rows, so any
// sorting by name has to be done before this call.
std::shared_ptr<base::Array> ZQCIMDBMessageGetContactsParser::arrayFromItemList(const base::Value& rows) const {
    auto section = [](const std::string& title) {
        auto made = std::make_shared<ZQCContactsIDL>();
        made->groupTitle = title;
        made->contactsList = base::Array::create();
        return made;
    };
    auto star = section("☆");
    auto other = section("#");
    // Holds the sections other than "☆" and "#", in order of first appearance until the sort
    // below.
    std::vector<std::shared_ptr<ZQCContactsIDL>> letters;
    if (auto list = rows.array()) {
        for (const auto& entry : *list) {
            auto row = entry.dictionary();
            if (!row)
                continue;
            auto contact = std::make_shared<ZQCMyFriendItem>();
            contact->userID = rowvalues::text(*row, "uid");
            contact->userName = rowvalues::text(*row, "uname");
            contact->protrait = rowvalues::text(*row, "uportrait");
            contact->namePinYin = rowvalues::text(*row, "upinyin");
            contact->type = rowvalues::text(*row, "type");
            const std::string letter = rowvalues::text(*row, "ufirstletter").value_or("");
            contact->sectionTitle = letter;
            // Created even if the row has no ext, so a contact from this list has an lbsInfo whose
            // fields may be unset.
            contact->lbsInfo = std::make_shared<ZQCLBSInfoIDL>();
            if (const base::Value* ext = row->find("ext")) {
                if (auto location = dictionaryFromData(*ext)) {
                    contact->lbsInfo->distance = rowvalues::text(*location, "distance");
                    contact->lbsInfo->updateTimestamp = rowvalues::text(*location, "time");
                    contact->lbsInfo->isHide = rowvalues::text(*location, "isHidde");
                }
            }
            std::shared_ptr<ZQCContactsIDL> target;
            if (letter == "☆") {
                target = star;
            } else if (letter == "#") {
                target = other;
            } else {
                // Titles are compared exactly here but without regard to case in the sort, so "a"
                // and "A" make two sections that end up side by side.
                auto found = std::find_if(letters.begin(), letters.end(),
                                          [&](const auto& made) { return made->groupTitle == letter; });
                // A new section is made only when a contact is about to go into it, so no letter
                // section is empty. The pointer is copied, so later growth of the vector does not
                // affect `target`.
                target = found == letters.end() ? letters.emplace_back(section(letter)) : *found;
            }
            target->contactsList->add(base::Value(contact));
        }
    }
    // Stable, so titles that differ only in case stay in order of first appearance. The titles can
    // be dereferenced because section() sets one on every section.
    std::stable_sort(letters.begin(), letters.end(), [](const auto& a, const auto& b) {
        return strcasecmp(a->groupTitle->c_str(), b->groupTitle->c_str()) < 0;
    });
    auto result = base::Array::create();
    // The two fixed sections exist from the start and may have stayed empty, so they are checked
    // before being added, unlike the letter sections.
    if (!star->contactsList->empty())
        result->add(base::Value(star));
    for (const auto& made : letters)
        result->add(base::Value(made));
    if (!other->contactsList->empty())
        result->add(base::Value(other));
    return result;
}
