#include "app/items/ZQCBaseItem.h"

#include "app/items/ZQCNewItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"
#include "platform/base/Archive.h"
#include "platform/base/KeyHash.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Whether the value is already of the property's declared kind.
bool isInstanceOf(const base::Value& value, const base::PropertyInfo& property) {
    switch (property.kind) {
    case base::PropertyKind::Text:
        return value.isString();
    case base::PropertyKind::Number:
        return value.isNumber();
    case base::PropertyKind::Data:
        return value.isData();
    case base::PropertyKind::Date:
        return value.isDate();
    case base::PropertyKind::Array:
        return value.isArray();
    case base::PropertyKind::Dictionary:
        return value.isDictionary();
    case base::PropertyKind::Object:
        return value.isObject() && value.object()->isKindOf(property.objectClass());
    default:
        return false;
    }
}

// An archived array of items is taken only when every element is an item of
// the class its rules name, so a damaged or forged cache cannot put another
// class where readers expect one.
bool holdsElementsOfItsClass(const base::PropertyInfo& property, const base::Value& value) {
    auto array = value.array();
    if (!array || property.owner == nullptr)
        return true;
    const base::MappingRule* rule = property.owner->findElementRule(property.name);
    const base::ClassInfo* cls = rule ? rule->resolveElementClass() : nullptr;
    if (cls == nullptr)
        return true;
    for (const auto& element : *array) {
        auto object = element.object();
        if (!object || !object->isKindOf(*cls))
            return false;
    }
    return true;
}

// Writes a property of the item's own class table, which the item is of by
// construction, so the class check PropertyInfo::set makes is left out.
void assignOwn(const base::PropertyInfo& property, base::Object& item, const base::Value& value) {
    property.write(property.address(item), value);
}

// The same for a text moved in; the property is of the Text kind, whose
// members are std::optional<std::string>.
void assignOwnText(const base::PropertyInfo& property, base::Object& item, std::string&& text) {
    *static_cast<std::optional<std::string>*>(property.address(item)) = std::move(text);
}

bool isEmptyTextOrArray(const base::Value& value) {
    if (const std::string* text = value.string())
        return text->empty();
    auto array = value.array();
    return array && array->empty();
}

// A key path's keys as the walk reads them, empty ones left out.
std::vector<std::string_view> keysOfPath(std::string_view path) {
    std::vector<std::string_view> keys;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        if (slash != 0)
            keys.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return keys;
}

// Whether one of the paths lies on the other: the same place, or one inside
// the other.
bool pathsOverlap(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    const size_t shared = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<ptrdiff_t>(shared), b.begin());
}

// The class chain's rules for one mapped property, as the mapping applies
// them: its key path, and its element class (null for one given by name,
// which is looked up when used).
struct ClassRules {
    const char* path = nullptr;
    bool hasElementClass = false;
    const base::ClassInfo* elementClass = nullptr;
    std::string_view elementClassName;
};

ClassRules classRulesOf(const base::MappedProperty& mapped) {
    ClassRules rules;
    if (mapped.path != nullptr)
        rules.path = mapped.path->keyPath;
    if (mapped.element != nullptr) {
        rules.hasElementClass = true;
        if (mapped.element->elementClass != nullptr)
            rules.elementClass = &mapped.element->elementClass();
        else
            rules.elementClassName = mapped.element->elementClassName;
    }
    return rules;
}

// A rule whose first key a reply dictionary holds, with the value there.
struct RuleMatch {
    uint32_t index;
    const base::Value* first;
};

// What mapping onto a class needs of its rules beside their table. Class
// data, found once per thread.
class ClassPlan {
public:
    explicit ClassPlan(const base::ClassInfo& cls);

    // Appends the rules whose first key the dictionary holds, each with the
    // value there, in the table's order. The objects of one reply mapped
    // onto one class mostly hold the same keys in the same order: the plan
    // keeps the last one's keys and where its rules matched, and a
    // dictionary of those keys takes the same matches without a look-up.
    void matchRules(const base::Dictionary& dict, std::vector<RuleMatch>& out) const;

