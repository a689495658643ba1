#pragma once

#include <string>
#include <string_view>

// The host of the passport's web pages in the environment in force at each
// call.
class PAQIURLFactory {
public:
    // The page host's origin followed by `path`.
    static std::string getUrlStringByPath(std::string_view path);
    // The page host without scheme (with its port when it has one).
    static std::string getCurrentDomainName();
    // The page host's name alone: the domain of its cookies.
    static std::string cookieDomainName();
    // The page host's origin.
    static std::string pageOrigin();
};
