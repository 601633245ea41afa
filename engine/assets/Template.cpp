/*
 * Turns the JSON description of a node tree into live GameObjects. Parse checks the shape once and
 * keeps the JSON in a Data; each Instantiate then walks that JSON with a fresh Builder, which
 * creates the nodes, adds their components and writes their fields. A field that refers to another
 * node cannot be filled while the tree is still growing, so it is noted through a per-thread sink
 * and resolved when the last node exists. The root stays inactive through all of this and through
 * injection, and is switched on last, if at all.
 */
#include "engine/assets/Template.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonSerializer.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/LogOnce.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"  // every node has one

namespace engine {

// The engine's UI classes register in engine/ui/TemplateComponents.cpp.
REGISTER_TEMPLATE_COMPONENT(Camera);

using Json = nlohmann::ordered_json;

// What Parse keeps and each instance is built from. RootActive and Name are held apart from the
// JSON, so SetRootActive can change the former without touching Root. Json is the ordered kind, so
// a component's fields are applied in the order they are written.
struct Template::Data {
    std::string Name;
    std::string Path;
    bool RootActive = true;
    int NodeCount = 0;
    Json Root;
};

namespace {

// The builder whose field is being converted on this thread, null outside a conversion. Being
// thread-local, it keeps builds on two threads from receiving each other's references.
thread_local detail::ReferenceSink* currentSink = nullptr;

// "GUI/Popups/InfoPopup" gives "InfoPopup"; a path without a slash is returned whole, and one
// ending in a slash gives an empty name.
std::string LastSegment(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Checks the shape of a node and everything under it; counts the nodes.
bool ValidateNode(const Json& node, const std::string& where, int& count, std::string& error) {
    // Puts the node's place in front of the message and returns false, so a check can report and
    // leave in one statement. The first problem found ends the whole walk.
    auto fail = [&](const std::string& what) {
        error = where + ": " + what;
        return false;
    };
    if (!node.is_object()) return fail("a node must be an object");
    ++count;
    // Builder reads these members later without testing their types again, and the JSON library
    // throws on a wrong type. A member that Fill or AddComponent starts to read needs its check
    // here too.
    if (node.contains("name") && !node["name"].is_string()) return fail("\"name\" must be a text");
    if (node.contains("active") && !node["active"].is_boolean()) return fail("\"active\" must be true or false");
    if (node.contains("tag") && !node["tag"].is_string()) return fail("\"tag\" must be a text");
    if (node.contains("rect") && !node["rect"].is_object()) return fail("\"rect\" must be an object");
    if (node.contains("components")) {
        const Json& components = node["components"];
        if (!components.is_array()) return fail("\"components\" must be a list");
        for (std::size_t i = 0; i < components.size(); ++i) {
            const Json& c = components[i];
            const std::string at = "components[" + std::to_string(i) + "]";
            // The order of the tests matters: on a const value, operator[] may only be used with a
            // key that is known to exist.
            if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
                return fail(at + " needs a \"class\" text");
            if (c.contains("fields") && !c["fields"].is_object()) return fail(at + ".fields must be an object");
            if (c.contains("enabled") && !c["enabled"].is_boolean()) return fail(at + ".enabled must be true or false");
        }
    }
    if (node.contains("children")) {
        const Json& children = node["children"];
        if (!children.is_array()) return fail("\"children\" must be a list");
        for (std::size_t i = 0; i < children.size(); ++i) {
            // The child has not been checked yet, so its name is used only if it really is a text.
            // Otherwise the index stands in, and the third child of "Popup" is reported as
            // "Popup/children[2]".
            std::string childName = children[i].is_object() && children[i].contains("name") && children[i]["name"].is_string()
                                        ? children[i]["name"].get<std::string>()
                                        : "children[" + std::to_string(i) + "]";
            if (!ValidateNode(children[i], where + "/" + childName, count, error)) return false;
        }
    }
    return true;
}

// Nothing is returned for an object or a list, while a JSON null is a value of its own
// (monostate). The parser stores 5 as unsigned and -5 as signed, so a converter may meet either
// integer type for the same field.
std::optional<reflect::Value> ScalarOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return reflect::Value(std::monostate{});
        case Json::value_t::boolean: return reflect::Value(j.get<bool>());
        case Json::value_t::number_integer: return reflect::Value(j.get<int64_t>());
        case Json::value_t::number_unsigned: return reflect::Value(j.get<uint64_t>());
        case Json::value_t::number_float: return reflect::Value(j.get<double>());
        case Json::value_t::string: return reflect::Value(j.get<std::string>());
        default: return std::nullopt;
    }
}

// The shorthands templates may use, turned into what the JSON reader expects.
Json Normalize(const Json& j, const reflect::ValueType& type) {
    switch (type.Kind) {
        case reflect::ValueKind::Object: {
            const reflect::TypeInfo& info = type.Object();
            // A text that does not parse as a color is passed on unchanged, leaving it to the JSON
            // reader to accept or refuse.
            if (j.is_string() && info.Name() == "Color") {
                if (auto c = ParseTextColor(j.get<std::string>())) return Json{{"r", c->R}, {"g", c->G}, {"b", c->B}, {"a", c->A}};
                return j;
            }
            // Numbers are matched to fields by position: [10, 20] on a type whose fields are x, y,
            // z, w becomes {"x": 10, "y": 20}. The fields left over are absent from the result,
            // and SetField reads with Keep for that case. More numbers than fields, or an item
            // that is no number, leaves the list as it was.
            if (j.is_array()) {
                const auto& fields = info.AllFields();
                bool numbers = j.size() <= fields.size();
                for (const auto& item : j) numbers = numbers && item.is_number();
                if (!numbers) return j;
                Json object = Json::object();
                for (std::size_t i = 0; i < j.size(); ++i) object[fields[i].Field->Name()] = j[i];
                return object;
            }
            if (j.is_object()) {
                Json object = Json::object();
                for (const auto& [key, value] : j.items()) {
                    // A key without a matching field is copied as it stands, so it still reaches
                    // the JSON reader instead of vanishing here.
                    const reflect::FlatField* f = info.FindField(key);
                    object[key] = f ? Normalize(value, f->Field->Type()) : value;
                }
                return object;
            }
            return j;
        }
        case reflect::ValueKind::Array: {
            if (!j.is_array()) return j;
            Json list = Json::array();
            for (const auto& item : j) list.push_back(Normalize(item, type.Element()));
            return list;
        }
        case reflect::ValueKind::Optional: return j.is_null() ? j : Normalize(j, type.Element());
        default: return j;
    }
}

// A list must hold exactly two numbers; an object needs x and y and may have other members, which
// ReadVector3 relies on when it takes z separately.
std::optional<Vector2> ReadVector2(const Json& j) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) return Vector2(j[0].get<float>(), j[1].get<float>());
    if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number())
        return Vector2(j["x"].get<float>(), j["y"].get<float>());
    return std::nullopt;
}

