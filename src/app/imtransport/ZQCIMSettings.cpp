/*
 * Holds one account's settings as a dictionary in memory and mirrors it to that account's file.
 * Reads and changes go through settings(), which loads the file again when the current user id
 * differs from loadedUid_, so settings_ and loadedUid_ must change together. A setter edits the
 * dictionary and then calls write(), which archives all of it. Conversation values sit one level
 * deeper, in a dictionary stored under the conversation's key and replaced by an edited copy.
 */
#include "app/imtransport/ZQCIMSettings.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/AppHome.h"
#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

std::string currentUserId() {
    return ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
}

// Only a decimal id names a folder: anything else could reach outside it.
bool isDecimalId(const std::string& uid) {
    // Twenty digits are enough for any unsigned 64-bit number. An empty id, "-5" and "../1" are
    // all refused.
    return !uid.empty() && uid.size() <= 20 &&
           std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::filesystem::path> folderOf(const std::string& uid) {
    if (!isDecimalId(uid))
        return std::nullopt;
    return base::AppHome::current()->documents() / "contents" / uid;
}

// Each failure (no folder, unreadable or oversized file, content that is not a dictionary) ends in
// a new empty dictionary, never null, because settings() dereferences the result.
std::shared_ptr<base::Dictionary> readFile(const std::string& uid) {
    const auto folder = folderOf(uid);
    if (!folder)
        return base::Dictionary::create();
    auto bytes = base::FileManager::readFile(*folder / ZQCIMSettings::kFileName, ZQCIMSettings::kMaxFileSize);
    if (!bytes.ok())
        return base::Dictionary::create();
    const base::Value stored = base::Archive::decode(bytes.value());
    auto dictionary = stored.dictionary();
    return dictionary ? dictionary : base::Dictionary::create();
}

double unixNow() {
    return base::Clock::current().unixTime();
}

} // namespace

ZQCIMSettings::ZQCIMSettings() {
    observerToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
        [this](const base::Notification&) { reloadSettings(); });
}

base::Dictionary& ZQCIMSettings::settings() const {
    // The current account's, also when a change came without its
    // notification: one account's values never reach another's file.
    const std::string uid = currentUserId();
    // An unset loadedUid_ differs from "", so the first use also loads when nobody is logged in.
    // The returned reference is good only until the next load replaces settings_.
    if (!settings_ || loadedUid_ != uid) {
        settings_ = readFile(uid);
        loadedUid_ = uid;
    }
    return *settings_;
}

void ZQCIMSettings::copyReminderSwitches() {
    const auto& sync = *ZQCSyncSettings::getInstance();
    // A source that is not given leaves the stored switch alone. The setters compare first, so
    // copying the same values again does not write the file.
    auto copy = [this](const std::optional<std::string>& source, void (ZQCIMSettings::*setter)(bool)) {
        if (source)
            (this->*setter)(base::boolValue(*source));
    };
    if (const auto& app = sync.appConfig) {
        copy(app->replyMeStatus, &ZQCIMSettings::setReplyMeReminder);
        copy(app->atMeStatus, &ZQCIMSettings::setAtMeReminder);
        copy(app->fansStatus, &ZQCIMSettings::setNewFansReminder);
    }
    if (const auto& notice = sync.noticeConfig) {
        copy(notice->allNotice, &ZQCIMSettings::setMasterReminder);
        copy(notice->wonderfulNotice, &ZQCIMSettings::setWonderfulPushReminder);
    }
}

// Unlike settings(), this reads the file even when the account is the same, so values held only in
// memory are replaced by what the file holds.
void ZQCIMSettings::reloadSettings() {
    const std::string uid = currentUserId();
    settings_ = readFile(uid);
    loadedUid_ = uid;
}

std::optional<std::filesystem::path> ZQCIMSettings::settingsPath() const {
    auto folder = folderOf(currentUserId());
    // Mode 0700 opens the folder to its owner only.
    if (!folder || !base::FileManager::createDirectory(*folder, 0700).ok())
        return std::nullopt;
    return *folder / kFileName;
}

void ZQCIMSettings::write() const {
    // The path follows the current user while the content is settings_, so callers go through
    // settings() first in the same step; that makes both belong to one account.
    const auto path = settingsPath();
    if (!path)
        return;
    auto bytes = base::Archive::encode(base::Value(settings_));
    // A full disk keeps the values in memory; the next change tries again.
    if (bytes.ok() && base::FileManager::writeFileAtomically(*path, bytes.value()).ok())
        writtenUids_.insert(loadedUid_.value_or(""));
}

