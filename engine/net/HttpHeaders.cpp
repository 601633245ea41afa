/*
 * Stores header fields in a plain vector and finds them by linear search, with NamesEqual deciding
 * every match. Add keeps duplicates, so repeated fields such as Set-Cookie survive and GetAll
 * returns them in order.
 */
#include "engine/net/HttpHeaders.h"

#include <algorithm>

namespace engine {

bool HttpHeaders::NamesEqual(std::string_view a, std::string_view b) {
    // Folds only ASCII letters, 'A' (65) to 'a' (97), so the result does not depend on the locale.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

void HttpHeaders::Add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

void HttpHeaders::Set(std::string name, std::string value) {
    // Remove must run while name is still intact, before Add moves it. The new field goes to the
    // end.
    Remove(name);
    Add(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& f) { return NamesEqual(f.first, name); });
}

bool HttpHeaders::Has(std::string_view name) const { return Get(name).has_value(); }

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& f : fields_)
        if (NamesEqual(f.first, name)) return f.second;
    return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& f : fields_)
        if (NamesEqual(f.first, name)) values.push_back(f.second);
    return values;
}

}  // namespace engine
