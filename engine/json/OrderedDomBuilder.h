#pragma once

// Engine-internal: builds an OrderedJson from nlohmann's SAX events, keeping
// member order and repeated members without the linear duplicate search that
// ordered_json's own parser does for every member (quadratic on wide objects).

#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace engine::json::detail {

class OrderedDomBuilder {
public:
    using number_integer_t = OrderedJson::number_integer_t;
    using number_unsigned_t = OrderedJson::number_unsigned_t;
    using number_float_t = OrderedJson::number_float_t;
    using string_t = OrderedJson::string_t;
    using binary_t = OrderedJson::binary_t;

    bool null() { return Add(OrderedJson(nullptr)); }
    bool boolean(bool v) { return Add(OrderedJson(v)); }
    bool number_integer(number_integer_t v) { return Add(OrderedJson(v)); }
    bool number_unsigned(number_unsigned_t v) { return Add(OrderedJson(v)); }
    bool number_float(number_float_t v, const string_t&) { return Add(OrderedJson(v)); }
    bool string(string_t& v) { return Add(OrderedJson(std::move(v))); }
    bool binary(binary_t&) { return false; }
    bool start_object(std::size_t) {
        OrderedJson* node = AddNode(OrderedJson(OrderedJson::value_t::object));
        stack_.push_back(Frame{node, {}});
        return true;
    }
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        // Moved in once, into exactly enough room: ordered_map's pairs have a const
        // key, so growing it would deep-copy every member already in it.
        Frame& frame = stack_.back();
        auto& object = frame.Node->get_ref<OrderedJson::object_t&>();
        object.reserve(frame.Members.size());
        for (auto& member : frame.Members) object.emplace_back(std::move(member.first), std::move(member.second));
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        OrderedJson* node = AddNode(OrderedJson(OrderedJson::value_t::array));
        stack_.push_back(Frame{node, {}});
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
        if (auto cut = error_.find("] "); error_.rfind("[json.exception", 0) == 0 && cut != std::string::npos)
            error_ = error_.substr(cut + 2);
        return false;
    }

    OrderedJson& Root() { return root_; }
    const std::string& Error() const { return error_; }
    // Ready for another value.
    void Reset() {
        root_ = OrderedJson();
        stack_.clear();
        started_ = false;
    }
    bool Done() const { return started_ && stack_.empty(); }

private:
    bool Add(OrderedJson value) {
        AddNode(std::move(value));
        return true;
    }
    OrderedJson* AddNode(OrderedJson value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            started_ = true;
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.Node->is_array()) {
            auto& array = top.Node->get_ref<OrderedJson::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        // Append without searching; an open member's address stays put because
        // its parent gains no members until it closes.
        top.Members.emplace_back(std::move(key_), std::move(value));
        return &top.Members.back().second;
    }

    // An open container; an object collects its members here until it closes.
    struct Frame {
        OrderedJson* Node;
        std::vector<std::pair<std::string, OrderedJson>> Members;
    };

    OrderedJson root_;
    std::vector<Frame> stack_;
    std::string key_;
    std::string error_;
    bool started_ = false;
};

}  // namespace engine::json::detail
