/*
 * Answers run-time questions about described types and reads or writes their fields through
 * type-erased accessors. Finish builds flat tables that start with the base's fields, then
 * Register publishes the description in a process-wide registry whose mutex guards both lookup
 * maps. Field lookups and base-chain walks use the finished tables without a lock, so those must
 * not change after publication.
 */
#include "engine/reflect/TypeInfo.h"

#include <mutex>

#include "engine/core/Debug.h"
#include "engine/di/TypeName.h"

namespace engine::reflect {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::unordered_map<std::string, const TypeInfo*> byName;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace detail {

std::string UnqualifiedName(std::type_index type) {
    std::string name = di::TypeName(type);
    // Keep template arguments whole: cut the namespace only before the first '<'.
    std::size_t end = name.find('<');
    // For "a::Box<b::Item>" the search starts at the '<' and goes left, giving "Box<b::Item>".
    std::size_t cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

void LogDescribeError(const std::string& message) { Debug::LogError("[Reflect] " + message); }

}  // namespace detail

const std::string* EnumInfo::NameOf(int64_t value) const {
    // When several names share a value, the one declared first is returned.
    for (const auto& [name, v] : Values)
        if (v == value) return &name;
    return nullptr;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : Values)
        if (n == name) return v;
    return std::nullopt;
}

void FieldInfo::Read(const void* owner, const std::function<void(const void*)>& use) const {
    if (direct_) {
        use(direct_(const_cast<void*>(owner)));
        return;
    }
    // A property needs a temporary to read into; without one, use is never called. The pointer
    // handed to use dies with the box.
    if (!type_->New) return;
    void* box = type_->New();
    get_(owner, box);
    use(box);
    type_->Delete(box);
}

bool FieldInfo::Write(void* owner, const std::function<bool(void*)>& fill) const {
    if (direct_) return fill(direct_(owner));
    if (!set_ || !type_->New) return false;
    void* box = type_->New();
    // Starting from the current value lets fill change just part of it. The setter runs only if
    // fill succeeds, whereas a direct field keeps whatever fill already wrote.
    get_(owner, box);
    bool ok = fill(box);
    if (ok) set_(owner, box);
    type_->Delete(box);
    return ok;
}

bool FieldInfo::IsTypeDefault(const void* owner) const {
    bool result = false;
    Read(owner, [&](const void* value) { result = type_->IsTypeDefault(value); });
    return result;
}

void TypeInfo::Finish() {
    chain_ = base_ ? base_->chain_ : std::vector<const TypeInfo*>{};
    chain_.push_back(this);
    allFields_ = base_ ? base_->allFields_ : std::vector<FlatField>{};
    for (const FieldInfo& f : fields_) allFields_.push_back(FlatField{&f, chain_.size() - 1});
    // Own fields win over a base's field of the same name.
    for (std::size_t i = allFields_.size(); i-- > 0;) index_.emplace(allFields_[i].Field->Name(), i);
}

void TypeInfo::Register(const TypeInfo& type) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.byType.emplace(type.cppType_, &type);
    // On a name clash the earlier type keeps the name; the later one is still found by its C++
    // type.
    auto [it, added] = r.byName.emplace(type.name_, &type);
    if (!added && it->second != &type)
        detail::LogDescribeError("two described types are named \"" + type.name_ + "\"");
}

const TypeInfo* TypeInfo::Find(std::type_index type) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeInfo::FindByName(std::string_view name) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

const FlatField* TypeInfo::FindField(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &allFields_[it->second];
}

void TypeInfo::ChainAddresses(void* self, void** out) const {
    std::size_t last = chain_.size() - 1;
    out[last] = self;
    // Each step casts from the address just computed, because a base part may lie at an offset
    // within the derived object.
    for (std::size_t i = last; i > 0; --i) out[i - 1] = chain_[i]->toBase_(out[i]);
}

}  // namespace engine::reflect