    // The class rules of each mapped property, by its index.
    const ClassRules& rules(uint32_t rule) const { return classRules_[rule]; }

    // The indexes (into the class's mapped properties) of the rules whose
    // key path starts with `key`, ascending; empty for none.
    std::span<const uint32_t> rulesStartingWith(std::string_view key) const {
        if (slots_.empty())
            return {};
        const size_t mask = slots_.size() - 1;
        for (size_t slot = base::hashShortKey(key) & mask;; slot = (slot + 1) & mask) {
            const Slot& at = slots_[slot];
            if (at.count == 0)
                return {};
            if (base::sameShortKey(at.key, key))
                return {rules_.data() + at.first, at.count};
        }
    }
    // Whether the rule's path is its first key alone.
    bool isSingleKey(uint32_t rule) const { return singleKey_[rule]; }
    // Whether what the rule's path reaches may be taken out of a tree the
    // mapping owns: no rule of the class applied after it (the rules apply
    // in the table's order) reads the same place, one inside it or one
    // around it, so nothing of this mapping looks there again. Rules applied
    // before it have made their copies; what they share (a dictionary or
    // array on the way) the taking checks for itself, by its owners' count.
    bool isTakeable(uint32_t rule) const { return takeable_[rule]; }

private:
    // An open-addressing table over the distinct first keys.
    struct Slot {
        std::string_view key;
        uint32_t first = 0;
        uint32_t count = 0;
    };

    std::vector<Slot> slots_;
    // The rules with a key path, grouped by first key, each group ascending.
    std::vector<uint32_t> rules_;
    std::vector<bool> singleKey_;
    std::vector<bool> takeable_;
    std::vector<ClassRules> classRules_;
    // The keys of the dictionary last matched, and its matches as rule and
    // entry position, in the table's order.
    mutable std::vector<std::string> lastKeys_;
    mutable std::vector<std::pair<uint32_t, uint32_t>> lastMatches_;
};

void ClassPlan::matchRules(const base::Dictionary& dict, std::vector<RuleMatch>& out) const {
    const auto& entries = dict.entries();
    bool same = entries.size() == lastKeys_.size();
    for (size_t i = 0; i < entries.size() && same; ++i)
        same = base::sameShortKey(entries[i].first, lastKeys_[i]);
    if (!same) {
        lastKeys_.resize(entries.size());
        lastMatches_.clear();
        for (size_t position = 0; position < entries.size(); ++position) {
            const std::string& key = entries[position].first;
            lastKeys_[position].assign(key);
            if (key.empty())
                continue;
            for (uint32_t rule : rulesStartingWith(key))
                lastMatches_.emplace_back(rule, static_cast<uint32_t>(position));
        }
        std::sort(lastMatches_.begin(), lastMatches_.end());
    }
    for (const auto& [rule, position] : lastMatches_)
        out.push_back({rule, &entries[position].second});
}

ClassPlan::ClassPlan(const base::ClassInfo& cls) {
    const auto& mapped = cls.mappedProperties();
    std::vector<std::vector<std::string_view>> paths(mapped.size());
    for (size_t i = 0; i < mapped.size(); ++i) {
        if (mapped[i].path != nullptr && mapped[i].path->keyPath != nullptr)
            paths[i] = keysOfPath(mapped[i].path->keyPath);
    }
    singleKey_.assign(mapped.size(), false);
    takeable_.assign(mapped.size(), false);
    classRules_.reserve(mapped.size());
    for (const base::MappedProperty& property : mapped)
        classRules_.push_back(classRulesOf(property));
    std::vector<std::pair<std::string_view, uint32_t>> byFirstKey;
    for (size_t i = 0; i < mapped.size(); ++i) {
        if (paths[i].empty())
            continue;
        byFirstKey.emplace_back(paths[i].front(), static_cast<uint32_t>(i));
        singleKey_[i] = std::string_view(mapped[i].path->keyPath) == paths[i].front();
        bool last = true;
        for (size_t j = i + 1; j < mapped.size() && last; ++j)
            last = paths[j].empty() || !pathsOverlap(paths[i], paths[j]);
        takeable_[i] = last;
    }
    if (byFirstKey.empty())
        return;
    std::sort(byFirstKey.begin(), byFirstKey.end());
    size_t slots = 16;
    while (slots < byFirstKey.size() * 2)
        slots *= 2;
    slots_.resize(slots);
    for (size_t at = 0; at < byFirstKey.size();) {
        const std::string_view key = byFirstKey[at].first;
        size_t slot = base::hashShortKey(key) & (slots - 1);
        while (slots_[slot].count != 0)
            slot = (slot + 1) & (slots - 1);
        slots_[slot] = {key, static_cast<uint32_t>(rules_.size()), 0};
        for (; at < byFirstKey.size() && byFirstKey[at].first == key; ++at) {
            rules_.push_back(byFirstKey[at].second);
            ++slots_[slot].count;
        }
    }
}

