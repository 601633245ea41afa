#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/keepers/Keeper.h"
#include "framework/keepers/KeeperItem.h"

namespace keepers_test {

// A row shaped like an inventory row: Active is true from the constructor,
// false is its type default.
class TestRow : public KeeperItem {
public:
    TestRow() = default;
    explicit TestRow(std::string id, float count = 0, std::string name = {}) {
        Id = std::move(id);
        Count = count;
        Name = std::move(name);
    }

    bool Active = true;
    float Count = 0;
    std::string Name;
    int32_t Level = 0;
    int64_t Big = 0;
    // Not described: set by the Validate hook.
    bool Validated = false;

    std::unique_ptr<KeeperItem> Clone() const override { return std::make_unique<TestRow>(*this); }
    void Validate() override {
        if (Name == "refuse") throw std::runtime_error("row refused");
        Validated = true;
    }

    static void Describe(engine::reflect::TypeBuilder<TestRow>& type) {
        type.Base<KeeperItem>()
            .Field("Active", &TestRow::Active)
            .Field("Count", &TestRow::Count)
            .Field("Name", &TestRow::Name)
            .Field("Level", &TestRow::Level)
            .Field("Big", &TestRow::Big);
    }
};

class TestRowKeeper final : public Keeper<TestRowKeeper, TestRow> {
public:
    explicit TestRowKeeper(Token) {}
    std::string DebugDescription;

    // The admission test, settable per test.
    std::function<bool(const ItemPtr&)> Admit;
    bool Validate(const ItemPtr& obj) override { return !Admit || Admit(obj); }
    bool InBatch() const { return UpdateStarted(); }
};

// A row type that keeps the base Clone.
class PlainRow : public KeeperItem {
public:
    int32_t Level = 0;
    static void Describe(engine::reflect::TypeBuilder<PlainRow>& type) {
        type.Base<KeeperItem>().Field("Level", &PlainRow::Level);
    }
};

class PlainRowKeeper final : public Keeper<PlainRowKeeper, PlainRow> {
public:
    explicit PlainRowKeeper(Token) {}
};

inline std::shared_ptr<TestRow> Row(std::string id, float count = 0, std::string name = {}) {
    return std::make_shared<TestRow>(std::move(id), count, std::move(name));
}

}  // namespace keepers_test
