/*
 * Tests Value, a holder for one of several kinds of data, and the Array and Dictionary collections
 * it can share. The tests cover equality, copying and description, the insertion order of a
 * Dictionary, and the look-up index it builds when it is searched. Concepts and static_asserts
 * check at compile time which readings a temporary refuses. A group of helpers then fills
 * dictionaries with long texts and grows, moves and assigns them, so that misplaced or doubly
 * freed entries show.
 */
#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include <utility>

using base::Array;
using base::Dictionary;
using base::Value;

TEST(Value, NothingAndNullMarkerDiffer) {
    Value nothing;
    Value null = Value::null();
    EXPECT_TRUE(nothing.isNothing());
    EXPECT_FALSE(nothing.hasValue());
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.hasValue());
    EXPECT_FALSE(nothing == null);
    EXPECT_EQ(nothing.description(), "(null)");
    EXPECT_EQ(null.description(), "<null>");
}

TEST(Value, NumberKindsAreKeptApart) {
    EXPECT_EQ(Value(true).kind(), Value::Kind::Bool);
    EXPECT_EQ(Value(3).kind(), Value::Kind::Int);
    EXPECT_EQ(Value(3.0).kind(), Value::Kind::Double);
    // Equal by value across kinds, as boxed numbers compare.
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_EQ(Value(true), Value(1));
    EXPECT_FALSE(Value(3) == Value("3"));
}

// A change made through b shows in a because both refer to one dictionary. copy() makes a separate
// one, so the later change to w stays there.
TEST(Value, CollectionsAreSharedByReference) {
    auto dictionary = Dictionary::create();
    Value a = dictionary;
    Value b = a;
    b.dictionary()->set("k", "v");
    EXPECT_EQ(a.dictionary()->get("k"), Value("v"));

    Value copy = a.copy();
    copy.dictionary()->set("k", "w");
    EXPECT_EQ(a.dictionary()->get("k"), Value("v"));
}

TEST(Dictionary, KeepsInsertionOrderAcrossReplaceAndRemove) {
    auto d = Dictionary::create();
    for (int i = 0; i < 20; ++i)
        d->set("k" + std::to_string(i), i);
    d->set("k3", "replaced");
    EXPECT_TRUE(d->remove("k0"));
    EXPECT_FALSE(d->remove("k0"));
    d->set("k5", Value()); // setting nothing removes
    auto keys = d->keys();
    // Twenty keys less k0 and k5 leave 18. Replacing k3 keeps its place, so the order starts k1,
    // k2, k3, k4, k6.
    ASSERT_EQ(keys.size(), 18u);
    EXPECT_EQ(keys[0], "k1");
    EXPECT_EQ(keys[2], "k3");
    EXPECT_EQ(keys[3], "k4");
    EXPECT_EQ(keys[4], "k6");
    EXPECT_EQ(d->get("k3"), Value("replaced"));
    for (int i = 6; i < 20; ++i)
        EXPECT_EQ(d->get("k" + std::to_string(i)), Value(i)) << i;
    EXPECT_TRUE(d->get("k5").isNothing());
}

// The readings that point into a value or at what it holds compile on named
// values only: on a temporary the pointer would outlive its target.
template <class V>
concept ReadsString = requires {
    std::declval<V>().string();
};
// Nothing is run here: the concept holds if the call compiles. declval turns a plain V into a
// temporary and V& into a named value, which is how the two uses are told apart.
template <class V>
concept ReadsData = requires {
    std::declval<V>().data();
};
template <class V>
concept ReadsArray = requires {
    std::declval<V>().array();
};
template <class V>
concept ReadsDictionary = requires {
    std::declval<V>().dictionary();
};
template <class V>
concept ReadsObject = requires {
    std::declval<V>().object();
};
template <class V>
concept ReadsArrayView = requires {
    std::declval<V>().arrayView();
};
template <class V>
concept ReadsDictionaryView = requires {
    std::declval<V>().dictionaryView();
};
template <class V>
concept ReadsObjectAs = requires {
    std::declval<V>().template objectAs<base::Object>();
};
template <class V>
concept LooksUp = requires {
    std::declval<V>().lookup("key");
};