const ClassPlan& planFor(const base::ClassInfo& cls) {
    thread_local std::unordered_map<const base::ClassInfo*, std::unique_ptr<ClassPlan>> known;
    auto& plan = known[&cls];
    if (!plan)
        plan = std::make_unique<ClassPlan>(cls);
    return *plan;
}

// Whether the value holds a dictionary or array that nothing but the value
// holds (the count includes the reading taken here).
bool heldAlone(const base::Value& value) {
    if (auto dictionary = value.dictionary())
        return dictionary.use_count() == 2;
    if (auto array = value.array())
        return array.use_count() == 2;
    return false;
}

// Whether the tree alone holds every dictionary the walk along `path` passes
// through before its last key (the walk MXPExtension::valueAtPath makes).
bool heldAloneOnTheWay(const base::Dictionary* dict, std::string_view path) {
    for (size_t slash; (slash = path.find('/')) != std::string_view::npos;) {
        const std::string_view key = path.substr(0, slash);
        path.remove_prefix(slash + 1);
        if (key.empty())
            continue;
        const base::Value* step = dict->find(key);
        if (step == nullptr || !heldAlone(*step))
            return false;
        dict = step->dictionaryView();
        if (dict == nullptr)
            return false;
    }
    return true;
}

} // namespace

// The rules that fill one property.
struct ZQCBaseItem::AppliedRules {
    explicit AppliedRules(const ClassRules& rules)
        : classPath(rules.path), hasElementClass(rules.hasElementClass), elementClass(rules.elementClass),
          elementClassName(rules.elementClassName) {}

    // The key path: the item's own rule, else the class rule's text, whose
    // length is only worked out where the path is read.
    std::optional<std::string_view> instancePath;
    const char* classPath = nullptr;
    std::optional<std::string_view> path() const {
        if (instancePath)
            return instancePath;
        if (classPath != nullptr)
            return std::string_view(classPath);
        return std::nullopt;
    }
    bool hasElementClass = false;
    // Null for a class given by name, which is looked up when used.
    const base::ClassInfo* elementClass = nullptr;
    std::string_view elementClassName;
};

ZQCBaseItem::~ZQCBaseItem() = default;

ZQCBaseItem& ZQCBaseItem::setData(const base::Value& data) {
    if (data.hasValue())
        parseData(data, false);
    return *this;
}

ZQCBaseItem& ZQCBaseItem::setData(base::Value&& data) {
    if (data.hasValue())
        parseData(data, true);
    return *this;
}

bool ZQCBaseItem::parseData(const base::Value& data) {
    return parseData(data, false);
}

