/*
 * These tests cover the lifetime of singletons that are plain objects: creation on the first
 * Instance call, OnInit after storing, reset, construction through a token, and the text that
 * Justify returns. Counted writes its construction and initialisation to the shared journal, so
 * the tests can compare the exact order of steps. Instances and the hook are static, so the
 * fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/singletons/PlainSingleton.h"
#include "framework/singletons/SerializablePlainSingleton.h"

namespace singleton_test {

// Shared by all tests in the namespace, hence the clear in SetUp.
std::vector<std::string> journal;

class Counted : public PlainSingleton<Counted> {
public:
    Counted() { journal.push_back("constructed"); }
    // Starts at 0 and becomes 7 in OnInit, so reading 7 proves that OnInit ran.
    int Value = 0;

protected:
    void OnInit() override {
        // Already stored: reading Instance here must not make a second one.
        journal.push_back(&Instance() == this ? "init sees itself" : "init sees another");
        Value = 7;
    }
};

// Reachable only through the base's token.
class Hidden : public PlainSingleton<Hidden> {
public:
    explicit Hidden(Token) {}
};

class Table : public SerializablePlainSingleton<Table> {
public:
    explicit Table(Token) {}
    int Rows = 3;
};

class PlainSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Counted::ResetInstance();
    }
    void TearDown() override {
        Counted::ResetInstance();
        // An empty hook brings back the default writer, which puts out only the Id.
        Table::SetJustifyHook({});
        Table::ResetInstance();
    }
};

TEST_F(PlainSingletonTest, MadeOnFirstReadAndStoredBeforeOnInit) {
    EXPECT_FALSE(Counted::HasInstance());
    EXPECT_TRUE(journal.empty());

    Counted& first = Counted::Instance();
    EXPECT_EQ(&Counted::Instance(), &first);
    EXPECT_EQ(first.Value, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"constructed", "init sees itself"}));
}

TEST_F(PlainSingletonTest, ResetGivesAFreshInstanceOnTheNextRead) {
    Counted::Instance().Value = 99;
    Counted::ResetInstance();
    EXPECT_FALSE(Counted::HasInstance());

    // The 99 went away with the old object, and OnInit set 7 on the new one.
    EXPECT_EQ(Counted::Instance().Value, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"constructed", "init sees itself", "constructed", "init sees itself"}));
}

TEST_F(PlainSingletonTest, AClassWithAPrivateConstructorIsMadeThroughTheToken) {
    // The constructor needs a Token, so Hidden cannot be made without one.
    static_assert(!std::is_default_constructible_v<Hidden>);
    EXPECT_EQ(&Hidden::Instance(), &Hidden::Instance());
    Hidden::ResetInstance();
}

TEST_F(PlainSingletonTest, JustifyUsesTheInstalledWriterElseTheId) {
    Table& table = Table::Instance();
    table.Id = "Resources \"main\"";
    EXPECT_EQ(table.Justify(), R"({"Id":"Resources \"main\""})");

    // With Rows at 3 the hook returns {"Rows":3}, and ToString follows the hook too.
    Table::SetJustifyHook([](const Table& t) { return "{\"Rows\":" + std::to_string(t.Rows) + "}"; });
    EXPECT_EQ(table.Justify(), R"({"Rows":3})");
    EXPECT_EQ(table.ToString(), table.Justify());
}

}  // namespace singleton_test
