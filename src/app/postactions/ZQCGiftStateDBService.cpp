/*
 * Reads and writes the states of gift sends through the shared database, which is looked up anew
 * on each call and may be absent.
 */
#include "app/postactions/ZQCGiftStateDBService.h"

#include "app/database/ZQCDB.h"
#include "app/database/ZQCDBService.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"

std::vector<std::shared_ptr<base::Dictionary>> ZQCGiftStateDBService::findInSending() {
    ZQCBaseDB::Rows rows;
    auto db = ZQCDBService::sharedInstance()->db();
    // A missing database or a failed query gives an empty list, the same answer as when no row is
    // sending.
    if (!db || !db->getRowInGiftStatus(*base::Dictionary::create({{"ustatus", kSending}}), rows))
        return {};
    return rows;
}

bool ZQCGiftStateDBService::updateState(const std::string& seriseId, int32_t status, bool isUpdateTime) {
    auto db = ZQCDBService::sharedInstance()->db();
    if (seriseId.empty() || !db)
        return false;
    auto values = base::Dictionary::create({{"seriseId", seriseId}, {"ustatus", status}});
    if (isUpdateTime)
        values->set("utimestamp", static_cast<int64_t>(base::Clock::current().unixTime()));
    return db->addOrUpdateRowInGiftStatus(*values);
}
