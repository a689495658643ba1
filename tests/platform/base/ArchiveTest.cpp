/*
 * Checks that archiving a value tree and reading it back loses nothing, and that bad input is
 * refused. The value tests send trees through a helper that encodes and decodes, then compare both
 * sides node by node with a stricter test than value equality. The malformed-input tests take the
 * header from a real archive and append hand-written bodies, or damage a real archive, and expect
 * a nothing value where the bytes cannot be read. The object tests use small classes that differ
 * in whether they support coding and whether they are registered. Registration has to happen
 * before decoding, and the fixture does it once for the suite.
 */
#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using base::Array;
using base::Data;
using base::Date;
using base::Dictionary;
using base::Error;
using base::Value;
namespace Archive = base::Archive;

namespace {

// Value equality compares numbers across kinds; archives must also keep the
// kind, the mutability of collections, key order and the exact bits of doubles.
void expectIdentical(const Value& expected, const Value& actual, const std::string& where = "root") {
    SCOPED_TRACE(where);
    // The assertion leaves just this call, so a wrong kind ends the comparison of this subtree
    // while the caller's loop goes on to the next item. It has to come first, because the
    // accessors below read both sides as the expected kind.
    ASSERT_EQ(expected.kind(), actual.kind());
    switch (expected.kind()) {
    case Value::Kind::Double: {
        double a = expected.doubleValue(), b = actual.doubleValue();
        // Comparing with == would accept 0.0 for -0.0 and would reject a NaN that came back
        // unchanged, so the bytes are compared instead.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " vs " << b;
        break;
    }
    case Value::Kind::Array: {
        auto a = expected.array(), b = actual.array();
        EXPECT_EQ(a->isMutable(), b->isMutable());
        // Equal counts are a precondition of the loop, which indexes both arrays with the same i.
        ASSERT_EQ(a->count(), b->count());
        for (size_t i = 0; i < a->count(); ++i)
            expectIdentical((*a)[i], (*b)[i], where + "/" + std::to_string(i));
        break;
    }
    case Value::Kind::Dictionary: {
        auto a = expected.dictionary(), b = actual.dictionary();
        EXPECT_EQ(a->isMutable(), b->isMutable());
        // The loop below looks items up by key and so cannot notice a changed order. This
        // comparison of the key lists does, and it also catches extra or lost keys.
        EXPECT_EQ(a->keys(), b->keys());
        for (const auto& [key, item] : *a)
            expectIdentical(item, b->get(key), where + "/" + key);
        break;
    }
    default:
        EXPECT_TRUE(expected == actual) << expected.description() << " vs " << actual.description();
    }
}

// A failed encode is reported here and yields a nothing value, so the caller's comparison fails as
// well instead of reading a result that is not there.
Value roundTrip(const Value& value) {
    auto encoded = Archive::encode(value);
    EXPECT_TRUE(encoded.ok());
    return encoded.ok() ? Archive::decode(encoded.value()) : Value();
}

// Wraps a string in the given number of one-item arrays: nested(2) is [["leaf"]]. The depth counts
// the arrays and not the leaf, which matters for the tests that stand exactly on the limit.
Value nested(int depth) {
    Value value = "leaf";
    for (int i = 0; i < depth; ++i)
        value = Array::create({value});
    return value;
}

// One of every kind, nested, for the damage tests.
Value richValue() {
    // The inner dictionary is immutable while the collections around it are mutable, so the flag
    // has to be kept for each collection and not once for the tree.
    auto inner = Dictionary::create({{"z", 1}, {"a", 2.5}, {"null", Value::null()}}, false);
    auto list = Array::create({true, -7, "text", Data{0, 1, 2}, Date::fromAbsoluteSeconds(12.5), Value(), inner});
    return Dictionary::create({{"list", list}, {"name", "主题"}, {"empty", Array::create()}});
}

TEST(Archive, RoundTripKeepsKindsAndContents) {
    struct Case {
        const char* name;
        Value value;
    };
    // Several rows sit where a simpler format would lose something: 3.0 must not become an
    // integer, -0.0 must keep its sign, a string must survive an embedded nul, and nothing must
    // stay apart from the null marker inside an array. The last row uses the full permitted depth.
    const Case kCases[] = {
        {"false", false},
        {"true", true},
        {"zero", 0},
        {"negative", -1},
        {"int64 min", std::numeric_limits<int64_t>::min()},
        {"int64 max", std::numeric_limits<int64_t>::max()},
        {"whole double", 3.0},
        {"negative zero", -0.0},
        {"tiny double", std::numeric_limits<double>::denorm_min()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"empty string", ""},
        {"utf-8 string", "话题 ✓"},
        {"string with nul", std::string("a\0b", 3)},
        {"empty data", Data{}},
        {"data", Data{0, 255, 0, 128}},
        {"date", Date::fromAbsoluteSeconds(-1234.000125)},
        {"null marker", Value::null()},
        {"nothing and null inside an array", Array::create({Value(), Value::null(), Value()})},
        {"immutable array", Array::create({1, 2.0, false}, false)},
        {"key order", Dictionary::create({{"z", 1}, {"a", 2}, {"m", 3}})},
        {"immutable dictionary", Dictionary::create({{"k", "v"}}, false)},
        {"rich", richValue()},
        {"deepest allowed", nested(Archive::kMaxDepth)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        expectIdentical(c.value, roundTrip(c.value));
    }
}

TEST(Archive, NaNKeepsItsBits) {
    // The argument puts a payload into the NaN, so turning it into a standard NaN on the way would
    // change the bytes. A NaN is unequal even to itself, which rules out an ordinary comparison.
    double nan = std::nan("0x5");
    Value back = roundTrip(nan);
    ASSERT_TRUE(back.isDouble());
    double b = back.doubleValue();
    EXPECT_EQ(std::memcmp(&nan, &b, sizeof b), 0);
}

TEST(Archive, EncodingRefusesNothingAndTooDeepValues) {
    // Nothing is refused at the root, although it is accepted as an array item in the round-trip
    // table.
    EXPECT_FALSE(Archive::encode(Value()).ok());
    EXPECT_FALSE(Archive::encode(nested(Archive::kMaxDepth + 1)).ok());

    // A collection that holds itself fails instead of recursing for ever.
    auto array = Array::create();
    array->add(array);
    auto result = Archive::encode(array);
    // The array holds a shared pointer to itself. Emptying it breaks that ring so that it can be
    // freed, and this comes before the assertion because a failing assertion would leave the test
    // early.
    array->clear();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().domain(), Error::kDomain);
}

TEST(Archive, DecodingRefusesMalformedInput) {
    Data valid = Archive::encode(Value("abc")).value();
    // Keeps the first five bytes of a real archive as the header and puts the given body behind
    // them, so a refusal comes from the body and not from the header.
    auto with = [&](std::initializer_list<uint8_t> body) {
        Data bytes(valid.begin(), valid.begin() + 5);
        bytes.insert(bytes.end(), body);
        return bytes;
    };
    // Builds the nesting by hand, since the encoder refuses to write one that is too deep. Each
    // level is an array tag and a count of one, so deep(2) has the body 9 1 9 1 1, where the last
    // byte is the innermost value.
    auto deep = [&](int depth) {
        Data bytes(valid.begin(), valid.begin() + 5);
        for (int i = 0; i < depth; ++i)
            bytes.insert(bytes.end(), {9, 1});
        bytes.push_back(1);
        return bytes;
    };
    Data badMagic = valid;
    // Flipping a bit guarantees a byte that differs from the real one, whatever that is.
    badMagic[0] ^= 1;
    Data badVersion = valid;
    badVersion[4] = 2;
    Data trailing = valid;
    // The bytes in front still form a complete archive, so a reader that stops after the root
    // value without checking for leftovers would accept this.
    trailing.push_back(1);

    struct Case {
        const char* name;
        Data bytes;
    };
    // Lengths and counts come from the input and have to be held against the bytes that remain
    // before anything is reserved or read. One dictionary, for example, announces three entries
    // and holds one.
    const Case kCases[] = {
        {"empty", {}},
        {"header only", with({})},
        {"bad magic", badMagic},
        {"unknown version", badVersion},
        {"trailing bytes", trailing},
        {"unknown tag", with({200})},
        {"nothing at the root", with({0})},
        {"nothing as a dictionary value", with({11, 1, 1, 'k', 0})},
        {"string longer than the input", with({6, 0xff, 0xff, 0xff, 0xff, 0x0f, 'a'})},
        {"data length past 64 bits", with({7, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f})},
        {"array count larger than the input", with({9, 0xff, 0xff, 0xff, 0xff, 0x0f, 1})},
        {"dictionary count larger than the input", with({11, 3, 1, 'k', 1})},
        {"truncated double", with({5, 0, 0, 0})},
        {"unterminated varint", with({4, 0x80, 0x80})},
        {"nested too deeply", deep(Archive::kMaxDepth + 1)},
        {"object of an unregistered class", with({13, 3, 'N', 'o', 'p', 0})},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Archive::decode(c.bytes).isNothing());
    }
    // The same builder at exactly the limit must be readable. This shows that the row one level
    // deeper is refused for its depth and not because the handmade bytes are wrong.
    EXPECT_TRUE(Archive::decode(deep(Archive::kMaxDepth)).isArray());
}

