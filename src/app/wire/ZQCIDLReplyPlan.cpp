#include "app/wire/ZQCIDLReplyPlan.h"

#include "app/items/ZQCBaseItem.h"
#include "app/wire/ZQCIDLReplyMapping.h"

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;

struct PlanCache {
    std::mutex lock;
    std::set<const DescriptorPool*> pools;
    std::map<std::pair<const base::ClassInfo*, const Descriptor*>, std::unique_ptr<const ZQCIDLReplyPlan>> plans;
};

PlanCache& planCache() {
    static auto* cache = new PlanCache();
    return *cache;
}

// The fields `path` names from `type` on, as the mapping walks them: every
// part but the last a message field that holds no secret. False where a
// part names no field or the walk cannot go on, so the property is never
// filled from this type.
bool resolvePath(const Descriptor& type, std::string_view path, std::vector<const FieldDescriptor*>& fields) {
    const Descriptor* current = &type;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const FieldDescriptor* field = current->FindFieldByName(std::string(path.substr(0, slash)));
        if (field == nullptr)
            return false;
        fields.push_back(field);
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE || ZQCIDLReplyMapping::isSecretField(*field))
            return false;
        current = field->message_type();
    }
    return false;
}

std::unique_ptr<const ZQCIDLReplyPlan> makePlan(const base::ClassInfo& cls, const Descriptor& type) {
    auto plan = std::make_unique<ZQCIDLReplyPlan>();
    const base::ClassInfo& itemBase = ZQCBaseItem::staticClassInfo();
    for (const base::ClassInfo* owner = &cls; owner != nullptr && owner != &itemBase; owner = owner->superclass()) {
        auto table = ZQCClassHelper::sharedInstance().propertyList(owner);
        for (const auto& [name, property] : *table) {
            const base::MappingRule* rule = cls.findMappingRule(name);
            if (rule == nullptr || rule->keyPath == nullptr)
                continue;
            ZQCIDLReplyPlan::Step step;
            step.property = &property;
            // A secret field is never read, so it takes no step.
            if (!resolvePath(type, rule->keyPath, step.fields) ||
                ZQCIDLReplyMapping::isSecretField(*step.fields.back()))
                continue;
            step.target = ZQCIDLReplyMapping::targetOfProperty(property);
            if (const base::MappingRule* element = cls.findElementRule(name)) {
                step.elementClass = std::string(element->elementName());
                const base::ClassInfo* elementClass = base::ClassRegistry::find(*step.elementClass);
                if (elementClass && !elementClass->isAbstract() && elementClass->isSubclassOf(itemBase))
                    step.elementItemClass = elementClass;
            }
            ZQCIDLReplyMapping::planRead(step);
            plan->steps.push_back(std::move(step));
        }
        plan->tables.push_back(std::move(table));
    }
    for (ZQCIDLReplyPlan::Step& step : plan->steps)
        step.sole = std::count_if(plan->steps.begin(), plan->steps.end(), [&](const ZQCIDLReplyPlan::Step& other) {
                        return other.fields.front() == step.fields.front();
                    }) == 1;
    return plan;
}

// Each thread's last plans found, by class and type, so that an item of a
// reply skips the shared cache's lock; any plan dropped empties them all.
std::atomic<uint64_t> planGeneration{0};

struct RecentPlans {
    struct Entry {
        const base::ClassInfo* cls = nullptr;
        const Descriptor* type = nullptr;
        const ZQCIDLReplyPlan* plan = nullptr;
    };
    static constexpr size_t kSize = 64;
    uint64_t generation = 0;
    std::array<Entry, kSize> entries{};

    Entry& slot(const base::ClassInfo& cls, const Descriptor& type) {
        const auto key = reinterpret_cast<uintptr_t>(&cls) ^ (reinterpret_cast<uintptr_t>(&type) >> 4);
        return entries[(key >> 4) % kSize];
    }
};

} // namespace

const ZQCIDLReplyPlan* ZQCIDLReplyPlan::find(const base::ClassInfo& cls, const Descriptor& type) {
    thread_local RecentPlans recent;
    const uint64_t generation = planGeneration.load(std::memory_order_acquire);
    if (recent.generation != generation) {
        recent.entries = {};
        recent.generation = generation;
    }
    RecentPlans::Entry& entry = recent.slot(cls, type);
    if (entry.cls == &cls && entry.type == &type)
        return entry.plan;

    auto& cache = planCache();
    std::lock_guard lock(cache.lock);
    if (!cache.pools.contains(type.file()->pool()))
        return nullptr;
    auto& plan = cache.plans[{&cls, &type}];
    if (!plan)
        plan = makePlan(cls, type);
    entry = {&cls, &type, plan.get()};
    return plan.get();
}

void ZQCIDLReplyPlan::keepPlansFor(const DescriptorPool& pool) {
    auto& cache = planCache();
    std::lock_guard lock(cache.lock);
    cache.pools.insert(&pool);
}

void ZQCIDLReplyPlan::forgetPlansFor(const DescriptorPool& pool) {
    auto& cache = planCache();
    std::lock_guard lock(cache.lock);
    cache.pools.erase(&pool);
    std::erase_if(cache.plans, [&](const auto& entry) { return entry.first.second->file()->pool() == &pool; });
    planGeneration.fetch_add(1, std::memory_order_release);
}
