/*
 * Searches the files below a folder for a secret in each encoding it might have been written in.
 * The contents of all regular files are joined into one string, the secret is expanded into its
 * forms, and each form is looked up there. The text overloads only view their argument as bytes
 * and pass it on.
 */
#include "support/SecretTraces.h"

#include "platform/base/Base64.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"

#include <gtest/gtest.h>

namespace zqtest {

namespace {

std::span<const uint8_t> bytesOfText(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

std::vector<std::string> formsOf(std::span<const uint8_t> secret) {
    std::vector<std::string> forms{std::string(secret.begin(), secret.end()), base::hexText(secret, false),
                                   base::hexText(secret, true)};
    // Inside a longer base64 text the secret starts at any of three offsets
    // of a group; the characters its edges share with the bytes around it
    // are left out.
    for (size_t lead = 0; lead < 3; ++lead) {
        // Zero bytes stand in for whatever precedes the secret. With 16 secret bytes and a lead of
        // 1, 17 bytes encode to 24 characters; dropping 4 at each end keeps 16. Pieces of 8
        // characters or fewer are not added, as they could turn up by chance.
        base::Data shifted(lead, 0);
        shifted.insert(shifted.end(), secret.begin(), secret.end());
        std::string encoded = base::base64Encode(shifted);
        const size_t front = lead == 0 ? 0 : 4;
        const size_t back = 4;
        if (encoded.size() > front + back + 8)
            forms.push_back(encoded.substr(front, encoded.size() - front - back));
    }
    return forms;
}

std::vector<std::string> formsOf(std::string_view secret) {
    return formsOf(bytesOfText(secret));
}

std::vector<std::string> tracesUnder(const std::filesystem::path& folder, std::span<const uint8_t> secret) {
    auto entries = base::FileManager::enumerate(folder);
    // A folder that cannot be listed fails the test here, so the empty result is not mistaken for
    // a search that found nothing.
    EXPECT_TRUE(entries.ok()) << folder;
    std::string all;
    for (const auto& entry : entries.ok() ? entries.value() : std::vector<std::filesystem::path>{}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, ec)))
            continue;
        auto bytes = base::FileManager::readFile(entry);
        EXPECT_TRUE(bytes.ok()) << entry;
        if (bytes.ok())
            all.append(bytes.value().begin(), bytes.value().end());
    }
    std::vector<std::string> found;
    for (const auto& form : formsOf(secret)) {
        if (all.find(form) != std::string::npos)
            found.push_back(form);
    }
    return found;
}

std::vector<std::string> tracesUnder(const std::filesystem::path& folder, std::string_view secret) {
    return tracesUnder(folder, bytesOfText(secret));
}

} // namespace zqtest