// Damaged archives must read as nothing or as some value, never crash or
// allocate without bound (the sanitizers watch this test).
TEST(Archive, DamagedBytesNeverCrash) {
    Data valid = Archive::encode(richValue()).value();
    // Tries each proper prefix, from no bytes to one byte short. The full length is left out
    // because it is a valid archive.
    for (size_t size = 0; size < valid.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(Archive::decode(std::span(valid.data(), size)).isNothing());
    }
    // The fixed seed repeats the same damage on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> position(0, valid.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 4000; ++i) {
        Data damaged = valid;
        // Overwrites one, two or three bytes in turn: i = 0 gives one and i = 2 gives three. A
        // position can come up twice and a byte can be replaced by itself, so some copies may
        // still be valid, which is why the decoded result is not checked.
        for (int flips = 1 + i % 3; flips > 0; --flips)
            damaged[position(random)] = static_cast<uint8_t>(byte(random));
        (void)Archive::decode(damaged);
    }
}

// The fields named in the macro are the ones archived without further code, and the override opts
// the class in to coding.
struct CodedBadge : base::Object {
    std::optional<std::string> title;
    int level = 0;
    bool supportsCoding() const override { return true; }
    BASE_OBJECT(CodedBadge, base::Object, title, level)
};

// Covers the property types that need different treatment: optionals, a boxed number, a
// collection, another coded object and plain scalars.
struct CodedUser : base::Object {
    std::optional<std::string> name;
    std::optional<base::Number> score;
    std::shared_ptr<Array> tags;
    std::shared_ptr<CodedBadge> badge;
    int64_t posts = 0;
    bool vip = false;
    double ratio = 0;
    bool supportsCoding() const override { return true; }
    BASE_OBJECT(CodedUser, base::Object, name, score, tags, badge, posts, vip, ratio)
};