bool ZQCBaseItem::parseData(const base::Value& data, bool mayTake) {
    auto dict = data.dictionary();
    if (!dict)
        return false;
    const base::ClassInfo& cls = classInfo();
    const auto& mappedProperties = cls.mappedProperties();
    if (instanceRules_) {
        // Rules added to this item are in neither of its class's plans.
        for (const base::MappedProperty& mapped : mappedProperties) {
            AppliedRules rules = rulesFor(mapped);
            const auto path = rules.path();
            if (!path)
                continue;
            // Read in place: the reply tree outlives this call.
            if (const base::Value* found = MXPExtension::valueAtPath(dict.get(), *path))
                setfieldName(*mapped.property, *found, rules, false);
        }
        handleDataAfterParse();
        return true;
    }
    mayTake = mayTake && dict.use_count() == 2;
    const ClassPlan& plan = planFor(cls);
    // Only the rules whose first key the dictionary holds can find a value:
    // they are found from its keys (a reply's object holds far fewer keys
    // than its class has rules), then applied in the table's order. The
    // matches wait on a stack each thread keeps, which nested items grow
    // above this one's.
    thread_local std::vector<RuleMatch> matches;
    const size_t base = matches.size();
    plan.matchRules(*dict, matches);
    for (size_t at = base; at < matches.size(); ++at) {
        const RuleMatch match = matches[at];
        const base::MappedProperty& mapped = mappedProperties[match.index];
        // Read in place: the reply tree outlives this call. A single key's
        // value was found with the key itself; only a longer path is walked.
        const bool singleKey = plan.isSingleKey(match.index);
        const base::Value* found =
            singleKey ? match.first : MXPExtension::valueAtPath(dict.get(), mapped.path->keyPath);
        if (found == nullptr)
            continue;
        const bool take = mayTake && plan.isTakeable(match.index) &&
                          (singleKey || heldAloneOnTheWay(dict.get(), mapped.path->keyPath));
        setfieldName(*mapped.property, *found, AppliedRules(plan.rules(match.index)), take);
    }
    matches.resize(base);
    handleDataAfterParse();
    return true;
}

ZQCBaseItem::AppliedRules ZQCBaseItem::rulesFor(const base::MappedProperty& mapped) const {
    AppliedRules rules(classRulesOf(mapped));
    if (!instanceRules_)
        return rules;
    const std::string& name = mapped.property->name;
    if (auto path = instanceRules_->paths.find(name); path != instanceRules_->paths.end())
        rules.instancePath = path->second;
    if (auto element = instanceRules_->elements.find(name); element != instanceRules_->elements.end()) {
        rules.hasElementClass = true;
        rules.elementClass = element->second.cls;
        rules.elementClassName = element->second.name;
    }
    return rules;
}

ZQCBaseItem::InstanceRules& ZQCBaseItem::instanceRules() {
    if (!instanceRules_)
        instanceRules_ = std::make_unique<InstanceRules>();
    return *instanceRules_;
}

void ZQCBaseItem::addMappingRuleProperty(std::string property, std::string pathInJson) {
    instanceRules().paths.insert_or_assign(std::move(property), std::move(pathInJson));
}

void ZQCBaseItem::addMappingRuleArrayProperty(std::string property, const base::ClassInfo& cls) {
    instanceRules().elements.insert_or_assign(std::move(property), ElementClass{cls.name(), &cls});
}

void ZQCBaseItem::addMappingRuleArrayProperty(std::string property, std::string className) {
    instanceRules().elements.insert_or_assign(std::move(property), ElementClass{std::move(className), nullptr});
}

std::optional<std::string> ZQCBaseItem::getPahtForDataMapWithKey(std::string_view property) const {
    if (instanceRules_) {
        if (auto it = instanceRules_->paths.find(property); it != instanceRules_->paths.end())
            return it->second;
    }
    if (const base::MappingRule* rule = classInfo().findMappingRule(property))
        return rule->keyPath;
    return std::nullopt;
}

std::optional<std::string> ZQCBaseItem::mappingRuleWithKey(std::string_view property) const {
    if (instanceRules_) {
        if (auto it = instanceRules_->elements.find(property); it != instanceRules_->elements.end())
            return it->second.name;
    }
    if (const base::MappingRule* rule = classInfo().findElementRule(property))
        return std::string(rule->elementName());
    return std::nullopt;
}

