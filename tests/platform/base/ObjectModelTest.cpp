#include "platform/base/ClassInfo.h"
#include "platform/base/PropertyText.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using base::ClassInfo;
using base::ClassRegistry;
using base::PropertyInfo;
using base::PropertyKind;
using base::Value;

namespace {

struct ModelNode : base::Object {
    std::optional<std::string> text;
    std::optional<base::Number> number;
    std::optional<base::Data> data;
    std::optional<base::Date> date;
    std::shared_ptr<base::Array> array;
    std::shared_ptr<base::Dictionary> dictionary;
    std::shared_ptr<ModelNode> next;
    base::Value any;
    bool flag = false;
    int count = 0;
    int64_t bigCount = 0;
    uint64_t unsignedCount = 0;
    int32_t narrowCount = 0;
    unsigned short tinyCount = 0;
    double ratio = 0;
    float scale = 0;
    BASE_OBJECT(ModelNode, base::Object, text, number, data, date, array, dictionary, next, any, flag, count, bigCount,
                unsignedCount, narrowCount, tinyCount, ratio, scale)
};

struct ModelLeaf : ModelNode {
    std::optional<std::string> leafName;
    BASE_OBJECT(ModelLeaf, ModelNode, leafName)
};

struct ModelStranger : base::Object {
    BASE_OBJECT(ModelStranger, base::Object)
};

struct ModelCounters : base::Object {
    int hits = 0;
    bool enabled = false;
    double load = 0;
    BASE_OBJECT(ModelCounters, base::Object, hits, enabled, load)
};

class ModelShape : public base::Object {
public:
    virtual double area() const = 0;
    std::optional<std::string> label;
    BASE_ABSTRACT_OBJECT(ModelShape, base::Object, label)
};

class ModelSquare : public ModelShape {
public:
    double area() const override { return side * side; }
    double side = 0;
    BASE_OBJECT(ModelSquare, ModelShape, side)
};

// Two classes holding each other: declared here, defined below once both
// are complete.
struct ModelPost;
struct ModelAuthor : base::Object {
    std::shared_ptr<ModelPost> latestPost;
    BASE_OBJECT_DECLARE()
};
struct ModelPost : base::Object {
    std::shared_ptr<ModelAuthor> author;
    BASE_OBJECT_DECLARE()
};
BASE_OBJECT_DEFINE(ModelAuthor, base::Object, latestPost)
BASE_OBJECT_DEFINE(ModelPost, base::Object, author)

// The widest class the macros take.
#define MODEL_WIDE_NAMES                                                                                               \
    w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w13, w14, w15, w16, w17, w18, w19, w20, w21, w22, w23, w24, \
        w25, w26, w27, w28, w29, w30, w31, w32, w33, w34, w35, w36, w37, w38, w39, w40, w41, w42, w43, w44, w45, w46,  \
        w47, w48, w49, w50, w51, w52, w53, w54, w55, w56, w57, w58, w59, w60, w61, w62, w63, w64, w65, w66, w67, w68,  \
        w69, w70, w71, w72, w73, w74, w75, w76, w77, w78, w79, w80, w81, w82, w83, w84, w85, w86, w87, w88, w89, w90,  \
        w91, w92, w93, w94, w95, w96, w97, w98, w99, w100, w101, w102, w103, w104, w105, w106, w107, w108, w109, w110, \
        w111, w112, w113, w114, w115, w116, w117, w118, w119, w120, w121, w122, w123, w124, w125, w126, w127, w128,    \
        w129, w130, w131, w132, w133, w134, w135, w136, w137, w138, w139, w140, w141, w142, w143, w144, w145, w146,    \
        w147, w148, w149, w150, w151, w152, w153, w154, w155, w156, w157, w158, w159, w160, w161, w162, w163, w164,    \
        w165, w166, w167, w168, w169, w170, w171, w172, w173, w174, w175, w176, w177, w178, w179, w180, w181, w182,    \
        w183, w184, w185, w186, w187, w188, w189, w190, w191, w192, w193, w194, w195, w196, w197, w198, w199, w200,    \
        w201, w202, w203, w204, w205, w206, w207, w208, w209, w210, w211, w212, w213, w214, w215, w216, w217, w218,    \
        w219, w220, w221, w222, w223, w224, w225, w226, w227, w228, w229, w230, w231, w232, w233, w234, w235, w236,    \
        w237, w238, w239, w240, w241, w242, w243, w244, w245, w246, w247, w248, w249, w250, w251, w252, w253, w254,    \
        w255
#define MODEL_WIDE_MEMBER(unused, name) int name = 0;
struct ModelWide : base::Object {
    BASE_PP_FOR_EACH(MODEL_WIDE_MEMBER, _, MODEL_WIDE_NAMES)
    BASE_OBJECT(ModelWide, base::Object, MODEL_WIDE_NAMES)
};

// Used by the concurrency test only, so its table is first built there.
struct ModelRace : base::Object {
    std::optional<std::string> first;
    int second = 0;
    BASE_OBJECT(ModelRace, base::Object, first, second)
};

std::vector<std::string> namesOf(const std::vector<PropertyInfo>& properties) {
    std::vector<std::string> names;
    for (const auto& property : properties)
        names.push_back(property.name);
    return names;
}

TEST(ObjectModel, KindIsDeducedFromEveryMemberType) {
    struct Case {
        const char* name;
        PropertyKind kind;
    };
    const Case kCases[] = {
        {"text", PropertyKind::Text},       {"number", PropertyKind::Number}, {"data", PropertyKind::Data},
        {"date", PropertyKind::Date},       {"array", PropertyKind::Array},   {"dictionary", PropertyKind::Dictionary},
        {"next", PropertyKind::Object},     {"any", PropertyKind::Any},       {"flag", PropertyKind::Bool},
        {"count", PropertyKind::Int},       {"bigCount", PropertyKind::Int},  {"unsignedCount", PropertyKind::Int},
        {"narrowCount", PropertyKind::Int}, {"tinyCount", PropertyKind::Int}, {"ratio", PropertyKind::Double},
        {"scale", PropertyKind::Double},
    };
    const ClassInfo& cls = ModelNode::staticClassInfo();
    ASSERT_EQ(cls.ownProperties().size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        const PropertyInfo& property = cls.ownProperties()[i];
        EXPECT_EQ(property.name, c.name); // declaration order
        EXPECT_EQ(property.kind, c.kind);
        EXPECT_EQ(property.objectClass != nullptr, c.kind == PropertyKind::Object);
    }
    EXPECT_EQ(&cls.findProperty("next")->objectClass(), &ModelNode::staticClassInfo());
}

TEST(ObjectModel, ClassTypedAndScalarKinds) {
    for (PropertyKind kind : {PropertyKind::Text, PropertyKind::Number, PropertyKind::Data, PropertyKind::Date,
                              PropertyKind::Array, PropertyKind::Dictionary, PropertyKind::Object}) {
        EXPECT_TRUE(base::isClassTyped(kind));
        EXPECT_FALSE(base::isScalar(kind));
    }
    EXPECT_FALSE(base::isClassTyped(PropertyKind::Any));
    EXPECT_FALSE(base::isScalar(PropertyKind::Any));
    for (PropertyKind kind : {PropertyKind::Int, PropertyKind::Bool, PropertyKind::Double}) {
        EXPECT_FALSE(base::isClassTyped(kind));
        EXPECT_TRUE(base::isScalar(kind));
    }
}

TEST(ObjectModel, OwnTablesLeaveOutInheritedProperties) {
    const ClassInfo& leaf = ModelLeaf::staticClassInfo();
    EXPECT_EQ(namesOf(leaf.ownProperties()), std::vector<std::string>{"leafName"});
    EXPECT_EQ(leaf.superclass(), &ModelNode::staticClassInfo());
    EXPECT_EQ(leaf.findOwnProperty("text"), nullptr);

    // findProperty walks up to the class that declares the name.
    const PropertyInfo* inherited = leaf.findProperty("text");
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->owner, &ModelNode::staticClassInfo());
    EXPECT_EQ(leaf.findProperty("leafName")->owner, &leaf);
    EXPECT_EQ(leaf.findProperty("missing"), nullptr);

