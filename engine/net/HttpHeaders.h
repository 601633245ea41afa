#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Header fields in arrival order; names compare without regard to letter case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    void Add(std::string name, std::string value);
    // Replaces every field of that name.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);
    bool Has(std::string_view name) const;
    // The first value of that name.
    std::optional<std::string> Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;
    void Clear() { fields_.clear(); }

    std::size_t Size() const { return fields_.size(); }
    bool Empty() const { return fields_.empty(); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    static bool NamesEqual(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields_;
};

}  // namespace engine