bool ZQCIMSettings::flag(std::string_view key) const {
    const auto* value = settings().find(key);
    return value && value->boolValue();
}

void ZQCIMSettings::setFlag(const std::string& key, bool on) {
    // A missing switch reads as false, so switching off one that was never set writes nothing.
    if (flag(key) == on)
        return;
    settings().set(key, on);
    write();
}

void ZQCIMSettings::setEarPhone(bool on) {
    settings().set("earPhone", on);
    write();
    // Posted after the change, so an observer that asks isEarPhoneMode gets the new value, even if
    // the file could not be written.
    base::NotificationCenter::defaultCenter().post(kEarPhoneNotification);
}

std::optional<double> ZQCIMSettings::getRandomRoomFreezedTime() const {
    const auto* value = settings().find("randomRoomFreezedTime");
    if (!value || !(value->isNumber()))
        return std::nullopt;
    return value->doubleValue();
}

void ZQCIMSettings::setRandomRoomFreezedTime() {
    settings().set("randomRoomFreezedTime", unixNow());
    write();
}

std::optional<std::string> ZQCIMSettings::getServerLastGetContactsTime() const {
    const auto* value = settings().find("ServerLastGetContactsTime");
    if (!value)
        return std::nullopt;
    // The stamp may be stored as text or as a number; a stored 1700000000 comes back as
    // "1700000000", and other kinds count as absent.
    if (auto text = value->string())
        return *text;
    if (value->isNumber())
        return std::to_string(value->int64Value());
    return std::nullopt;
}

void ZQCIMSettings::setServerLastGetContactsTime(const std::optional<std::string>& time) {
    if (!time)
        return;
    settings().set("ServerLastGetContactsTime", *time);
    write();
}

std::shared_ptr<base::Dictionary> ZQCIMSettings::conversationCopy(const std::string& conversation) const {
    // Null means "no conversation" and makes the savers do nothing, while an unknown conversation
    // gives an empty record that can be filled.
    if (conversation.empty())
        return nullptr;
    auto stored = settings().lookup(conversation).dictionary();
    if (!stored)
        return base::Dictionary::create();
    // Edits go to a copy, so the stored record changes only when a saver puts the copy back.
    const base::Value copied = base::Value(stored).copy();
    return copied.dictionary();
}

bool ZQCIMSettings::inner(const std::string& conversation, std::string_view key, bool fallback) const {
    auto record = conversationCopy(conversation);
    const auto* value = record ? record->find(key) : nullptr;
    // The fallback covers an empty id as well as a missing key, so isReminderOpen("") is true.
    return value ? value->boolValue() : fallback;
}

void ZQCIMSettings::saveInner(const std::string& conversation, const std::string& key, base::Value value) {
    auto record = conversationCopy(conversation);
    if (!record)
        return;
    // The record's other keys survive: saving the reminder switch keeps an application time
    // already there.
    record->set(key, std::move(value));
    settings().set(conversation, record);
    write();
}

void ZQCIMSettings::removeInner(const std::string& conversation, const std::string& key) {
    auto record = conversationCopy(conversation);
    if (!record)
        return;
    // The record is put back and the file written even when the key was absent, so an unknown
    // conversation gains an empty record.
    record->remove(key);
    settings().set(conversation, record);
    write();
}

void ZQCIMSettings::setActive(const std::string& groupId, bool active) {
    // Activity defaults to true, so marking an unknown group active stores nothing.
    if (isActive(groupId) != active)
        saveInner(groupId, kActive, active);
}

bool ZQCIMSettings::canApply(const std::string& groupId) const {
    auto record = conversationCopy(groupId);
    const auto* value = record ? record->find(kApplyDate) : nullptr;
    const int64_t applied = value ? value->int64Value() : 0;
    // Without a stored time, 0 is used and the wait has long passed. After applying at 1000, the
    // answer is still false at 1060 and true at 1060.5.
    return unixNow() - static_cast<double>(applied) > kApplyInterval;
}

void ZQCIMSettings::setApply(const std::string& groupId) {
    // Whole seconds are stored, so applying at 1000.9 counts from 1000 and the wait can end up to
    // a second early.
    saveInner(groupId, kApplyDate, static_cast<int64_t>(std::floor(unixNow())));
}

void ZQCIMSettings::resetForTesting() {
    for (const auto& uid : writtenUids_) {
        if (auto folder = folderOf(uid))
            (void)base::FileManager::remove(*folder / kFileName);
    }
    writtenUids_.clear();
    // Setting loadedUid_ along with the empty dictionary keeps the next settings() call from
    // reading a file for the same account.
    settings_ = base::Dictionary::create();
    loadedUid_ = currentUserId();
}