template <class V>
constexpr bool kReadsEveryPointer = ReadsString<V>&& ReadsData<V>&& ReadsArray<V>&& ReadsDictionary<V>&&
    ReadsObject<V>&& ReadsArrayView<V>&& ReadsDictionaryView<V>&& ReadsObjectAs<V>;
// Not the same as the negation of kReadsEveryPointer, which would already hold if a single reading
// were refused. Negating this one proves that every listed reading is refused.
template <class V>
constexpr bool kReadsAnyPointer = ReadsString<V> || ReadsData<V> || ReadsArray<V> || ReadsDictionary<V> ||
                                  ReadsObject<V> || ReadsArrayView<V> || ReadsDictionaryView<V> || ReadsObjectAs<V>;
static_assert(kReadsEveryPointer<Value&> && kReadsEveryPointer<const Value&>);
// const Value&& is checked as well because a const temporary can bind to a member function
// qualified with const&, even where a plain temporary is refused.
static_assert(!kReadsAnyPointer<Value> && !kReadsAnyPointer<const Value&&>);
static_assert(LooksUp<const Dictionary&> && !LooksUp<Dictionary>);

TEST(Dictionary, LookupReadsTheStoredValueWithoutACopy) {
    auto d = Dictionary::create({{"name", "a name longer than a short string"}, {"list", Array::create({1})}});
    const Value& name = d->lookup("name");
    // The same address from lookup() and find() shows that both point at the stored value itself
    // and not at a copy.
    EXPECT_EQ(&name, d->find("name"));
    ASSERT_TRUE(d->lookup("name").string());
    EXPECT_EQ(*d->lookup("name").string(), "a name longer than a short string");
    // The result of get() needs a name, because array() does not compile on a temporary. lookup()
    // returns a reference, so the next line can call it directly.
    const Value list = d->get("list");
    EXPECT_EQ(d->lookup("list").array(), list.array());
    EXPECT_TRUE(d->lookup("missing").isNothing());
    // A missing key reads as nothing, and string() on that is null, so a chained reading needs no
    // separate check for the key.
    EXPECT_EQ(d->lookup("missing").string(), nullptr);
}

// The index exists before the copy is made. Clearing the original then shows whether the copy
// still looks up through the keys or the index of the original.
TEST(Dictionary, CopiedDictionaryLooksUpItsOwnKeys) {
    Dictionary original;
    for (int i = 0; i < 24; ++i)
        original.set("key" + std::to_string(i), i);
    ASSERT_EQ(original.get("key9"), Value(9)); // builds the look-up index
    Dictionary copy = original;
    original.clear();
    EXPECT_EQ(copy.get("key9"), Value(9));
    EXPECT_EQ(copy.count(), 24u);
}

TEST(Dictionary, LookUpIndexFollowsAppendsRemovalsAndCopies) {
    auto d = Dictionary::create();
    for (int i = 0; i < 20; ++i)
        d->set("key" + std::to_string(i), i);
    ASSERT_EQ(d->get("key11"), Value(11)); // builds the index
    // Appends after the index exists, past the point where it must grow.
    for (int i = 20; i < 40; ++i)
        d->set("key" + std::to_string(i), i);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(d->get("key" + std::to_string(i)), Value(i)) << i;
    EXPECT_TRUE(d->get("key40").isNothing());
    // With the index in place, a removal in the middle moves the later entries up by one, and each
    // of them must still be found. The copy is taken after the removal, so it lacks key3 but must
    // not see the later change to key39.
    ASSERT_TRUE(d->remove("key3"));
    auto copy = d->copy();
    d->set("key39", "changed");
    for (int i = 0; i < 40; ++i) {
        if (i != 3) {
            EXPECT_EQ(copy->get("key" + std::to_string(i)), Value(i)) << i;
        }
    }
    EXPECT_TRUE(copy->get("key3").isNothing());
    EXPECT_EQ(d->get("key39"), Value("changed"));
    EXPECT_EQ(d->count(), 39u);
}

