#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The addresses the photo viewers fetch pictures from: web addresses only
// (`ZQCIsWebAddress`).
namespace ZQCPictureAddress {

// The web addresses of `urls` in order, and where `index` lands among them:
// an address left out before it moves it back; when it falls on one left
// out, the next kept one (the last when none follows) is shown.
struct Kept {
    std::vector<std::string> urls;
    int64_t index = 0;
};
Kept webAddresses(const std::vector<std::string>& urls, int64_t index);

} // namespace ZQCPictureAddress