// A single number goes to x and y only. With defaultZ 1, the value 2 gives (2, 2, 1) and [2, 3]
// gives (2, 3, 1).
std::optional<Vector3> ReadVector3(const Json& j, float defaultZ) {
    if (j.is_number()) return Vector3(j.get<float>(), j.get<float>(), defaultZ);
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
        return Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    if (j.is_object() && j.contains("z") && j["z"].is_number()) {
        if (auto xy = ReadVector2(j)) return Vector3(xy->x, xy->y, j["z"].get<float>());
    }
    if (auto xy = ReadVector2(j)) return Vector3(xy->x, xy->y, defaultZ);
    return std::nullopt;
}

// Makes one instance. It keeps a reference to the Data, which must outlive it, and gathers
// references in pending_ while Fill runs.
class Builder final : public detail::ReferenceSink {
public:
    explicit Builder(const Template::Data& data) : data_(data) {}

    GameObject& Build(GameObject* parent) {
        GameObject& root = GameObject::Create(data_.Root.value("name", data_.Name), parent);
        // Nothing may wake before the fields are set and the references resolved.
        root.SetActive(false);
        // The root takes a RectTransform when its parent has one, even if the template gives no
        // "rect". The empty place makes the node paths in warnings relative to the root, like the
        // paths references use.
        Fill(root, data_.Root, parent && RectTransform::Of(*parent), "");
        // Must follow Fill: a reference may name a node that comes later in the template than the
        // component holding it.
        ResolveReferences(root);
        return root;
    }

    // Ties the path to the field being read at this moment, so it is meaningful only while a
    // Listening is alive. The slot is copied because the next Listening overwrites current_.
    void Defer(std::string path, detail::ReferenceResolver resolver) override {
        pending_.push_back({current_, std::move(path), resolver});
    }

private:
    // Remembers how to reach a value, not its address: a list may move its elements as it grows,
    // so the element is looked up by Index when the reference is resolved.
    struct FieldSlot {
        void* Owner = nullptr;
        const reflect::FieldInfo* Field = nullptr;
        int Index = -1;  // an element of a list field
        std::string Where;
    };
    struct Pending {
        FieldSlot Slot;
        std::string Path;
        detail::ReferenceResolver Resolver;
    };

