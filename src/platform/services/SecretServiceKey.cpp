#include "platform/services/SecretServiceKey.h"

#include "platform/base/Base64.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <string>

namespace services::SecretServiceKey {

namespace {

constexpr const char* kPurposeAttribute = "purpose";
constexpr const char* kPurpose = "keychain";
constexpr const char* kLabel = "Zequa keychain key";

const SecretSchema* keySchema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "com.zequa.hd.KeychainKey";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {kPurposeAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// Whether the service holds an item of the schema, readable or not.
bool holdsItem() {
    GError* error = nullptr;
    GList* items = secret_password_search_sync(keySchema(), SECRET_SEARCH_ALL, nullptr, &error, kPurposeAttribute,
                                               kPurpose, static_cast<char*>(nullptr));
    if (error) {
        g_error_free(error);
        // Unsure: never make a new key over one that may be there.
        return true;
    }
    const bool found = items != nullptr;
    g_list_free_full(items, g_object_unref);
    return found;
}

} // namespace

bool hasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address && *address;
}

Answer lookup() {
    if (!hasSessionBus())
        return {};
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(keySchema(), nullptr, &error, kPurposeAttribute, kPurpose,
                                                static_cast<char*>(nullptr));
    if (error) {
        g_error_free(error);
        return {};
    }
    if (!secret)
        return {holdsItem() ? State::Withheld : State::Missing, {}};
    Answer answer{State::Found, base::base64Decode(std::string(secret))};
    secret_password_free(secret);
    return answer;
}

bool store(std::span<const uint8_t> key) {
    if (!hasSessionBus())
        return false;
    const std::string encoded = base::base64Encode(key);
    GError* error = nullptr;
    const gboolean stored =
        secret_password_store_sync(keySchema(), SECRET_COLLECTION_DEFAULT, kLabel, encoded.c_str(), nullptr, &error,
                                   kPurposeAttribute, kPurpose, static_cast<char*>(nullptr));
    if (error) {
        g_error_free(error);
        return false;
    }
    return stored;
}

} // namespace services::SecretServiceKey
