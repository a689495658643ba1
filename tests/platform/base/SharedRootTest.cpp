#include "platform/base/Object.h"
#include "platform/base/SharedRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Branch : base::SharedRoot {
    virtual ~Branch() = default;
    int calls = 0;
    void call(int times) { calls += times; }
};
struct OtherBranch : base::SharedRoot {};
struct Leaf final : Branch {};
// Reaches the root along two paths: std::shared_ptr would fill in neither
// self-reference, so every helper refuses it.
struct TwoRoots : Branch, OtherBranch {};
struct ObjectAndBranch : base::Object, Branch {};
struct NoRoot {};
struct HiddenRoot : private base::SharedRoot {};

static_assert(base::hasOneRoot<Branch>);
static_assert(base::hasOneRoot<const Leaf>);
static_assert(base::hasOneRoot<base::Object>);
static_assert(!base::hasOneRoot<TwoRoots>);
static_assert(!base::hasOneRoot<ObjectAndBranch>);
static_assert(!base::hasOneRoot<NoRoot>);
static_assert(!base::hasOneRoot<HiddenRoot>);

} // namespace

TEST(SharedRoot, ReferencesAreTypedAsTheObjectAndFollowItsOwner) {
    auto leaf = std::make_shared<Leaf>();
    Leaf& object = *leaf;
    const Leaf& constant = *leaf;

    auto weak = base::weakFrom(object);
    static_assert(std::is_same_v<decltype(weak), std::weak_ptr<Leaf>>);
    static_assert(std::is_same_v<decltype(base::sharedFrom(constant)), std::shared_ptr<const Leaf>>);
    EXPECT_EQ(weak.lock(), leaf);
    EXPECT_EQ(base::sharedFrom(constant), leaf);
    EXPECT_EQ(leaf.use_count(), 1);

    leaf.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(SharedRoot, WeakReferenceIsEmptyUntilAnOwnerHoldsTheObject) {
    Leaf unowned;
    EXPECT_TRUE(base::weakFrom(unowned).expired());
    EXPECT_THROW(base::sharedFrom(unowned), std::bad_weak_ptr);
}

TEST(SharedRoot, BoundMethodRunsOnlyWhileTheObjectIsOwned) {
    auto branch = std::make_shared<Branch>();
    auto call = base::bindWeak(*branch, &Branch::call);
    call(2);
    call(3);
    EXPECT_EQ(branch->calls, 5);
    EXPECT_EQ(branch.use_count(), 1) << "the bound call does not keep the object";

    std::weak_ptr<Branch> weak = branch;
    branch.reset();
    EXPECT_TRUE(weak.expired());
    call(1); // the object is gone: nothing runs
}

// A second std::enable_shared_from_this base beside the root is as silent as
// two roots, and no trait can see it: only the root may name it.
TEST(SharedRoot, NoOtherClassNamesTheStandardBase) {
    const std::filesystem::path source = ZQ_SOURCE_DIR;
    const auto root = std::filesystem::path("src/platform/base/SharedRoot.h");
    std::vector<std::string> others;
    for (const char* folder : {"src", "tools"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            const auto relative = entry.path().lexically_relative(source);
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (relative != root && text.find("enable_shared_from_this") != std::string::npos)
                others.push_back(relative.string());
        }
    }
    EXPECT_TRUE(others.empty()) << "derive from base::SharedRoot instead: " << ::testing::PrintToString(others);
}
