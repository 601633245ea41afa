/*
 * Converts between JSON text, an ordered DOM and reflected C++ values. Reading parses the text
 * into a DOM and lets Reader store it into the target, after a checking pass if the options ask
 * for all-or-nothing; writing lets Writer build a DOM, which DumpJson turns into text. Both walks
 * recurse on the value's kind and share a Context whose path is popped only after success, so a
 * failure is reported where it happened. Dates pass through one set of hooks shared by the whole
 * process, and the ISO 8601 functions for them are at the end.
 */
#include "engine/json/JsonSerializer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "engine/json/JsonValue.h"
#include "engine/json/OrderedDomBuilder.h"
#include "engine/reflect/DateTextHooks.h"
#include "engine/reflect/Fields.h"

namespace engine::json {

using reflect::FieldInfo;
using reflect::FlatField;
using reflect::TypeInfo;
using reflect::Value;
using reflect::ValueKind;
using reflect::ValueType;

namespace {

reflect::DateTextHooks& GetDateHooks() {
    // Made on first use, so it is ready even when a static initialiser elsewhere sets a converter.
    // Setting, formatting and parsing share this one instance.
    static reflect::DateTextHooks hooks;
    return hooks;
}

// A member path as the reader or writer walks it.
class PathStack {
public:
    explicit PathStack(std::string_view prefix) : prefix_(prefix) {}
    void PushKey(std::string_view key) { parts_.push_back({key, 0, false}); }
    void PushIndex(std::size_t index) { parts_.push_back({{}, index, true}); }
    void Pop() { parts_.pop_back(); }
    // With the prefix "[0].Items[3]", the key Cost and the index 2 this gives
    // "[0].Items[3].Cost[2]". A key at the very start gets no dot.
    std::string Render() const {
        std::string text(prefix_);
        for (const Part& p : parts_) {
            if (p.IsIndex) {
                text += '[';
                text += std::to_string(p.Index);
                text += ']';
            } else {
                if (!text.empty()) text += '.';
                text += p.Key;
            }
        }
        return text;
    }

private:
    struct Part {
        // A view, not a copy: the key must last until its Pop. After a failure it is not needed,
        // because Context::Fail renders the path at once.
        std::string_view Key;
        std::size_t Index;
        bool IsIndex;
    };
    std::string_view prefix_;
    std::vector<Part> parts_;
};

struct Context {
    explicit Context(std::string_view prefix) : Path(prefix) {}
    PathStack Path;
    std::string Error;
    std::string ErrorPath;
    // Returns false so that a caller can record the error and leave in one statement. The path is
    // rendered now, while the failing member is still on it.
    bool Fail(std::string message) {
        Error = std::move(message);
        ErrorPath = Path.Render();
        return false;
    }
    JsonResult Result() const {
        // A failure at the root has an empty path, so its message stands without the "path: "
        // prefix.
        if (Error.empty() && ErrorPath.empty()) return JsonResult::Success();
        return JsonResult::Failure(ErrorPath.empty() ? Error : ErrorPath + ": " + Error, ErrorPath);
    }
};

const char* TokenName(const OrderedJson& j) {
    switch (j.type()) {
        case OrderedJson::value_t::null: return "null";
        case OrderedJson::value_t::object: return "an object";
        case OrderedJson::value_t::array: return "a list";
        case OrderedJson::value_t::string: return "a text";
        case OrderedJson::value_t::boolean: return "a bool";
        case OrderedJson::value_t::number_integer:
        case OrderedJson::value_t::number_unsigned: return "an integer";
        case OrderedJson::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

// Null is a value here (monostate) and differs from nullopt, which means that the token is not a
// scalar. The parser reports 5 as unsigned and -5 as signed, so the two arrive as different
// alternatives.
std::optional<Value> ScalarOf(const OrderedJson& j) {
    switch (j.type()) {
        case OrderedJson::value_t::null: return Value(std::monostate{});
        case OrderedJson::value_t::boolean: return Value(j.get<bool>());
        case OrderedJson::value_t::number_integer: return Value(j.get<int64_t>());
        case OrderedJson::value_t::number_unsigned: return Value(j.get<uint64_t>());
        case OrderedJson::value_t::number_float: return Value(j.get<double>());
        case OrderedJson::value_t::string: return Value(j.get_ref<const std::string&>());
        default: return std::nullopt;
    }
}

// A float stored as the double nearest its shortest text, so the DOM writes
// 0.1f as 0.1 and not 0.100000001490116.
double FloatForJson(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float:
    // 0.1f gives "0.1", which is then read as the double 0.1.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double widened = 0;
    std::from_chars(buffer, end, widened);
    return widened;
}

// Reads a DOM into a value. A checking reader (CheckOnly) walks the same way
// but stores nothing: scalars go into scratch values and objects are not
// touched, so slot may be null. All-or-nothing reads run one first.
class Reader {
public:
    Reader(const JsonReadOptions& options, Context& context, bool checkOnly)
        : options_(options), c_(context), checkOnly_(checkOnly) {
        rules_.ParseText = false;
        rules_.NumberToText = false;
        // Goes through ParseDateTime, so a converter set by the program counts for reads too.
        rules_.DateParser = [](std::string_view text) { return JsonSerializer::ParseDateTime(text); };
    }
    // The scratch values were made by each type's New, so the same type's Delete must release
    // them.
    ~Reader() {
        for (auto& [type, scratch] : scratch_) type->Delete(scratch);
    }
    // A copy would delete the same scratch values a second time.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Returns false on the first error and leaves the path as it was at that point. In a checking
    // pass slot is null at every level, so each use of it depends on checkOnly_.
    bool ReadValue(const OrderedJson& j, const ValueType& type, void* slot) {
        switch (type.Kind) {
            case ValueKind::Object:
                if (j.is_null()) return ResetOrFail(type, slot);
                if (!j.is_object()) return c_.Fail(std::string("expected an object, found ") + TokenName(j));
                return ReadObject(j, type.Object(), slot);
            case ValueKind::Pointer: return ReadPointer(j, type, slot);
            case ValueKind::Array: {
                if (j.is_null()) return ResetOrFail(type, slot);
                if (!j.is_array()) return c_.Fail(std::string("expected a list, found ") + TokenName(j));
                // The text replaces the list rather than adding to it: [1] read into a list of
                // three leaves one element.
                if (!checkOnly_) type.Clear(slot);
                const ValueType& element = type.Element();
                std::size_t i = 0;
                for (const OrderedJson& item : j) {
                    c_.Path.PushIndex(i++);
                    // Each appended slot is filled before the next Append, so its address need not
                    // outlast the growth of the list.
                    if (!ReadValue(item, element, checkOnly_ ? nullptr : type.Append(slot))) return false;
                    c_.Path.Pop();
                }
                return true;
            }
            case ValueKind::Map: {
                if (j.is_null()) return ResetOrFail(type, slot);
                if (!j.is_object()) return c_.Fail(std::string("expected an object, found ") + TokenName(j));
                if (!checkOnly_) type.Clear(slot);
                const ValueType& element = type.Element();
                // The DOM keeps an object's members as a sequence, so entries are added in that
                // order.
                for (const auto& [key, item] : j.get_ref<const OrderedJson::object_t&>()) {
                    c_.Path.PushKey(key);
                    if (!ReadValue(item, element, checkOnly_ ? nullptr : type.AppendEntry(slot, key))) return false;
                    c_.Path.Pop();
                }
                return true;
            }
            case ValueKind::Optional: {
                if (j.is_null()) {
                    if (!checkOnly_) type.Reset(slot);
                    return true;
                }
                const ValueType& element = type.Element();
                // A scalar is assigned to the optional as a whole by AssignValue. Structured kinds
                // need an inner value to recurse into.
                bool isScalar = element.Kind != ValueKind::Object && element.Kind != ValueKind::Array &&
                                element.Kind != ValueKind::Map && element.Kind != ValueKind::Pointer;
                if (isScalar) return AssignScalar(j, type, slot);
                if (checkOnly_) return ReadValue(j, element, nullptr);
                // An inner value that exists is read into in place, so the members of an object
                // that the text lacks follow the Missing option instead of starting afresh.
                void* inner = type.Has(slot) ? const_cast<void*>(type.Get(slot)) : type.Emplace(slot);
                return ReadValue(j, element, inner);
            }
            default: return AssignScalar(j, type, slot);
        }
    }

    bool ReadObject(const OrderedJson& j, const TypeInfo& type, void* self) {
        if (checkOnly_) {
            for (const auto& [key, value] : j.get_ref<const OrderedJson::object_t&>()) {
                const FlatField* flat = type.FindField(key);
                // Unknown and read-only members are skipped without an error. The storing loop
                // below must skip the same ones, or the checking pass would judge a different
                // read.
                if (!flat || !flat->Field->CanWrite()) continue;
                c_.Path.PushKey(key);
                if (!ReadValue(value, flat->Field->Type(), nullptr)) return false;
                c_.Path.Pop();
            }
            return true;
        }
        const auto& chain = type.Chain();
        // One address for each class in the chain, because a field is written relative to the
        // class that declares it. Up to 8 classes fit on the stack; a chain of 9 uses the heap.
        void* partsOnStack[8];
        std::vector<void*> partsOnHeap;
        void** parts = partsOnStack;
        if (chain.size() > 8) {
            partsOnHeap.resize(chain.size());
            parts = partsOnHeap.data();
        }
        type.ChainAddresses(self, parts);
        const auto& all = type.AllFields();
        bool resetMissing = options_.Missing == MissingMembers::TypeDefault;
        // One flag per entry of AllFields, left empty when missing members keep their values.
        std::vector<bool> seen(resetMissing ? all.size() : 0, false);
        for (const auto& [key, value] : j.get_ref<const OrderedJson::object_t&>()) {
            const FlatField* flat = type.FindField(key);
            if (!flat || !flat->Field->CanWrite()) continue;
            // This relies on FindField returning a pointer into AllFields: the distance from the
            // start is then the index, so the third entry gives 2.
            if (resetMissing) seen[static_cast<std::size_t>(flat - all.data())] = true;
            c_.Path.PushKey(key);
            // Write gets the outcome as the callback's result; this flag carries it out to the
            // loop as well.
            bool failed = false;
            flat->Field->Write(parts[flat->Level], [&](void* slot) {
                failed = !ReadValue(value, flat->Field->Type(), slot);
                return !failed;
            });
            if (failed) return false;
            c_.Path.Pop();
        }
        if (resetMissing) {
            for (std::size_t i = 0; i < all.size(); ++i) {
                const FieldInfo& f = *all[i].Field;
                // Read-only fields and types that have no Reset keep their value even under
                // TypeDefault.
                if (seen[i] || !f.CanWrite() || !f.Type().Reset) continue;
                f.Write(parts[all[i].Level], [&](void* slot) {
                    f.Type().Reset(slot);
                    return true;
                });
            }
        }
        return true;
    }

private:
    bool ResetOrFail(const ValueType& type, void* slot) {
        // Whether null is allowed depends only on the type having a Reset, so the checking pass
        // gives the same answer without touching the slot.
        if (!type.Reset) return c_.Fail("null is not allowed for " + type.DisplayName);
        if (!checkOnly_) type.Reset(slot);
        return true;
    }

    // A reusable value of type for the checking reader to store into.
    void* Scratch(const ValueType& type) {
        // One value per type is enough, as nothing reads back what a check stored; a list of 1000
        // numbers uses the same scratch value throughout.
        auto it = scratch_.find(&type);
        if (it != scratch_.end()) return it->second;
        void* made = type.New ? type.New() : nullptr;
        if (made) scratch_.emplace(&type, made);
        return made;
    }

    bool AssignScalar(const OrderedJson& j, const ValueType& type, void* slot) {
        // Null passes on as a scalar, so AssignValue decides whether the type takes it. Only
        // objects, lists and other non-scalars fail here.
        std::optional<Value> scalar = ScalarOf(j);
        if (!scalar) return c_.Fail("expected " + type.DisplayName + ", found " + TokenName(j));
        if (checkOnly_) {
            slot = Scratch(type);
            if (!slot) return true;  // nothing to check into; the real read decides
        }
        std::string error;
        // The checking pass makes this same call on the scratch value, which is how a wrong type
        // is found before the target changes.
        if (!reflect::AssignValue(type, slot, *scalar, rules_, error)) return c_.Fail(error);
        return true;
    }

    // Handles a pointer to an object: null resets it, and an object creates the class named by
    // "$type", or the declared class when there is no such member, and then fills it in.
    bool ReadPointer(const OrderedJson& j, const ValueType& type, void* slot) {
        if (j.is_null()) {
            if (!checkOnly_) type.Reset(slot);
            return true;
        }
        if (!j.is_object()) return c_.Fail(std::string("expected an object, found ") + TokenName(j));
        const TypeInfo& declared = type.Object();
        std::optional<std::string> className;
        if (auto it = j.find("$type"); it != j.end()) {
            if (!it->is_string()) return c_.Fail("\"$type\" must be a text");
            className = it->get<std::string>();
        }
        // Checking needs the class too: make one in a scratch pointer.
        void* pointer = checkOnly_ ? Scratch(type) : slot;
        // The name is passed as null when the text has no "$type". A failure is then reported as
        // an abstract class, otherwise as an unregistered name.
        if (!pointer || !type.CreatePointee(pointer, className ? &*className : nullptr)) {
            if (className) return c_.Fail("\"" + *className + "\" is not a class registered for " + declared.Name());
            return c_.Fail("cannot create " + declared.Name() + " (abstract: the text needs a \"$type\")");
        }
        auto [object, runtimeType] = type.Pointee(pointer);
        const TypeInfo* actual = TypeInfo::Find(runtimeType);
        // Without a description of the created class, only the members of the declared class are
        // read.
        if (!actual) actual = &declared;
        // While checking, only the class matters, so null is passed on. A nested pointer of the
        // same type may reuse the scratch pointer and replace its object. The "$type" member is
        // met again in ReadObject and skipped, unless a field has that name.
        return ReadObject(j, *actual, checkOnly_ ? nullptr : object);
    }

    const JsonReadOptions& options_;
    Context& c_;
    bool checkOnly_;
    reflect::AssignRules rules_;
    std::unordered_map<const ValueType*, void*> scratch_;
};

// Builds the DOM of a value, the counterpart of Reader. It needs no checking pass, because
// ToJsonValue hands over the DOM only when it is complete.
class Writer {
public:
    Writer(const JsonWriteOptions& options, Context& context) : options_(options), c_(context) {}

    bool WriteValue(const void* slot, const ValueType& type, OrderedJson& out) {
        switch (type.Kind) {
            case ValueKind::Bool: out = *static_cast<const bool*>(slot); return true;
            case ValueKind::Int:
                // Signed and unsigned stay apart so that large values survive:
                // 18446744073709551615 would become -1 as an int64_t.
                if (type.IntSigned)
                    out = type.GetInt(slot);
                else
                    out = type.GetUInt(slot);
                return true;
            case ValueKind::Enum: {
                int64_t value = type.GetInt(slot);
                const reflect::EnumInfo* info = type.Enum();
                // A value without a name is written as its number, even when the enum is set to be
                // written by name.
                const std::string* name = info->WriteAsName ? info->NameOf(value) : nullptr;
                if (name)
                    out = *name;
                else
                    out = value;
                return true;
            }
            case ValueKind::Float: return WriteNumber(type.GetFloat(slot), type.IsFloat32, out);
            case ValueKind::String: out = *static_cast<const std::string*>(slot); return true;
            case ValueKind::DateTime: out = JsonSerializer::FormatDateTime(*static_cast<const DateTime*>(slot)); return true;
            case ValueKind::Optional:
                if (!type.Has(slot)) {
                    out = nullptr;
                    return true;
                }
                return WriteValue(type.Get(slot), type.Element(), out);
            case ValueKind::Pointer: return WritePointer(slot, type, out);
            case ValueKind::Array: {
                out = OrderedJson(OrderedJson::value_t::array);
                auto& array = out.get_ref<OrderedJson::array_t&>();
                std::size_t size = type.Size(slot);
                array.reserve(size);
                const ValueType& element = type.Element();
                for (std::size_t i = 0; i < size; ++i) {
                    c_.Path.PushIndex(i);
                    // The element is added as null and filled in place. Nothing else is added to
                    // this array meanwhile, so the reference holds.
                    if (!WriteValue(type.At(slot, i), element, array.emplace_back())) return false;
                    c_.Path.Pop();
                }
                return true;
            }
            case ValueKind::Map: {
                out = OrderedJson(OrderedJson::value_t::object);
                // The callback captures nothing and gets what it needs through the ctx pointer, so
                // its state is gathered in this struct.
                struct Visit {
                    Writer* self;
                    OrderedJson::object_t* object;
                    const ValueType* element;
                    bool ok;
                } visit{this, &out.get_ref<OrderedJson::object_t&>(), &type.Element(), true};
                visit.object->reserve(type.Size(slot));
                type.ForEach(slot, &visit, [](void* ctx, const std::string& key, const void* value) {
                    auto& v = *static_cast<Visit*>(ctx);
                    // The callback cannot stop the iteration, so after a failure the remaining
                    // entries are passed over and the first error stands.
                    if (!v.ok) return;
                    v.self->c_.Path.PushKey(key);
                    v.object->emplace_back(key, OrderedJson());
                    v.ok = v.self->WriteValue(value, *v.element, v.object->back().second);
                    if (v.ok) v.self->c_.Path.Pop();
                });
                return visit.ok;
            }
            // No tag here: the class of a value held directly is known from its declaration. Only
            // pointers may need one.
            case ValueKind::Object: return WriteObject(slot, type.Object(), out, nullptr);
            case ValueKind::Custom: return WriteScalar(type.ToValue(slot), out);
        }
        return c_.Fail("unsupported field type");
    }

    // Writes the members in the order of AllFields, with "$type" first when a tag is given.
    bool WriteObject(const void* self, const TypeInfo& type, OrderedJson& out, const std::string* typeTag) {
        out = OrderedJson(OrderedJson::value_t::object);
        auto& object = out.get_ref<OrderedJson::object_t&>();
        const auto& all = type.AllFields();
        object.reserve(all.size() + (typeTag ? 1 : 0));
        if (typeTag) object.emplace_back("$type", *typeTag);
        const auto& chain = type.Chain();
        void* partsOnStack[8];
        std::vector<void*> partsOnHeap;
        void** parts = partsOnStack;
        if (chain.size() > 8) {
            partsOnHeap.resize(chain.size());
            parts = partsOnHeap.data();
        }
        // The cast is there because ChainAddresses takes a mutable pointer; the object is only
        // read from here on.
        type.ChainAddresses(const_cast<void*>(self), parts);
        for (const FlatField& flat : all) {
            const FieldInfo& f = *flat.Field;
            bool ok = true;
            f.Read(parts[flat.Level], [&](const void* value) {
                // Read such text back with MissingMembers::TypeDefault: under Keep, the omitted
                // members would leave the target's old values in place.
                if (options_.OmitDefaults && f.Type().IsTypeDefault(value)) return;
                c_.Path.PushKey(f.Name());
                object.emplace_back(f.Name(), OrderedJson());
                ok = WriteValue(value, f.Type(), object.back().second);
                if (ok) c_.Path.Pop();
            });
            if (!ok) return false;
        }
        return true;
    }

private:
    bool WriteNumber(double value, bool isFloat32, OrderedJson& out) {
        // JSON has no form for these, and the library would dump them as null, so the write fails
        // with the member's path instead.
        if (!std::isfinite(value)) return c_.Fail("NaN and infinities cannot be written to JSON");
        // Widening 0.1f directly would show the digits of the float's rounding, so floats go
        // through their shortest text.
        out = isFloat32 ? FloatForJson(static_cast<float>(value)) : value;
        return true;
    }

    bool WriteScalar(const Value& value, OrderedJson& out) {
        // The case numbers are positions in Value's list of alternatives. A change of order there
        // must be matched here, or std::get throws.
        switch (value.index()) {
            case 0: out = nullptr; return true;
            case 1: out = std::get<bool>(value); return true;
            case 2: out = std::get<int64_t>(value); return true;
            case 3: out = std::get<uint64_t>(value); return true;
            case 4: return WriteNumber(std::get<float>(value), true, out);
            case 5: return WriteNumber(std::get<double>(value), false, out);
            case 6: out = std::get<std::string>(value); return true;
            default: out = JsonSerializer::FormatDateTime(std::get<DateTime>(value)); return true;
        }
    }

    bool WritePointer(const void* slot, const ValueType& type, OrderedJson& out) {
        if (!type.Has(slot)) {
            out = nullptr;
            return true;
        }
        const TypeInfo& declared = type.Object();
        auto [object, runtimeType] = type.Pointee(slot);
        const TypeInfo* actual = TypeInfo::Find(runtimeType);
        // Writing only the declared part would lose the members of the real class without notice,
        // so a class that cannot be described is an error.
        if (!actual || !actual->IsA(declared))
            return c_.Fail("the run-time class of this " + declared.Name() +
                           " is not described or not registered (REFLECT_REGISTER_CLASS)");
        // The tag is left out when the object is exactly of the declared class, since ReadPointer
        // creates that class by default. A derived object gets its own name.
        return WriteObject(object, *actual, out, actual == &declared ? nullptr : &actual->Name());
    }

    const JsonWriteOptions& options_;
    Context& c_;
};

JsonResult ReadAllOrNothing(const OrderedJson& json, void* target, const ValueType& type, const JsonReadOptions& options,
                            std::string_view prefix) {
    // Both passes share this context. A check that succeeds has popped all it pushed, so the real
    // read starts with a clean path.
    Context context(prefix);
    // A null text is no object: refuse it rather than reset the target.
    if (json.is_null() && type.Kind == ValueKind::Object) {
        context.Fail("expected an object, found null");
        return context.Result();
    }
    // Errors depend only on the text and the types, so a checking pass first
    // means the real read cannot fail half-way.
    if (options.AllOrNothing && !Reader(options, context, true).ReadValue(json, type, nullptr)) return context.Result();
    // The result is not needed here, as the context records any error. Without AllOrNothing,
    // members stored before an error stay stored.
    Reader(options, context, false).ReadValue(json, type, target);
    return context.Result();
}

void TrimFractionZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Reads exactly count digits: no sign, no blanks, nothing shorter. "07" gives 7, while "7" with
// count 2 is refused. On failure out may hold a partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<std::string> NumberText(const char* begin, const char* end) {
    std::string text(begin, end);
    // Keeps the number recognisable as a floating one: 5 becomes "5.0", while "0.1" and "1e+20"
    // stay as they are.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

JsonResult JsonResult::Failure(std::string message, std::string path) {
    JsonResult r;
    r.Ok = false;
    r.Message = std::move(message);
    r.Path = std::move(path);
    return r;
}

JsonResult ParseOrdered(std::string_view text, OrderedJson& out) {
    detail::OrderedDomBuilder builder;
    bool ok = OrderedJson::sax_parse(text.begin(), text.end(), &builder);
    // The builder's message is preferred; the general one covers a parse that stopped without
    // leaving any. In both cases out is unchanged.
    if (!ok) return JsonResult::Failure(builder.Error().empty() ? "malformed JSON" : builder.Error());
    out = std::move(builder.Root());
    return JsonResult::Success();
}

std::string DumpJson(const OrderedJson& json, int indent) {
    // Non-ASCII text is written as it is. Invalid UTF-8 is replaced by the replacement character,
    // where the default handler would throw. A negative indent gives one line.
    return json.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

JsonResult ToJsonValue(const void* value, const ValueType& type, OrderedJson& out, const JsonWriteOptions& options) {
    Context context({});
    Writer writer(options, context);
    // Built apart from out, so a failed write leaves the caller's DOM as it was.
    OrderedJson built;
    if (!writer.WriteValue(value, type, built)) return context.Result();
    out = std::move(built);
    return JsonResult::Success();
}

JsonResult FromJsonValue(const OrderedJson& json, void* target, const ValueType& type, const JsonReadOptions& options,
                         std::string_view pathPrefix) {
    return ReadAllOrNothing(json, target, type, options, pathPrefix);
}

JsonResult JsonSerializer::Read(std::string_view text, void* target, const ValueType& type,
                                const JsonReadOptions& options) {
    OrderedJson json;
    // Malformed text returns before the target is touched, whatever the options say.
    if (JsonResult parsed = ParseOrdered(text, json); !parsed) return parsed;
    return ReadAllOrNothing(json, target, type, options, {});
}

JsonResult JsonSerializer::Write(const void* value, const ValueType& type, std::string& out,
                                 const JsonWriteOptions& options) {
    OrderedJson json;
    if (JsonResult written = ToJsonValue(value, type, json, options); !written) return written;
    // Reached only when the whole value could be written, so on failure out keeps its old text.
    out = DumpJson(json, options.Indent);
    return JsonResult::Success();
}

void JsonSerializer::SetDateTimeConverter(DateFormatter formatter, DateParser parser) {
    // Applies to the whole process: later reads and writes by any caller use this pair. The two
    // should match, or dates written here will not read back.
    GetDateHooks().Set(std::move(formatter), std::move(parser));
}

std::string JsonSerializer::FormatDateTime(const DateTime& value) { return GetDateHooks().Format(value, &FormatIso8601); }

std::optional<DateTime> JsonSerializer::ParseDateTime(std::string_view text) {
    return GetDateHooks().Parse(text, &ParseIso8601);
}

// Gives "2024-03-05T09:07:00", then a fraction if there is one, then Z for UTC. Other kinds get no
// suffix and so read back as Unspecified.
std::string JsonSerializer::FormatIso8601(const DateTime& value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", value.Year(), value.Month(), value.Day(),
                  value.Hour(), value.Minute(), value.Second());
    std::string text = buffer;
    int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    if (fraction != 0) {
        // Seven digits with leading zeros, one for each decimal place of a tick: 500 ticks give
        // "0000500", trimmed to "00005" and written as ".00005".
        std::snprintf(buffer, sizeof buffer, "%07lld", static_cast<long long>(fraction));
        std::string digits = buffer;
        TrimFractionZeros(digits);
        text += "." + digits;
    }
    if (value.Kind() == DateTimeKind::Utc) text += 'Z';
    return text;
}

// Accepts the form FormatIso8601 writes, and also a lower-case t or z and a numeric offset.
// Anything else, trailing characters included, gives nullopt.
std::optional<DateTime> JsonSerializer::ParseIso8601(std::string_view text) {
    int year, month, day, hour, minute, second;
    // The fixed part is 19 characters long. The length is tested first, because the separators are
    // then read by position.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
        return std::nullopt;
    std::size_t at = 19;
    int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Each digit is worth a tenth of the one before. For ".25" the scale drops to 1000000 and
        // then 100000 ticks, which makes 2000000 + 500000 = 2500000, a quarter of a second.
        int64_t scale = TimeSpan::TicksPerSecond;
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits past 100 ns are dropped, as .NET does.
            if (scale > 1) {
                scale /= 10;
                fraction += (text[at] - '0') * scale;
            }
            ++at;
            ++digits;
        }
        // A dot must be followed by at least one digit.
        if (digits == 0) return std::nullopt;
    }
    auto date = DateTime::FromParts(year, month, day, hour, minute, second);
    if (!date) return std::nullopt;
    int64_t ticks = date->Ticks() + fraction;
    // Past this line there is at least one more character, so text[at] below is within the text.
    if (at == text.size()) return DateTime(ticks, DateTimeKind::Unspecified);
    if ((text[at] == 'Z' || text[at] == 'z') && at + 1 == text.size()) return DateTime(ticks, DateTimeKind::Utc);
    int offsetHours, offsetMinutes;
    // The offset must have the full form, as in "+02:00", and end the text; "+0200" and "+02" are
    // refused. The length is tested before the colon is read.
    if ((text[at] == '+' || text[at] == '-') && text.size() == at + 6 && text[at + 3] == ':' &&
        Digits(text, at + 1, 2, offsetHours) && Digits(text, at + 4, 2, offsetMinutes) && offsetHours <= 14 &&
        offsetMinutes < 60) {
        int64_t offset = (offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute) *
                         (text[at] == '+' ? 1 : -1);
        // The text holds local time, so the offset is taken away: 12:00+02:00 becomes 10:00 UTC
        // and 12:00-05:00 becomes 17:00 UTC.
        int64_t utc = ticks - offset;
        // The shift can leave the range of DateTime: midnight on the first day of year 1 with
        // +02:00 would be two hours before its start.
        if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
        return DateTime(utc, DateTimeKind::Utc);
    }
    return std::nullopt;
}

// Works on the float itself, not on a widened double, so 0.1f gives "0.1" and 2 gives "2.0". NaN
// and infinities give nullopt.
std::optional<std::string> FloatToJsonText(float value) {
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return NumberText(buffer, end);
}

std::optional<std::string> DoubleToJsonText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Enough for the shortest form of any double, which takes at most 24 characters, so the result
    // of to_chars needs no check.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return NumberText(buffer, end);
}

}  // namespace engine::json
