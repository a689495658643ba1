#include "app/imtransport/ZQCIMSettings.h"

#include "app/account/ZQCAccountSettings.h"

namespace {

constexpr const char* kReminderKey = "reminder";

std::string currentUserId() {
    return ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
}

} // namespace

base::Dictionary& ZQCIMSettings::config() {
    auto& slot = configs_[currentUserId()];
    if (!slot)
        slot = base::Dictionary::create();
    return *slot;
}

const base::Dictionary* ZQCIMSettings::currentConfig() const {
    auto it = configs_.find(currentUserId());
    return it == configs_.end() ? nullptr : it->second.get();
}

void ZQCIMSettings::setSwitch(std::string key, bool on) {
    config().set(std::move(key), on);
}

bool ZQCIMSettings::switchValue(std::string_view key) const {
    const auto* record = currentConfig();
    const auto* value = record ? record->find(key) : nullptr;
    return value && value->boolValue();
}

void ZQCIMSettings::setReminder(std::string recordKey, bool reminder) {
    auto& record = config();
    auto conversation = record.lookup(recordKey).dictionary();
    if (!conversation) {
        conversation = base::Dictionary::create();
        record.set(std::move(recordKey), conversation);
    }
    conversation->set(kReminderKey, reminder);
}

void ZQCIMSettings::resetOfficalForumLetterReminderOpen(const std::string& userId) {
    if (auto conversation = config().lookup("OFL" + userId).dictionary())
        conversation->remove(kReminderKey);
}

bool ZQCIMSettings::reminderValue(std::string_view recordKey) const {
    const auto* record = currentConfig();
    auto conversation = record ? record->lookup(recordKey).dictionary() : nullptr;
    const auto* value = conversation ? conversation->find(kReminderKey) : nullptr;
    return value ? value->boolValue() : true;
}