    EXPECT_TRUE(ModelStranger::staticClassInfo().ownProperties().empty());
    const ClassInfo& root = base::Object::staticClassInfo();
    EXPECT_EQ(root.name(), "Object");
    EXPECT_EQ(root.superclass(), nullptr);
    EXPECT_TRUE(root.ownProperties().empty());
}

TEST(ObjectModel, ScalarOnlyClassHasNoClassTypedProperties) {
    const auto& properties = ModelCounters::staticClassInfo().ownProperties();
    EXPECT_EQ(namesOf(properties), (std::vector<std::string>{"hits", "enabled", "load"}));
    for (const auto& property : properties)
        EXPECT_FALSE(base::isClassTyped(property.kind)) << property.name;

    ModelCounters counters;
    counters.hits = 7;
    counters.enabled = true;
    counters.load = 0.25;
    EXPECT_EQ(base::valueForKey(counters, "hits").kind(), Value::Kind::Int);
    EXPECT_EQ(base::valueForKey(counters, "hits"), Value(7));
    EXPECT_EQ(base::valueForKey(counters, "enabled").kind(), Value::Kind::Bool);
    EXPECT_EQ(base::valueForKey(counters, "load").kind(), Value::Kind::Double);
    EXPECT_EQ(base::valueForKey(counters, "load"), Value(0.25));
}

