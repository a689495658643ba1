#pragma once

#include <optional>
#include <string>
#include <vector>

// The unsent reply texts kept on the device ("ZQCReplyCache"): the texts by
// key and the keys in age order, at most three, the oldest dropped first. A
// text counts only while its key is in the age order, so a write cut between
// the two values never brings back a draft whose save did not return.
class ZQCReplyDrafts {
public:
    // Keeps `text` under `key` (an empty text removes it); whether it is on
    // disk. A known key keeps its place in the age order.
    static bool save(const std::string& key, const std::string& text);
    // Whether the key is gone (also when it was never there).
    static bool remove(const std::string& key);
    static std::optional<std::string> text(const std::string& key);
    // The kept keys, oldest first.
    static std::vector<std::string> ageOrder();
};