    // Listens for references while one value is read.
    class Listening {
    public:
        // The former sink is saved before it is replaced and put back by the destructor, so early
        // returns and exceptions restore it, and a build started inside another hands the thread
        // back to the outer one.
        Listening(Builder& builder, FieldSlot slot) : previous_(currentSink) {
            builder.current_ = std::move(slot);
            currentSink = &builder;
        }
        ~Listening() { currentSink = previous_; }

    private:
        detail::ReferenceSink* previous_;
    };

    // The key decides which warnings count as the same. It holds the template's path, so the same
    // mistake in two templates has two keys.
    void Warn(const std::string& key, const std::string& message) {
        LogWarningOnce("template:" + data_.Path + ":" + key, "Template '" + data_.Path + "': " + message);
    }

    // Works depth first, with the rect ahead of the components and the children last. The place
    // grows by name, from "" at the root to "Panel" and then "Panel/Icon".
    void Fill(GameObject& go, const Json& node, bool parentHasRect, const std::string& where) {
        if (node.contains("tag")) go.SetTag(node["tag"].get<std::string>());
        // A rect is handed down: once a node has one, everything below it gets one too.
        const bool hasRect = node.contains("rect") || parentHasRect;
        if (hasRect) {
            RectTransform* rect = RectTransform::Of(go);
            if (!rect) rect = &go.AddComponent<RectTransform>();
            if (node.contains("rect")) ApplyRect(*rect, node["rect"], where);
        }
        if (node.contains("components")) {
            for (const Json& entry : node["components"]) AddComponent(go, entry, where);
        }
        if (node.contains("children")) {
            for (const Json& childNode : node["children"]) {
                GameObject& child = GameObject::Create(childNode.value("name", std::string("GameObject")), &go);
                // Even an active child stays asleep for now, because the root above it is
                // inactive. The root's own "active" is not applied here but by InstantiateWith.
                child.SetActive(childNode.value("active", true));
                // The node is asked again because its components may have brought a RectTransform
                // that hasRect does not know of.
                Fill(child, childNode, hasRect || RectTransform::Of(go), where.empty() ? child.Name() : where + "/" + child.Name());
            }
        }
    }

    void ApplyRect(RectTransform& rect, const Json& r, const std::string& where) {
        // A missing key leaves the current value alone; a malformed one does too, with a warning.
        auto vector2 = [&](const char* key, void (RectTransform::*set)(Vector2)) {
            if (!r.contains(key)) return;
            if (auto v = ReadVector2(r[key]))
                (rect.*set)(*v);
            else
                Warn(where + ":rect." + key, "node '" + where + "': rect." + key + " must be [x, y]");
        };
        vector2("anchorMin", &RectTransform::SetAnchorMin);
        vector2("anchorMax", &RectTransform::SetAnchorMax);
        vector2("pivot", &RectTransform::SetPivot);
        vector2("sizeDelta", &RectTransform::SetSizeDelta);
        vector2("anchoredPosition", &RectTransform::SetAnchoredPosition);
        // The calls run in this order whatever the order in the file, so offsets given together
        // with sizeDelta or anchoredPosition are applied after them.
        vector2("offsetMin", &RectTransform::SetOffsetMin);
        vector2("offsetMax", &RectTransform::SetOffsetMax);
        if (r.contains("scale")) {
            if (auto s = ReadVector3(r["scale"], 1))
                rect.SetLocalScale(*s);
            else
                Warn(where + ":rect.scale", "node '" + where + "': rect.scale must be a number or [x, y, z]");
        }
        if (r.contains("rotation")) {
            const Json& rotation = r["rotation"];
            // A plain number turns about z and has to be caught before ReadVector3, which would
            // make 90 into (90, 90, 0) instead of (0, 0, 90).
            if (rotation.is_number())
                rect.SetLocalEulerAngles(Vector3(0, 0, rotation.get<float>()));
            else if (auto e = ReadVector3(rotation, 0))
                rect.SetLocalEulerAngles(*e);
            else
                Warn(where + ":rect.rotation", "node '" + where + "': rect.rotation must be a number or [x, y, z]");
        }
    }