// Names just its own field. The inherited ones are reached through the parent given to the macro,
// and coding support is inherited too.
struct CodedMember : CodedUser {
    std::optional<std::string> group;
    BASE_OBJECT(CodedMember, CodedUser, group)
};

// Keeps a value that is not a declared property under a key of its own.
struct CodedMessage : CodedBadge {
    int32_t sequence = 0;
    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        // The parent call writes title and level. Without it, here or in the reading override,
        // those fields would be lost.
        CodedBadge::encodeWithCoder(coder);
        coder.encode("sequence", sequence);
    }
    void initWithCoder(const base::KeyedUnarchiver& coder) override {
        CodedBadge::initWithCoder(coder);
        // The key must match the one used for writing. The narrowing loses nothing for archives
        // written by this class, since the value started as an int32_t.
        sequence = static_cast<int32_t>(coder.decode("sequence").int64Value());
    }
    // The sequence field is left out of the macro on purpose of the test: it can travel only
    // through the two overrides.
    BASE_OBJECT(CodedMessage, CodedBadge)
};

// Supports coding but is missing from the fixture's registration, so it can be written and not
// read back.
struct CodedNeverRegistered : base::Object {
    std::optional<std::string> text;
    bool supportsCoding() const override { return true; }
    BASE_OBJECT(CodedNeverRegistered, base::Object, text)
};

// Does not override supportsCoding, so encoding it must fail.
struct CodedWithoutSupport : base::Object {
    std::optional<std::string> text;
    BASE_OBJECT(CodedWithoutSupport, base::Object, text)
};

