#pragma once

#include <string_view>

// The passport library's debug-log hook. It drops every line: what the
// library would write there holds tickets and answers, which never go to a
// log.
class PAQILogger {
public:
    static void writeLog(std::string_view line);
};