    void AddComponent(GameObject& go, const Json& entry, const std::string& where) {
        const std::string className = entry["class"].get<std::string>();
        Component* component = nullptr;
        // Fill has often given the node its RectTransform already; that one is reused, and
        // "fields" here are then written over what "rect" set.
        if (className == "RectTransform") {
            component = RectTransform::Of(go);
            if (!component) component = &go.AddComponent<RectTransform>();
        } else {
            component = ComponentClasses::Add(go, className);
        }
        // An unknown class costs only this component: the rest of the node and its children are
        // still built.
        if (!component) {
            Warn("class:" + className, "no component class '" + className + "' (node '" + where + "'); left out");
            return;
        }
        if (entry.contains("enabled")) component->SetEnabled(entry["enabled"].get<bool>());
        if (!entry.contains("fields") || entry["fields"].empty()) return;

        // typeid of the dereferenced pointer gives the object's real class, not Component, so the
        // description found is that of the derived type.
        const reflect::TypeInfo* type = ComponentClasses::Description(typeid(*component));
        if (!type) {
            Warn("undescribed:" + className, "'" + className + "' has no description; its fields are ignored");
            return;
        }
        // Gives the start of the complete object. With several bases the Component part may lie
        // elsewhere in it, and field addresses worked out from there would be off.
        void* self = dynamic_cast<void*>(component);
        for (const auto& [name, value] : entry["fields"].items()) {
            const std::string label = (where.empty() ? std::string() : where + " ") + className + "." + name;
            auto [field, owner] = FindField(*type, self, name);
            if (!field || !field->CanWrite()) {
                Warn("field:" + className + "." + name, "'" + className + "' has no field '" + name + "' (node '" + where + "')");
                continue;
            }
            std::string error;
            // A value that cannot be set is reported and the loop goes on, so one bad field does
            // not cost the others.
            if (!SetField(*field, owner, value, label, error)) Warn("value:" + label, label + ": " + error);
        }
    }

    // The field and the address of the part of self that declares it. A full
    // description (bases included) knows its chain; the component table's own
    // descriptions hold only the class's own fields.
    static std::pair<const reflect::FieldInfo*, void*> FindField(const reflect::TypeInfo& type, void* self,
                                                                 const std::string& name) {
        if (!type.Chain().empty()) {
            const reflect::FlatField* flat = type.FindField(name);
            if (!flat) return {nullptr, nullptr};
            // ChainAddresses writes one address for each class of the chain, hence the size. Level
            // then picks the part that declares the field: for Level 1 the owner is parts[1].
            std::vector<void*> parts(type.Chain().size());
            type.ChainAddresses(self, parts.data());
            return {flat->Field, parts[flat->Level]};
        }
        for (const reflect::FieldInfo& field : type.OwnFields())
            if (field.Name() == name) return {&field, self};
        return {nullptr, nullptr};
    }

    // Takes one of three ways: a custom value through its converter, a list of custom values
    // element by element, and everything else through the JSON reader. Only the first two listen
    // for references.
    bool SetField(const reflect::FieldInfo& field, void* owner, const Json& value, const std::string& where,
                  std::string& error) {
        const reflect::ValueType& type = field.Type();
        if (type.Kind == reflect::ValueKind::Custom) {
            auto scalar = ScalarOf(value);
            if (!scalar) {
                error = "expected a " + type.DisplayName + " as text or number";
                return false;
            }
            Listening listening(*this, {owner, &field, -1, where});
            // A converter that leaves a message counts as failed even if it returns true.
            return field.Write(owner, [&](void* slot) { return type.FromValue(slot, *scalar, error); }) && error.empty();
        }
        if (type.Kind == reflect::ValueKind::Array && type.Element().Kind == reflect::ValueKind::Custom) {
            if (!value.is_array()) {
                error = "expected a list";
                return false;
            }
            // All items are converted before the field is opened, so a list containing an object
            // or another list is refused with the old contents intact.
            std::vector<reflect::Value> scalars;
            for (const auto& item : value) {
                auto scalar = ScalarOf(item);
                if (!scalar) {
                    error = "expected a list of texts or numbers";
                    return false;
                }
                scalars.push_back(*scalar);
            }
            const reflect::ValueType& element = type.Element();
            return field.Write(owner, [&](void* slot) {
                type.Clear(slot);
                for (std::size_t i = 0; i < scalars.size(); ++i) {
                    void* item = type.Append(slot);
                    // Each element listens under its own index: in ["A", "B"] a reference to "B"
                    // is noted with Index 1 and later written to that element alone.
                    Listening listening(*this, {owner, &field, static_cast<int>(i), where});
                    if (!element.FromValue(item, scalars[i], error)) return false;
                }
                return true;
            });
        }
        const std::string text = Normalize(value, type).dump();
        json::JsonReadOptions options;
        // Members the template leaves out keep what they hold in the slot, so a template can set
        // one member of a struct without resetting its neighbours.
        options.Missing = json::MissingMembers::Keep;
        return field.Write(owner, [&](void* slot) {
            json::JsonResult read = json::JsonSerializer::Read(text, slot, type, options);
            if (!read) error = read.Message;
            return read.Ok;
        });
    }

