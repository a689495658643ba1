#pragma once

#include "app/database/AppConfigData.h"
#include "app/database/ConfigData.h"
#include "app/database/EditorDraftData.h"
#include "app/database/NoticeConfig.h"
#include "app/database/UserAccountData.h"
#include "app/database/UserAccountDef.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The stores of earlier versions: small SQLite files under Documents, one
// table each, read once by the data transfer. Every loader opens its own
// connection, creates its table when missing, reads, and closes again; a
// file that cannot be opened answers nothing and writes the error log.
namespace DBCacheService {

enum Type {
    kLogin = 2,
    kForumDraft = 3,
    kAppConfig = 4,
    kErrorLog = 5,
    kNoticeConfig = 6,
    kClientInfo = 7,
    kConfigData = 8,
    kLoginDef = 9,
};

// Bound of the error log; a longer log starts over.
inline constexpr uintmax_t kMaxErrorLogBytes = 64 * 1024;

std::optional<std::filesystem::path> dbCacheFilePath(int type);
std::optional<std::vector<std::shared_ptr<UserAccountData>>> dbCacheLoadUserLoginData();
std::optional<std::map<std::string, std::shared_ptr<UserAccountDef>>> dbCacheLoadUserLoginDefData();
std::optional<std::vector<std::shared_ptr<EditorDraftData>>> dbCacheLoadForumEditorDraft();
std::shared_ptr<AppConfigData> dbCacheLoadAppConfigData();
std::shared_ptr<NoticeConfig> dbCacheLoadNoticeConfigData();
std::optional<std::string> dbCacheLoadClientID();
std::shared_ptr<ConfigData> dbCacheLoadConfigData();
bool dbCacheSaveLog(const std::string& type, const std::string& message, const std::string& file, int line);
bool dbCacheClearLog();

// The object archived in the first `length` bytes of a stored blob, when it
// is of class T; nothing when the length is below 1 or beyond the stored
// bytes.
template <class T> std::shared_ptr<T> objectFromBlob(std::span<const uint8_t> blob, int64_t length);
std::shared_ptr<base::Object> archivedObject(std::span<const uint8_t> blob, int64_t length);

template <class T> std::shared_ptr<T> objectFromBlob(std::span<const uint8_t> blob, int64_t length) {
    return std::dynamic_pointer_cast<T>(archivedObject(blob, length));
}

} // namespace DBCacheService