// A repeated key keeps its first place and takes the last value. With count 3 the list is k0, k1,
// k2, k1, k2 and folds to three entries, k1 with last and k2 with end. Three is the smallest count
// at which the two repeated keys differ.
TEST(Dictionary, FromEntriesFoldsDuplicateKeysAsSettingWould) {
    for (int count : {3, 8, 9, 16, 17, 30}) {
        SCOPED_TRACE(count);
        std::vector<Dictionary::Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.emplace_back("k" + std::to_string(i), i);
        entries.emplace_back("k1", "last");
        entries.emplace_back("k" + std::to_string(count - 1), "end");
        auto d = Dictionary::fromEntries(std::move(entries));
        ASSERT_EQ(d->count(), static_cast<size_t>(count));
        EXPECT_EQ(d->keys()[1], "k1");
        EXPECT_EQ(d->get("k1"), Value("last"));
        EXPECT_EQ(d->get("k" + std::to_string(count - 1)), Value("end"));
        EXPECT_EQ(d->get("k0"), Value(0));
    }
}

// Dictionaries whose entries sit in their own block (a reader's object, a
// copy, a list of entries), grown past that room, moved and assigned, with long
// texts that a wrong move or a double free would show (the sanitizers run these).
namespace {

// The same i gives an equal entry each time, so the checks can build the expected entry again
// instead of keeping a list.
Dictionary::Entry roomTestEntry(int i) {
    return {"a key long enough to live on the heap " + std::to_string(i),
            Value("a value long enough to live on the heap " + std::to_string(i))};
}

std::shared_ptr<Dictionary> roomTestDictionary(int count) {
    std::vector<Dictionary::Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(roomTestEntry(i));
    return Dictionary::fromEntries(std::move(entries));
}

void expectRoomTestEntries(const Dictionary& d, int count) {
    // A wrong count returns from this helper but not from the test that called it. It also keeps
    // the loop from being compared with an entry number beyond the expected ones.
    ASSERT_EQ(d.count(), static_cast<size_t>(count));
    int i = 0;
    for (const auto& [key, value] : d) {
        EXPECT_EQ(key, roomTestEntry(i).first) << i;
        EXPECT_EQ(value, roomTestEntry(i).second) << i;
        EXPECT_EQ(d.get(key), value) << i;
        ++i;
    }
}

} // namespace

TEST(Dictionary, GrowsPastTheRoomOfItsBlock) {
    for (int count : {1, 4, 16, 17}) {
        SCOPED_TRACE(count);
        auto d = roomTestDictionary(count);
        // Adds thirty entries to a dictionary made with room for count, so the entries have to
        // move to a larger place while their order and look-ups stay intact.
        for (int i = count; i < count + 30; ++i) {
            auto [key, value] = roomTestEntry(i);
            d->set(key, value);
        }
        expectRoomTestEntries(*d, count + 30);
        auto reserved = Dictionary::withCapacity(static_cast<size_t>(count));
        reserved->reserve(static_cast<size_t>(count) * 3);
        for (int i = 0; i < count * 3; ++i) {
            auto [key, value] = roomTestEntry(i);
            reserved->set(key, value);
        }
        expectRoomTestEntries(*reserved, count * 3);
        ASSERT_TRUE(reserved->remove(roomTestEntry(0).first));
        EXPECT_EQ(reserved->count(), static_cast<size_t>(count) * 3 - 1);
        // The first entry was removed, so the second one must now stand at the front.
        EXPECT_EQ(reserved->entries().front().first, roomTestEntry(1).first);
    }
}