    void ResolveReferences(GameObject& root) {
        for (const Pending& p : pending_) {
            // An empty path or "." means the template's root, which FindChild is not asked for.
            const bool self = p.Path.empty() || p.Path == ".";
            GameObject* node = self ? &root : root.FindChild(p.Path);
            if (!node) {
                Warn("ref:" + p.Slot.Where + ":" + p.Path, p.Slot.Where + ": no node '" + p.Path + "' in the template");
                continue;
            }
            bool found = false;
            const reflect::ValueType& type = p.Slot.Field->Type();
            // Goes through the field's Write again, as the first time, rather than through a
            // stored pointer. The callback returns true either way, so whether the node had a
            // fitting object is carried out in found.
            p.Slot.Field->Write(p.Slot.Owner, [&](void* slot) {
                void* target = p.Slot.Index < 0 ? slot : const_cast<void*>(type.At(slot, static_cast<std::size_t>(p.Slot.Index)));
                found = p.Resolver(target, node);
                return true;
            });
            if (!found)
                Warn("ref:" + p.Slot.Where + ":" + p.Path,
                     p.Slot.Where + ": node '" + p.Path + "' has nothing of the referenced type");
        }
    }

    const Template::Data& data_;
    FieldSlot current_;
    std::vector<Pending> pending_;
};

// Injection sits between building and activation, so components wake with both their fields and
// their dependencies in place. If it throws, the partly injected tree is destroyed and the caller
// gets null.
GameObject* InstantiateWith(const Template::Data& data, GameObject* parent, IResolver* resolver) {
    Builder builder(data);
    GameObject& root = builder.Build(parent);
    if (resolver) {
        try {
            root.InjectAll(*resolver);
        } catch (const std::exception& e) {
            Debug::LogError("Template '" + data.Path + "': injection failed: " + e.what());
            DestroyImmediate(&root);
            return nullptr;
        }
    }
    // With RootActive false the caller receives a complete but sleeping tree and decides when to
    // activate it.
    if (data.RootActive) root.SetActive(true);
    return &root;
}

}  // namespace

namespace detail {
ReferenceSink* CurrentReferenceSink() { return currentSink; }
// The sink is not owned. Whoever sets one must put the former one back before it dies, as
// Listening does.
void SetCurrentReferenceSink(ReferenceSink* sink) { currentSink = sink; }
}  // namespace detail

Template::Template(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Defined here because Data is complete only in this file, and unique_ptr needs the complete type
// to delete it.
Template::~Template() = default;

// Gives null on bad JSON or a bad shape, with the reason in error if the caller passed one.
std::shared_ptr<Template> Template::Parse(std::string_view json, std::string path, std::string* error) {
    // The last argument turns exceptions off; invalid text comes back as a discarded value
    // instead.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    auto data = std::make_unique<Data>();
    data->Path = std::move(path);
    data->Name = LastSegment(data->Path);
    std::string why;
    if (!ValidateNode(root, root.is_object() && root.contains("name") && root["name"].is_string()
                                ? root["name"].get<std::string>()
                                : data->Name,
                      data->NodeCount, why)) {
        if (error) *error = why;
        return nullptr;
    }
    // The root's "name" wins over the last part of the path. Reading it without a type test relies
    // on ValidateNode having passed.
    if (root.contains("name")) data->Name = root["name"].get<std::string>();
    data->RootActive = root.value("active", true);
    // Comes last because the lines above still read root.
    data->Root = std::move(root);
    return std::make_shared<Template>(std::move(data));
}

const std::string& Template::Name() const { return data_->Name; }
const std::string& Template::Path() const { return data_->Path; }
bool Template::RootActive() const { return data_->RootActive; }
// Affects instances made afterwards, for everyone sharing this template; existing ones stay as
// they are.
void Template::SetRootActive(bool active) { data_->RootActive = active; }
int Template::NodeCount() const { return data_->NodeCount; }

GameObject* Instantiate(const Template& original, GameObject* parent) {
    return InstantiateWith(original.GetData(), parent, nullptr);
}

GameObject* Instantiate(const Template& original, GameObject* parent, IResolver& resolver) {
    return InstantiateWith(original.GetData(), parent, &resolver);
}

}  // namespace engine
