#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zqtest {

// A well-formed report in the reporter's format: a SIGSEGV at `time`
// ("seconds.nanoseconds") on the test machine, with the custom text and the
// frames given.
inline std::string crashReportText(std::string_view time, std::string_view customText,
                                   const std::vector<std::string>& frames) {
    std::string text = "zequa-crash-report 1\n"
                       "signal 11 SIGSEGV\n"
                       "code 1\n"
                       "address 0x0000000000000010\n";
    text += "time " + std::string(time) + "\n";
    text += "system-name Linux\n"
            "system-version 6.1.0\n"
            "system-build #1 SMP Debian\n"
            "machine x86_64\n"
            "application-identifier com.zequa.hd\n"
            "application-version 6.8.0.1\n";
    text += "text " + std::to_string(customText.size()) + "\n" + std::string(customText) + "\n";
    text += "frames " + std::to_string(frames.size()) + "\n";
    for (const auto& frame : frames)
        text += frame + "\n";
    return text + "end\n";
}

} // namespace zqtest
