/*
 * Keeps a list of uids in the user defaults and answers whether a given uid is in it. Each call
 * reads the stored list afresh; registering and unregistering change that copy and write the whole
 * list back. The overloads that take a model only pass on its uid.
 */
#include "paqi/model/PAQIDeviceLoginMap.h"

#include "paqi/model/PAQILoginModel.h"
#include "paqi/model/PAQITOLoginModel.h"

#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string> storedUids() {
    std::vector<std::string> uids;
    if (auto list = base::UserDefaults::standard().stringArray(PAQIDeviceLoginMap::kUserDefaultsKey)) {
        for (const auto& entry : *list)
            uids.push_back(*entry.string());
    }
    return uids;
}

// Replaces the stored list as a whole, so callers have to pass every uid that should remain, not
// just the changed one.
void storeUids(const std::vector<std::string>& uids) {
    auto list = base::Array::create();
    for (const auto& uid : uids)
        list->add(uid);
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(PAQIDeviceLoginMap::kUserDefaultsKey, base::Value(list));
    defaults.synchronize();
}

bool hasUid(const std::optional<std::string>& uid) {
    return uid && !uid->empty();
}

} // namespace

bool PAQIDeviceLoginMap::modelFromDeviceLogin(const std::optional<std::string>& uid) {
    if (!hasUid(uid))
        return false;
    auto uids = storedUids();
    return std::find(uids.begin(), uids.end(), *uid) != uids.end();
}

bool PAQIDeviceLoginMap::modelFromDeviceLogin(const PAQILoginModel& model) {
    return modelFromDeviceLogin(model.uid);
}

// A uid that is already listed is not added again, so registering it twice leaves one entry.
void PAQIDeviceLoginMap::registerLoginModel(const std::optional<std::string>& uid) {
    if (!hasUid(uid))
        return;
    auto uids = storedUids();
    if (std::find(uids.begin(), uids.end(), *uid) == uids.end())
        uids.push_back(*uid);
    storeUids(uids);
}

void PAQIDeviceLoginMap::registerLoginModel(const PAQITOLoginModel& model) {
    registerLoginModel(model.uid);
}

void PAQIDeviceLoginMap::unregisterLoginModel(const std::optional<std::string>& uid) {
    if (!hasUid(uid))
        return;
    auto uids = storedUids();
    // Removes every entry equal to the uid; an unknown uid leaves the list as it was.
    uids.erase(std::remove(uids.begin(), uids.end(), *uid), uids.end());
    storeUids(uids);
}

void PAQIDeviceLoginMap::unregisterLoginModel(const PAQITOLoginModel& model) {
    unregisterLoginModel(model.uid);
}
