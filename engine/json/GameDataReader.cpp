/*
 * Walks game-data text as parser events, building a DOM for one row at a time instead of for the
 * whole file. Read hands a Walker to the parser; outside rows its callbacks keep the path and the
 * class name up to date, and inside a row they forward each token to row_. When the row's
 * outermost object closes, the handler gets it as a JsonRow, which reads its members through
 * FromJsonValue. A callback that returns false stops the parse, and the reason is left in result_.
 */
#include "engine/json/GameDataReader.h"

#include "engine/json/JsonValue.h"
#include "engine/json/OrderedDomBuilder.h"

namespace engine::json {

namespace {

// Follows the token stream with the block depth and the current class name,
// and captures each row as a DOM of its own.
class Walker {
public:
    using number_integer_t = OrderedJson::number_integer_t;
    using number_unsigned_t = OrderedJson::number_unsigned_t;
    using number_float_t = OrderedJson::number_float_t;
    using string_t = OrderedJson::string_t;
    using binary_t = OrderedJson::binary_t;

    // Only a reference is kept, so the handler must outlive the walk; Read runs the whole walk
    // within one call.
    explicit Walker(const GameDataRowHandler& handler) : handler_(handler) {}

    bool null() { return Scalar([&] { return row_.null(); }); }
    bool boolean(bool v) { return Scalar([&] { return row_.boolean(v); }); }
    bool number_integer(number_integer_t v) { return Scalar([&] { return row_.number_integer(v); }); }
    bool number_unsigned(number_unsigned_t v) { return Scalar([&] { return row_.number_unsigned(v); }); }
    bool number_float(number_float_t v, const string_t& s) { return Scalar([&] { return row_.number_float(v, s); }); }
    // JSON text has no binary values, so this is not expected from a text parse.
    bool binary(binary_t&) { return false; }
    bool string(string_t& v) {
        if (capturing_ > 0) return row_.string(v);
        NextValue();
        if (expectingType_) {
            className_ = v;
            expectingType_ = false;
        }
        return true;
    }
    bool key(string_t& k) {
        if (capturing_ > 0) return row_.key(k);
        // A level is always open here: keys come only inside an object, and start_object pushed
        // one for it.
        path_.back().Key = k;
        // Keys outside rows belong to a block (depth 1).
        expectingType_ = depth_ == 1 && k == "Type";
        return true;
    }
    bool start_object(std::size_t n) {
        if (capturing_ > 0) {
            ++capturing_;
            return row_.start_object(n);
        }
        // Counts this object in the enclosing array first, so that the path rendered below has the
        // right index.
        NextValue();
        if (expectingType_) return TypeNotText();
        if (depth_ >= 1) {
            rowPath_ = RenderPath();
            // Counts the objects and arrays open inside the row, itself included; the row ends
            // when this is back at 0.
            capturing_ = 1;
            row_.Reset();
            return row_.start_object(n);
        }
        ++depth_;
        path_.push_back({});
        return true;
    }
    bool end_object() {
        if (capturing_ > 0) {
            row_.end_object();
            if (--capturing_ == 0) return FinishRow();
            return true;
        }
        --depth_;
        path_.pop_back();
        return true;
    }
    bool start_array(std::size_t n) {
        if (capturing_ > 0) {
            ++capturing_;
            return row_.start_array(n);
        }
        NextValue();
        if (expectingType_) return TypeNotText();
        Level level;
        level.IsArray = true;
        path_.push_back(std::move(level));
        return true;
    }
    bool end_array() {
        if (capturing_ > 0) {
            // Cannot reach 0 here, because a row starts with an object and that closes last.
            --capturing_;
            return row_.end_array();
        }
        path_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        row_.parse_error(position, token, e);
        result_ = JsonResult::Failure(row_.Error());
        return false;
    }

    const JsonResult& Result() const { return result_; }

private:
    struct Level {
        bool IsArray = false;
        // NextValue raises this before each element, so the first one gets index 0.
        std::ptrdiff_t Index = -1;
        std::string Key;
    };

    template <typename F>
    bool Scalar(F forward) {
        if (capturing_ > 0) return forward();
        NextValue();
        if (expectingType_) return TypeNotText();
        return true;
    }

    void NextValue() {
        if (!path_.empty() && path_.back().IsArray) ++path_.back().Index;
    }

    bool TypeNotText() {
        std::string path = RenderPath();
        result_ = JsonResult::Failure(path + ": \"Type\" must be a text naming a keeper class", path);
        return false;
    }

    // For a root array at index 0, the key Items and an array at index 3 this gives
    // "[0].Items[3]". A block's level adds nothing until it has a key.
    std::string RenderPath() const {
        std::string text;
        for (const Level& l : path_) {
            if (l.IsArray) {
                text += '[';
                text += std::to_string(l.Index);
                text += ']';
            } else if (!l.Key.empty()) {
                if (!text.empty()) text += '.';
                text += l.Key;
            }
        }
        return text;
    }

    bool FinishRow() {
        // The JsonRow points into row_, which the next row reuses, so a handler must not keep it
        // after returning.
        JsonRow row(&row_.Root(), rowPath_);
        JsonResult handled = handler_(className_, row);
        if (handled) return true;
        result_ = std::move(handled);
        return false;
    }

    const GameDataRowHandler& handler_;
    detail::OrderedDomBuilder row_;
    std::vector<Level> path_;
    std::string className_;
    std::string rowPath_;
    // Either 0 or 1: an object met at depth 1 becomes a row and is counted in capturing_ instead.
    int depth_ = 0;
    int capturing_ = 0;
    bool expectingType_ = false;
    JsonResult result_;
};

}  // namespace

JsonResult JsonRow::Populate(void* target, const reflect::ValueType& type, const JsonReadOptions& options) const {
    // The row's path goes in as the prefix, so an error in a member Cost reads "[0].Items[3].Cost:
    // ...".
    return FromJsonValue(*static_cast<const OrderedJson*>(json_), target, type, options, path_);
}

std::string JsonRow::Text() const { return DumpJson(*static_cast<const OrderedJson*>(json_)); }

JsonResult GameDataReader::Read(std::string_view text, const GameDataRowHandler& handler) {
    Walker walker(handler);
    bool ok = OrderedJson::sax_parse(text.begin(), text.end(), &walker);
    if (ok) return JsonResult::Success();
    // The parse failed but no reason was recorded, as when row_ itself refuses a token.
    if (walker.Result()) return JsonResult::Failure("malformed JSON");
    return walker.Result();
}

}  // namespace engine::json