TEST(ObjectModel, WideClassKeepsEveryProperty) {
    const ClassInfo& cls = ModelWide::staticClassInfo();
    ASSERT_EQ(cls.ownProperties().size(), 256u);
    EXPECT_EQ(cls.ownProperties().front().name, "w0");
    EXPECT_EQ(cls.ownProperties().back().name, "w255");

    ModelWide wide;
    EXPECT_TRUE(base::setValueForKey(wide, "w200", 9));
    EXPECT_EQ(wide.w200, 9);
    EXPECT_EQ(wide.w199, 0);
    EXPECT_EQ(base::valueForKey(wide, "w200"), Value(9));
}

bool sameValue(const Value& a, const Value& b) {
    return a.kind() == b.kind() && a == b;
}

class ObjectModelValues : public ::testing::Test {
protected:
    void SetUp() override { reset(); }

    void reset() {
        node.text = "before";
        node.number = base::Number(5);
        node.data = base::Data{1};
        node.date = base::Date::fromAbsoluteSeconds(10);
        node.array = base::Array::create({Value(1)});
        node.dictionary = base::Dictionary::create({{"k", "v"}});
        node.next = initialNext;
        node.any = "x";
        node.flag = true;
        node.count = 3;
        node.ratio = 1.5;
        node.scale = 2.5f;
    }

    const std::shared_ptr<ModelNode> initialNext = std::make_shared<ModelNode>();
    ModelNode node;
};

