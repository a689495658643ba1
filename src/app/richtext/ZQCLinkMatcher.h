#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Finds the links of typed chat text as the pattern
//   ((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?)|
//   ((www\.|[a-zA-Z]+\.)?[a-zA-Z0-9\.\-]+\.(com|cn|edu|gov|mil|net|org|hk|biz|info|name|museum|us|ca|uk|tw)
//    (\.(cn|us|ca|uk|tw))?(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?)
// finds them with a backtracking engine (leftmost match, alternatives in
// order, greedy repetition), but in time linear in the text: the host part's
// backtracking always settles on the last suitable dot of its run, which is
// computed once per run. Digits are ASCII digits. Only the first
// kMaxScannedBytes bytes are searched.
class ZQCLinkMatcher {
public:
    static constexpr size_t kMaxScannedBytes = 64 * 1024;

    struct Match {
        size_t begin = 0; // byte offsets into the text
        size_t end = 0;
        bool operator==(const Match&) const = default;
    };

    static std::vector<Match> findAll(std::string_view text);
};