TEST(Dictionary, MovesAndAssignmentsKeepEveryEntry) {
    for (int count : {0, 3, 20}) {
        SCOPED_TRACE(count);
        // Moved out of a block's room into a dictionary of its own, then into
        // one with a room too small and one with room to spare.
        auto source = roomTestDictionary(count);
        Dictionary moved = std::move(*source);
        expectRoomTestEntries(moved, count);
        // The language alone promises no particular state after a move; here the source must be
        // empty and, as the next lines show, ready for new entries.
        EXPECT_TRUE(source->empty());
        source->set("after", 1); // the moved-from dictionary stays usable
        EXPECT_EQ(source->get("after"), Value(1));

        auto small = roomTestDictionary(1);
        *small = std::move(moved);
        expectRoomTestEntries(*small, count);
        EXPECT_TRUE(moved.empty());
        auto roomy = Dictionary::withCapacity(40);
        *roomy = std::move(*small);
        expectRoomTestEntries(*roomy, count);

        // Copies into a room, a block of its own and a plain dictionary.
        auto copied = roomy->copy(false);
        // copy(false) makes a copy that cannot be changed. It still reads in full and can be the
        // source of an assignment to a dictionary that can be changed.
        EXPECT_FALSE(copied->isMutable());
        expectRoomTestEntries(*copied, count);
        Dictionary plain;
        plain = *copied;
        expectRoomTestEntries(plain, count);
        *roomTestDictionary(2) = plain;
        Dictionary constructed(*roomy);
        expectRoomTestEntries(constructed, count);
        EXPECT_EQ(roomy->entries(), constructed.entries());

        // Assigned to itself, by copy and by move.
        Dictionary& same = *roomy;
        *roomy = same;
        expectRoomTestEntries(*roomy, count);
        *roomy = std::move(same);
        // A move to itself must not empty the dictionary, which happens if the old entries are
        // released before the new ones are taken over.
        expectRoomTestEntries(*roomy, count);
    }
}

// Keys that share a length or a first byte, and the empty key, in
// dictionaries searched in order and through their index.
TEST(Dictionary, FindsOnlyTheExactKeyAmongNearMatches) {
    for (int filler : {0, 12, 40}) {
        SCOPED_TRACE(filler);
        auto d = Dictionary::create();
        for (int i = 0; i < filler; ++i)
            d->set("f" + std::to_string(i), i);
        d->set("", "empty");
        d->set("ab", "ab");
        d->set("ac", "ac");
        d->set("ba", "ba");
        d->set("abc", "abc");
        EXPECT_EQ(d->get(""), Value("empty"));
        EXPECT_EQ(d->get("ab"), Value("ab"));
        EXPECT_EQ(d->get("ac"), Value("ac"));
        EXPECT_EQ(d->get("ba"), Value("ba"));
        EXPECT_EQ(d->get("abc"), Value("abc"));
        // Each absent key comes close to a stored one: abd differs from abc in the last byte, and
        // a and abcd are shorter or longer by one. A comparison that stops early would find them.
        for (const char* absent : {"a", "aa", "bb", "abd", "abcd", "b"})
            EXPECT_TRUE(d->get(absent).isNothing()) << absent;
    }
    auto folded = Dictionary::fromEntries({{"ab", 1}, {"ac", 2}, {"ab", 3}, {"", 4}, {"", 5}});
    EXPECT_EQ(folded->count(), 3u);
    EXPECT_EQ(folded->get("ab"), Value(3));
    EXPECT_EQ(folded->get(""), Value(5));
}

TEST(Value, DeepEqualityAndDescription) {
    // Each call builds new collections, so the equality below has to come from their contents and
    // not from a shared reference.
    auto make = [] {
        return Value(Dictionary::create({{"a", Array::create({1, "x y", Value::null()})}, {"b", 2.5}}));
    };
    EXPECT_EQ(make(), make());
    EXPECT_EQ(make().description(),
              "{\n    a = (\n        1,\n        \"x y\",\n        <null>\n    );\n    b = 2.5;\n}");
}

// A braced list must pick the overload that takes elements, even when it holds bools: {true,
// false} is two elements. A bare bool is the flag for mutability and gives an empty array.
TEST(Array, BracedListsMakeElementsNotFlags) {
    EXPECT_EQ(Array::create({1})->count(), 1u);
    EXPECT_EQ(Array::create({true, false})->count(), 2u);
    EXPECT_TRUE(Array::create(false)->empty());
    EXPECT_FALSE(Array::create(false)->isMutable());
}