TEST_F(ObjectModelValues, SetAcceptsOnlyItsKindAndGetReadsBack) {
    auto leaf = std::make_shared<ModelLeaf>();
    auto stranger = std::make_shared<ModelStranger>();
    auto array = base::Array::create();
    auto dictionary = base::Dictionary::create();
    const base::Date date = base::Date::fromAbsoluteSeconds(99);
    const Value before = {};

    struct Case {
        const char* name;
        const char* key;
        Value input;
        bool accepted;
        Value expected; // read by key afterwards
    };
    const Case kCases[] = {
        {"text from string", "text", "hello", true, "hello"},
        {"text refuses number", "text", 5, false, "before"},
        {"text refuses null marker", "text", Value::null(), false, "before"},
        {"text cleared by nothing", "text", before, true, before},
        {"number from int", "number", 7, true, 7},
        {"number keeps bool", "number", true, true, true},
        {"number from double", "number", 2.5, true, 2.5},
        {"number refuses text", "number", "7", false, 5},
        {"data from data", "data", base::Data{9, 8}, true, base::Data{9, 8}},
        {"data refuses text", "data", "abc", false, base::Data{1}},
        {"date from date", "date", date, true, date},
        {"date refuses number", "date", 99.0, false, base::Date::fromAbsoluteSeconds(10)},
        {"array from array", "array", array, true, array},
        {"array refuses dictionary", "array", dictionary, false, node.array},
        {"array cleared by nothing", "array", before, true, before},
        {"dictionary from dictionary", "dictionary", dictionary, true, dictionary},
        {"dictionary refuses array", "dictionary", array, false, node.dictionary},
        {"object of a subclass", "next", leaf, true, leaf},
        {"object of an unrelated class", "next", stranger, false, initialNext},
        {"object refuses dictionary", "next", dictionary, false, initialNext},
        {"object cleared by nothing", "next", before, true, before},
        {"any takes the null marker", "any", Value::null(), true, Value::null()},
        {"any takes an array", "any", array, true, array},
        {"any cleared by nothing", "any", before, true, before},
        {"bool from zero", "flag", 0, true, false},
        {"bool from fraction", "flag", 0.5, true, true},
        {"bool refuses nothing", "flag", before, false, true},
        {"bool refuses text", "flag", "0", false, true},
        {"int from bool", "count", true, true, 1},
        {"int cuts double toward zero", "count", -2.9, true, -2},
        {"int refuses nothing", "count", before, false, 3},
        {"int refuses text", "count", "4", false, 3},
        {"int64 saturates", "bigCount", 1e30, true, INT64_MAX},
        {"int32 keeps low bits", "narrowCount", int64_t{0x100000005}, true, 5},
        {"short keeps low bits", "tinyCount", 65537, true, 1},
        {"double from int", "ratio", 3, true, 3.0},
        {"double from bool", "ratio", true, true, 1.0},
        {"float from double", "scale", 0.75, true, 0.75},
        {"double refuses null marker", "ratio", Value::null(), false, 1.5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        reset();
        EXPECT_EQ(base::setValueForKey(node, c.key, c.input), c.accepted);
        Value read = base::valueForKey(node, c.key);
        EXPECT_TRUE(sameValue(read, c.expected)) << read.description() << " vs " << c.expected.description();
    }
}

TEST_F(ObjectModelValues, UnsignedMembersKeepTheirBits) {
    ASSERT_TRUE(base::setValueForKey(node, "unsignedCount", Value(UINT64_MAX)));
    EXPECT_EQ(node.unsignedCount, UINT64_MAX);
    ASSERT_TRUE(base::setValueForKey(node, "unsignedCount", -1.0));
    EXPECT_EQ(node.unsignedCount, UINT64_MAX);
}

TEST_F(ObjectModelValues, PropertiesRefuseObjectsOfOtherClasses) {
    ModelStranger stranger;
    const PropertyInfo* text = ModelNode::staticClassInfo().findProperty("text");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->set(stranger, "x"));
    EXPECT_TRUE(text->get(stranger).isNothing());
    EXPECT_FALSE(base::setValueForKey(node, "leafName", "x"));
    EXPECT_TRUE(base::valueForKey(node, "missing").isNothing());

    // A subclass instance reaches the inherited member.
    ModelLeaf leaf;
    EXPECT_TRUE(text->set(leaf, "inherited"));
    EXPECT_EQ(leaf.text, "inherited");
}