class ArchiveObjects : public testing::Test {
protected:
    // Runs once before the first test of the suite. Decoding depends on it, because an object of
    // an unregistered class makes the whole archive read as nothing.
    static void SetUpTestSuite() { base::ClassRegistry::add<CodedBadge, CodedUser, CodedMember, CodedMessage>(); }
};

std::shared_ptr<CodedMember> sampleMember() {
    auto badge = std::make_shared<CodedBadge>();
    badge->title = "moderator";
    badge->level = 3;
    auto member = std::make_shared<CodedMember>();
    member->name = "小明";
    member->score = base::Number(2.5);
    member->tags = Array::create({"a", Value::null(), 7});
    member->badge = badge;
    // 2 to the power of 40 does not fit in 32 bits, so a narrowed integer would show. The doubles
    // 2.5 and 0.25 are exact in binary and can be compared with ==.
    member->posts = 1LL << 40;
    member->vip = true;
    member->ratio = 0.25;
    member->group = "admins";
    return member;
}

TEST_F(ArchiveObjects, DeclaredPropertiesRoundTripThroughTheClassChain) {
    auto original = sampleMember();
    const Value decoded = roundTrip(original);
    auto back = decoded.objectAs<CodedMember>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "小明");
    ASSERT_TRUE(back->score);
    EXPECT_FALSE(back->score->isInteger());
    EXPECT_EQ(back->score->doubleValue(), 2.5);
    expectIdentical(original->tags, back->tags);
    EXPECT_EQ(back->posts, 1LL << 40);
    EXPECT_TRUE(back->vip);
    EXPECT_EQ(back->ratio, 0.25);
    EXPECT_EQ(back->group, "admins");
    ASSERT_TRUE(back->badge);
    // The badge must be a new object with equal contents, not the original pointer.
    EXPECT_NE(back->badge, original->badge);
    EXPECT_EQ(back->badge->title, "moderator");
    EXPECT_EQ(back->badge->level, 3);
}

TEST_F(ArchiveObjects, AbsentPropertiesStayAbsent) {
    // Nothing is set on this user, so an absent field that came back as an empty string, a zero or
    // an empty array would be noticed.
    const Value decoded = roundTrip(std::make_shared<CodedUser>());
    auto back = decoded.objectAs<CodedUser>();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->name);
    EXPECT_FALSE(back->score);
    EXPECT_FALSE(back->tags);
    EXPECT_FALSE(back->badge);
}

TEST_F(ArchiveObjects, OverridesAddTheirOwnKeyedValues) {
    auto message = std::make_shared<CodedMessage>();
    message->title = "hello";
    message->sequence = 99;
    // The same object appears twice without forming a cycle. Cycle detection must let this pass,
    // and both places must hold a readable message.
    auto list = Array::create({message, message});
    const Value decoded = roundTrip(list);
    auto back = decoded.array();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count(), 2u);
    for (const auto& item : *back) {
        auto read = item.objectAs<CodedMessage>();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->title, "hello");
        EXPECT_EQ(read->sequence, 99);
    }
}

TEST_F(ArchiveObjects, UnregisteredClassReadsAsNothing) {
    auto stranger = std::make_shared<CodedNeverRegistered>();
    stranger->text = "x";
    // Anywhere in the tree: the whole archive is refused.
    auto encoded = Archive::encode(Dictionary::create({{"ok", 1}, {"stranger", stranger}}));
    ASSERT_TRUE(encoded.ok());
    EXPECT_TRUE(Archive::decode(encoded.value()).isNothing());
}

TEST_F(ArchiveObjects, EncodingRefusesObjectsWithoutCodingSupport) {
    auto result = Archive::encode(Array::create({Value(std::make_shared<CodedWithoutSupport>())}));
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().is(Error::kDomain, Error::kUnsupported));
}

TEST_F(ArchiveObjects, ObjectCyclesFailInsteadOfHanging) {
    auto user = std::make_shared<CodedUser>();
    // The user owns the array and the array owns the user, so the path to encode never ends by
    // itself.
    user->tags = Array::create({Value(user)});
    auto result = Archive::encode(user);
    // Breaks the ownership ring so that both objects are freed, before the check that uses the
    // result.
    user->tags = nullptr;
    EXPECT_FALSE(result.ok());
}

} // namespace
