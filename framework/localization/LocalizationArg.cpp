/*
 * Turns a localization argument into text, either whole through ToString or one named field at a
 * time through FieldText. A set type marks an object argument, which is read by reflection;
 * otherwise the scalar holds the value.
 */
#include "framework/localization/LocalizationArg.h"

#include <variant>

#include "engine/reflect/Fields.h"
#include "engine/text/NumberFormatter.h"

namespace {

// A null value gives empty text. The field is passed along because an enum arrives as a plain
// int64_t, and only the field's type can supply its name; a number without a name is printed as
// digits.
std::string ValueText(const engine::reflect::FieldInfo& field, const engine::reflect::Value& value) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return engine::text::ToString(v);
            } else if constexpr (std::is_same_v<V, engine::DateTime>) {
                return engine::text::FormatArg(v).ToString();
            } else {
                // An enum shows its name, as the data spells it.
                if constexpr (std::is_same_v<V, int64_t>) {
                    if (field.Type().Kind == engine::reflect::ValueKind::Enum)
                        if (const std::string* name = field.Type().Enum()->NameOf(v)) return *name;
                }
                return engine::text::ToString(v);
            }
        },
        value);
}

}  // namespace

std::string LocalizationArg::ToString() const {
    if (type) return ownText(typed);
    return scalar.ToString();
}

std::optional<std::string> LocalizationArg::FieldText(std::string_view name) const {
    // A scalar has no fields. No value here means there is no such field, while a field that holds
    // null returns an empty string.
    if (!type) return std::nullopt;
    const engine::reflect::FlatField* found = type->FindField(name);
    // Fields only: a described property is no public field.
    if (!found || found->Field->IsProperty()) return std::nullopt;
    std::optional<engine::reflect::Value> value = engine::reflect::GetValue(*type, object, name);
    if (!value) return std::nullopt;
    return ValueText(*found->Field, *value);
}