TEST_F(ObjectModelValues, TextMovesOnlyIntoTextPropertiesOfItsClass) {
    const ClassInfo& cls = ModelNode::staticClassInfo();
    ModelStranger stranger;
    ModelLeaf leaf;
    struct Case {
        const char* name;
        const char* key;
        base::Object* object;
        bool accepted;
    };
    const Case kCases[] = {
        {"text property", "text", &node, true},
        {"inherited by a subclass", "text", &leaf, true},
        {"object of another class", "text", &stranger, false},
        {"number property", "number", &node, false},
        {"any property", "any", &node, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        reset();
        const PropertyInfo* property = cls.findProperty(c.key);
        ASSERT_NE(property, nullptr);
        const Value before = property->get(*c.object);
        std::string text(100, 'x'); // past the short-string buffer
        EXPECT_EQ(base::setTextProperty(*property, *c.object, std::move(text)), c.accepted);
        const Value after = property->get(*c.object);
        if (c.accepted)
            EXPECT_TRUE(sameValue(after, Value(std::string(100, 'x')))) << after.description();
        else
            EXPECT_TRUE(sameValue(after, before)) << after.description();
    }
}

TEST(ObjectModel, ClassesThatHoldEachOther) {
    const PropertyInfo* latest = ModelAuthor::staticClassInfo().findProperty("latestPost");
    const PropertyInfo* author = ModelPost::staticClassInfo().findProperty("author");
    ASSERT_NE(latest, nullptr);
    ASSERT_NE(author, nullptr);
    EXPECT_EQ(&latest->objectClass(), &ModelPost::staticClassInfo());
    EXPECT_EQ(&author->objectClass(), &ModelAuthor::staticClassInfo());

    auto writer = std::make_shared<ModelAuthor>();
    auto post = std::make_shared<ModelPost>();
    EXPECT_TRUE(base::setValueForKey(*writer, "latestPost", post));
    EXPECT_FALSE(base::setValueForKey(*post, "author", post));
    EXPECT_TRUE(base::setValueForKey(*post, "author", writer));
    EXPECT_EQ(writer->latestPost, post);
    EXPECT_EQ(post->author, writer);
    post->author = nullptr; // break the cycle
}

TEST(ObjectModel, KindOfFollowsTheClassChain) {
    ModelLeaf leaf;
    ModelNode node;
    ModelStranger stranger;
    EXPECT_TRUE(leaf.isKindOf<ModelLeaf>());
    EXPECT_TRUE(leaf.isKindOf<ModelNode>());
    EXPECT_TRUE(leaf.isKindOf<base::Object>());
    EXPECT_FALSE(node.isKindOf<ModelLeaf>());
    EXPECT_FALSE(stranger.isKindOf<ModelNode>());
    EXPECT_EQ(&leaf.classInfo(), &ModelLeaf::staticClassInfo());
    // Through a base reference the dynamic class answers.
    const base::Object& asObject = leaf;
    EXPECT_EQ(asObject.classInfo().name(), "ModelLeaf");
    EXPECT_EQ(asObject.description().rfind("<ModelLeaf: ", 0), 0u);
}

TEST(ObjectModel, RegistryFindsAndCreatesByName) {
    ClassRegistry::add<ModelNode, ModelLeaf, ModelShape, ModelSquare>();

    const ClassInfo* leafClass = ClassRegistry::find("ModelLeaf");
    ASSERT_EQ(leafClass, &ModelLeaf::staticClassInfo());
    std::shared_ptr<base::Object> made = leafClass->create();
    ASSERT_NE(std::dynamic_pointer_cast<ModelLeaf>(made), nullptr);
    EXPECT_EQ(&made->classInfo(), leafClass);

    auto square = std::dynamic_pointer_cast<ModelSquare>(ClassRegistry::find("ModelSquare")->create());
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(base::setValueForKey(*square, "label", "four"));
    EXPECT_TRUE(base::setValueForKey(*square, "side", 2));
    EXPECT_EQ(square->label, "four");
    EXPECT_EQ(square->area(), 4.0);

    const ClassInfo* shape = ClassRegistry::find("ModelShape");
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isAbstract());
    EXPECT_EQ(shape->create(), nullptr);
    EXPECT_EQ(ClassRegistry::find("ModelUnknown"), nullptr);

    // A second class under a taken name is refused; the first one stays.
    static const ClassInfo impostor("ModelLeaf", &base::Object::staticClassInfo(), nullptr, nullptr);
    EXPECT_FALSE(ClassRegistry::add(impostor));
    EXPECT_TRUE(ClassRegistry::add(ModelLeaf::staticClassInfo()));
    EXPECT_EQ(ClassRegistry::find("ModelLeaf"), leafClass);
}

TEST(ObjectModel, ConcurrentFirstUseBuildsOneTable) {
    // Each thread fills its own object by name, as items are filled on
    // several threads at once; the first use of the class happens here.
    constexpr int kThreads = 8;
    struct Seen {
        const PropertyInfo* table = nullptr;
        size_t size = 0;
        bool filled = false;
    };
    std::vector<Seen> seen(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i) {
        workers.emplace_back([&, i] {
            start.arrive_and_wait();
            const auto& table = ModelRace::staticClassInfo().ownProperties();
            ModelRace race;
            seen[i] = {table.data(), table.size(), base::setValueForKey(race, "second", i) && race.second == i};
        });
    }
    for (auto& worker : workers)
        worker.join();
    for (const Seen& s : seen) {
        EXPECT_EQ(s.table, seen.front().table);
        EXPECT_EQ(s.size, 2u);
        EXPECT_TRUE(s.filled);
    }
}

} // namespace
