/*
 * Turns a contacts reply into rows to save and ids to delete in the contacts table.
 * handleIMDBMessage walks the section lists with eachListedContact, collects both sets and hands
 * them to the store as batches. The request info given along comes back to handleIMDBResult, which
 * then reports the message as finished.
 */
#include "app/imstore/ZQCIMDBGetContactsHandler.h"

#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCContactsListIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Every contact of every section of the list.
template <class Visit> void eachListedContact(const std::shared_ptr<base::Array>& sections, Visit visit) {
    // A null list, an element of another type and a section without contacts are passed over
    // silently, so visitors only see real contacts.
    if (!sections)
        return;
    for (const auto& element : *sections) {
        auto section = element.objectAs<ZQCContactsIDL>();
        if (!section || !section->contactsList)
            continue;
        for (const auto& entry : *section->contactsList) {
            if (auto contact = entry.objectAs<ZQCMyFriendItem>())
                visit(*section, contact);
        }
    }
}

// The store keys contacts by user id; one without an id is never written.
bool isContactUserId(const std::optional<std::string>& id) {
    // "0" counts as no id, just like an absent or empty one.
    return id && !id->empty() && *id != "0";
}

bool hasContactSections(const std::shared_ptr<base::Array>& sections) {
    return sections && !sections->empty();
}

// Upper-cases every byte, so "ab" becomes "AB". The unsigned char parameter matters: toupper is
// undefined for negative values, which bytes of non-ASCII text can be.
std::string contactLetter(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

// False means nothing was handed to the store, so no result will come back for this message.
bool ZQCIMDBGetContactsHandler::handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    auto contacts = std::dynamic_pointer_cast<ZQCContactsListIDL>(rspItem(info));
    auto* db = store();
    if (!contacts || !db)
        return false;
    // Sections of official accounts alone do not move the stored time.
    if ((hasContactSections(contacts->addContactsGroupList) || hasContactSections(contacts->deleteContactsGroupList)) &&
        contacts->contactsTime)
        ZQCIMSettings::sharedInstance()->setServerLastGetContactsTime(contacts->contactsTime);

    // Gathered first, because the loop over added contacts looks ids up in it.
    std::set<std::string, std::less<>> officialIds;
    eachListedContact(contacts->officialAccountList,
                      [&](const ZQCContactsIDL&, const std::shared_ptr<ZQCMyFriendItem>& c) {
                          if (c->userID)
                              officialIds.insert(*c->userID);
                      });
    auto rows = base::Array::create();
    eachListedContact(contacts->addContactsGroupList,
                      [&](const ZQCContactsIDL& section, const std::shared_ptr<ZQCMyFriendItem>& contact) {
                          if (!isContactUserId(contact->userID))
                              return;
                          // Must precede the conversion so that the row carries the type. The
                          // reply's own item is changed, not a copy.
                          if (officialIds.contains(*contact->userID))
                              contact->type = "1";
                          auto row = db->dictionaryFromItem(ZQCIMDBHandlerStore::kContactsParser, contact);
                          if (!row)
                              return;
                          // The letter goes into a copy, leaving the parser's dictionary
                          // untouched. Without a group title the parser's value stays.
                          row = row->copy();
                          if (section.groupTitle)
                              row->set("ufirstletter", contactLetter(*section.groupTitle));
                          rows->add(row);
                      });
    auto deleted = base::Array::create();
    eachListedContact(contacts->deleteContactsGroupList,
                      [&](const ZQCContactsIDL&, const std::shared_ptr<ZQCMyFriendItem>& c) {
                          if (isContactUserId(c->userID))
                              deleted->add(*c->userID);
                      });

    // With both kinds present only the second call carries the delegate, so completion is reported
    // once and not twice.
    if (!rows->empty() && !deleted->empty()) {
        db->batchSaveInfoToContactsList(rows, {}, nullptr);
        db->batchDeleteInfoToContactsList(deleted, delegate(), requestInfo(kSaveInBatchModel, info));
    } else if (!rows->empty()) {
        db->batchSaveInfoToContactsList(rows, delegate(), requestInfo(kSaveInBatchModel, info));
    } else if (!deleted->empty()) {
        db->batchDeleteInfoToContactsList(deleted, delegate(), requestInfo(kSaveInBatchModel, info));
    } else {
        return false;
    }
    return true;
}

// The result is not looked at: a failed batch also finishes the message. Other method keys are
// ignored.
void ZQCIMDBGetContactsHandler::handleIMDBResult(const base::Value& /*result*/,
                                                 const std::shared_ptr<base::Dictionary>& userInfo) {
    if (MXPExtension::stringAtPath(userInfo, kMethodKey) == kSaveInBatchModel)
        notifyHandleMessageFinished(handlerInfo(userInfo));
}
