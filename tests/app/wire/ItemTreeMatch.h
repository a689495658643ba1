#pragma once

#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace wiretest {

// Whether `tree` (a plain item tree) holds every value `expected` names;
// null in `expected` stands for a property that must be absent.
inline void expectHolds(const base::Value& tree, const base::Value& expected, const std::string& at) {
    if (auto want = expected.dictionary()) {
        auto have = tree.dictionary();
        ASSERT_TRUE(have) << at;
        for (const auto& key : want->keys()) {
            if (want->get(key).isNull()) {
                EXPECT_FALSE(have->contains(key)) << at << "/" << key;
            } else {
                expectHolds(have->get(key), want->get(key), at + "/" + key);
            }
        }
    } else if (auto want = expected.array()) {
        auto have = tree.array();
        ASSERT_TRUE(have) << at;
        ASSERT_EQ(have->count(), want->count()) << at;
        for (size_t i = 0; i < want->count(); ++i)
            expectHolds((*have)[i], (*want)[i], at + "/" + std::to_string(i));
    } else {
        EXPECT_EQ(tree, expected) << at;
    }
}

} // namespace wiretest
