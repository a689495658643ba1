/*
 * Stores unsent reply texts as two MXPConfig values, a dictionary of texts and an array of their
 * keys in order. Each operation reads both afresh into a Kept, and a change edits that working
 * copy and writes both back, so nothing is cached between calls. The key array decides what
 * exists.
 */
#include "app/reply/ZQCReplyDrafts.h"

#include "app/reply/ZQCPbReplyView.h"

#include "mxp/core/storage/MXPConfig.h"

#include <algorithm>

namespace {

struct Kept {
    std::shared_ptr<base::Dictionary> texts;
    std::vector<std::string> keys;
};

MXPConfig draftsConfig() {
    return MXPConfig(ZQCPbReplyView::kCacheNameSpace);
}

Kept readKept(const MXPConfig& config) {
    Kept kept;
    auto texts = config.dictionaryForKey(ZQCPbReplyView::kCacheKey);
    kept.texts = texts ? texts->copy() : base::Dictionary::create();
    if (auto keys = config.arrayForKey(ZQCPbReplyView::kCacheKeyArray)) {
        for (size_t i = 0; i < keys->count(); ++i) {
            const auto* key = (*keys)[i].string();
            // A repeated key keeps its first, oldest place, and entries that are not strings are
            // skipped.
            if (key && std::find(kept.keys.begin(), kept.keys.end(), *key) == kept.keys.end())
                kept.keys.push_back(*key);
        }
    }
    return kept;
}

// The texts go first: a kill between the two writes leaves at most a text
// whose key is not in the order yet, which reads as absent and is dropped by
// the next write.
bool writeKept(MXPConfig& config, const Kept& kept) {
    // Rebuilding from the key order drops evicted and removed texts here, so callers need only
    // erase the key.
    auto texts = base::Dictionary::create();
    auto keys = base::Array::create();
    for (const auto& key : kept.keys) {
        if (const auto* text = kept.texts->lookup(key).string()) {
            texts->set(key, *text);
            keys->add(base::Value(key));
        }
    }
    return config.setObject(base::Value(texts), ZQCPbReplyView::kCacheKey).ok() &&
           config.setObject(base::Value(keys), ZQCPbReplyView::kCacheKeyArray).ok();
}

} // namespace

bool ZQCReplyDrafts::save(const std::string& key, const std::string& text) {
    if (text.empty())
        return remove(key);
    auto config = draftsConfig();
    auto kept = readKept(config);
    if (std::find(kept.keys.begin(), kept.keys.end(), key) == kept.keys.end()) {
        // Only a new key makes room: with a, b, c kept and a limit of three, saving d drops a,
        // while saving b again just replaces its text.
        while (kept.keys.size() >= ZQCPbReplyView::kMaxDrafts)
            kept.keys.erase(kept.keys.begin());
        kept.keys.push_back(key);
    }
    kept.texts->set(key, text);
    return writeKept(config, kept);
}

bool ZQCReplyDrafts::remove(const std::string& key) {
    auto config = draftsConfig();
    auto kept = readKept(config);
    const auto at = std::find(kept.keys.begin(), kept.keys.end(), key);
    if (at == kept.keys.end())
        return true;
    kept.keys.erase(at);
    return writeKept(config, kept);
}

std::optional<std::string> ZQCReplyDrafts::text(const std::string& key) {
    const auto kept = readKept(draftsConfig());
    if (std::find(kept.keys.begin(), kept.keys.end(), key) == kept.keys.end())
        return std::nullopt;
    const auto* text = kept.texts->lookup(key).string();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::vector<std::string> ZQCReplyDrafts::ageOrder() {
    auto kept = readKept(draftsConfig());
    // A kill between the two writes of a removal leaves a key whose text is gone, so such keys are
    // filtered out.
    std::erase_if(kept.keys, [&](const std::string& key) { return !kept.texts->lookup(key).string(); });
    return kept.keys;
}
