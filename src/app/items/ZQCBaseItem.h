#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/view/Geometry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

// Base of every result item. An item class declares its fields and, once as
// class data beside them, the key path each is read from (BASE_MAPPING_RULES
// next to BASE_OBJECT); parseData() then fills the object-typed fields from a
// reply dictionary through the class chain's tables. Rules added to a live
// item (setOtherConfig(), initWithMessageData()) stay with that item and win
// over its class's.
class ZQCBaseItem : public base::Object {
public:
    using RenderValue = std::variant<ui::Rect, ui::Point, ui::Size, float, int64_t>;
    using RenderCache = std::unordered_map<std::string, RenderValue>;

    ZQCBaseItem() = default;
    ~ZQCBaseItem() override;

    // A new item of class T, filled from `data` when it is a dictionary.
    template <class T> static std::shared_ptr<T> initWithData(const base::Value& data) {
        auto item = std::make_shared<T>();
        item->setData(data);
        return item;
    }
    // The same from a reply tree the caller gives up (a parse result).
    template <class T> static std::shared_ptr<T> initWithData(base::Value&& data) {
        auto item = std::make_shared<T>();
        item->setData(std::move(data));
        return item;
    }

    // Fills from `data` unless it is nothing; returns the item.
    ZQCBaseItem& setData(const base::Value& data);
    // The same, taking the tree over: a text that no other rule of its class
    // reads at, inside or around its key path is moved into the item, not
    // copied, where the tree alone holds every dictionary and array on the way
    // to it (a part the caller still holds elsewhere is copied as before).
    // The moved texts are left empty in the tree.
    ZQCBaseItem& setData(base::Value&& data);
    // False, with nothing done, unless `data` is a dictionary.
    bool parseData(const base::Value& data);

    // Rules for this item alone, added at run time.
    void addMappingRuleProperty(std::string property, std::string pathInJson);
    // Element class of an array property. A class given by name is looked up
    // in base::ClassRegistry when a reply is mapped, so a rule may name a
    // class registered later.
    void addMappingRuleArrayProperty(std::string property, const base::ClassInfo& cls);
    void addMappingRuleArrayProperty(std::string property, std::string className);
    // The key path, and the element class's name, that fill the property:
    // the item's own rule, else its class chain's.
    std::optional<std::string> getPahtForDataMapWithKey(std::string_view property) const;
    std::optional<std::string> mappingRuleWithKey(std::string_view property) const;
    // Whether rules were added to this item; without them it maps by its
    // class's rules alone.
    bool hasInstanceRules() const { return instanceRules_ != nullptr; }

    // Hook for rules added by the wire transforms before they fill an item.
    virtual void setOtherConfig() {}
    // Called after every successful parseData(); subclasses derive fields.
    virtual void handleDataAfterParse() {}

    RenderCache& renderCache();
    void addRenderCache(const std::string& key, ui::Rect rect) { renderCache()[key] = rect; }
    void addRenderCache(const std::string& key, ui::Point point) { renderCache()[key] = point; }
    void addRenderCache(const std::string& key, ui::Size size) { renderCache()[key] = size; }
    void addRenderCache(const std::string& key, float value) { renderCache()[key] = value; }
    void addRenderCache(const std::string& key, int64_t value) { renderCache()[key] = value; }

    // Height of the cell that shows the item; -1 until measured.
    double cellHeight = -1;

    // Archives the properties the item's own class declares, then cellHeight
    // at single precision. Rules added to the item are not archived: a
    // restored item maps by its class's rules.
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    // A property never written to an archive, such as a token that must not
    // rest in a cache file; none here.
    virtual bool isTransientProperty(std::string_view name) const {
        (void)name;
        return false;
    }
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    BASE_OBJECT(ZQCBaseItem, base::Object)

private:
    // An element class given as a class needs no registry look-up.
    struct ElementClass {
        std::string name;
        const base::ClassInfo* cls = nullptr;
    };
    // Rules added at run time; most items have none, so they cost a null
    // pointer until the first one.
    struct InstanceRules {
        std::map<std::string, std::string, std::less<>> paths;
        std::map<std::string, ElementClass, std::less<>> elements;
    };
    struct AppliedRules;

    InstanceRules& instanceRules();
    AppliedRules rulesFor(const base::MappedProperty& mapped) const;
    // `mayTake`: the tree is the mapping's, and no other rule of the
    // caller's reads inside or around `data` (see setData(Value&&)).
    bool parseData(const base::Value& data, bool mayTake);
    // Converts `value` (found at the property's path) to the declared kind
    // and assigns it; leaves the field alone when it does not fit. With
    // `mayTake`, a text is moved out of `value`, whose dictionaries on the
    // way the tree alone holds.
    void setfieldName(const base::PropertyInfo& property, const base::Value& value, const AppliedRules& rules,
                      bool mayTake);
    void fillArrayOfItems(const base::PropertyInfo& property, const AppliedRules& rules, const base::Array& elements,
                          bool mayTake);

    std::unique_ptr<InstanceRules> instanceRules_;
    std::unique_ptr<RenderCache> renderCache_;
};