void ZQCBaseItem::setfieldName(const base::PropertyInfo& property, const base::Value& value, const AppliedRules& rules,
                               bool mayTake) {
    if (value.isNothing())
        return;

    if (property.kind == base::PropertyKind::Object &&
        property.objectClass().isSubclassOf(ZQCBaseItem::staticClassInfo())) {
        if (isEmptyTextOrArray(value))
            return;
        auto item = newItemOfClass(property.objectClass());
        if (!item)
            return;
        item->parseData(value, mayTake);
        assignOwn(property, *this, base::Value(std::move(item)));
        return;
    }

    if (isInstanceOf(value, property)) {
        if (property.kind == base::PropertyKind::Array && rules.hasElementClass) {
            fillArrayOfItems(property, rules, *value.arrayView(), mayTake && heldAlone(value));
            return;
        }
        if (mayTake && property.kind == base::PropertyKind::Text) {
            // The tree is the mapping's and nothing else of it reads here:
            // the text is moved, leaving an empty one behind. The value is
            // a tree node, never a constant, so writing through it is sound.
            auto& text = const_cast<std::string&>(*value.string());
            assignOwnText(property, *this, std::move(text));
            return;
        }
        assignOwn(property, *this, value);
        return;
    }

    if (value.isString() && property.kind == base::PropertyKind::Number) {
        assignOwn(property, *this, base::Value(base::Number(base::longLongValue(*value.string()))));
        return;
    }
    if (value.isNumber() && property.kind == base::PropertyKind::Text) {
        assignOwn(property, *this, base::Value(value.number()->stringValue()));
        return;
    }
    MXP_WARNING(-1, "json at %@ is dismatch field %@ type", rules.path().value_or(""), property.name);
}

void ZQCBaseItem::fillArrayOfItems(const base::PropertyInfo& property, const AppliedRules& rules,
                                   const base::Array& elements, bool mayTake) {
    const std::string_view path = rules.path().value_or("");
    const base::ClassInfo* cls = rules.elementClass;
    if (cls == nullptr)
        cls = base::ClassRegistry::find(rules.elementClassName);
    std::string_view className = rules.elementClass ? std::string_view(cls->name()) : rules.elementClassName;
    if (cls == nullptr || cls->isAbstract()) {
        MXP_WARNING(-1, "json at %@ class %@ is not exist field %@ type", path, className, property.name);
        return;
    }
    if (!cls->isSubclassOf(ZQCBaseItem::staticClassInfo())) {
        MXP_WARNING(-1, "json at %@ class %@ is not subclass of ZQCBaseItem field %@ type", path, className,
                    property.name);
        return;
    }
    auto items = base::Array::create();
    items->reserve(elements.count());
    for (size_t i = 0; i < elements.count(); ++i) {
        if (!elements[i].isDictionary()) {
            MXP_WARNING(-1, "json at %@ class dict in Array is dict type field %@ type", path, property.name);
            return;
        }
        auto item = newItemOfClass(*cls);
        item->parseData(elements[i], mayTake);
        items->add(base::Value(std::move(item)));
    }
    assignOwn(property, *this, base::Value(std::move(items)));
}

ZQCBaseItem::RenderCache& ZQCBaseItem::renderCache() {
    if (!renderCache_)
        renderCache_ = std::make_unique<RenderCache>();
    return *renderCache_;
}

void ZQCBaseItem::encodeWithCoder(base::KeyedArchiver& coder) const {
    for (const base::PropertyInfo& property : classInfo().ownProperties())
        if (!isTransientProperty(property.name))
            coder.encode(property.name, property.get(*this));
    coder.encode("cellHeight", base::Value(static_cast<float>(cellHeight)));
}

void ZQCBaseItem::initWithCoder(const base::KeyedUnarchiver& coder) {
    for (const base::PropertyInfo& property : classInfo().ownProperties()) {
        if (isTransientProperty(property.name))
            continue;
        base::Value value = coder.decode(property.name);
        if (value.hasValue() && !holdsElementsOfItsClass(property, value)) {
            MXP_WARNING(-1, "archived %@ holds elements of another class", property.name);
            continue;
        }
        if (value.hasValue() && !property.set(*this, value))
            MXP_WARNING(-1, "proprty is not KVC compliant: %@", property.name);
    }
    cellHeight = static_cast<float>(coder.decode("cellHeight").doubleValue());
}
