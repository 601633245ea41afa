/*
 * Checks what each InjectionExtensions helper binds, when the objects are built and who owns them.
 * The small classes ahead of the fixture count builds, initialisations and disposals in globals,
 * which the tests read around Start, Resolve and Dispose. Bindings are installed before their
 * container starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/time/IGameRule.h"
#include "framework/time/IGameTickRule.h"
#include "framework/time/TimeData.h"

using Utils::InjectionExtensions;

namespace {

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};
class IOther {
public:
    virtual ~IOther() = default;
};

// Set to zero by the fixture before each test, since globals outlive the container that changed
// them.
int built = 0;
int initialized = 0;

// IGreeter is declared through BoundInterfaces, while IOther is left out, so a container knows it
// only if the install call lists it.
class Greeter : public IGreeter, public IOther {
public:
    using BoundInterfaces = Utils::Interfaces<IGreeter>;
    Greeter() { ++built; }
    void Initialize() { ++initialized; }
    std::string Greet() override { return "hello"; }
};

class TickRule : public IGameTickRule, public IGameRule {
public:
    void GameTick(float deltaTime) override { deltas.push_back(deltaTime); }
    std::vector<float> deltas;
};

class Item {
public:
    virtual ~Item() = default;
    virtual int Kind() const = 0;
};
class FirstItem : public Item {
public:
    int Kind() const override { return 1; }
};
class SecondItem : public Item {
public:
    int Kind() const override { return 2; }
};
// Shares no base with Item or IGreeter, so a transient array has to put null in its place.
class NotAnItem {};

int itemsDisposed = 0;
class DisposedItem : public Item {
public:
    int Kind() const override { return 3; }
    void Dispose() { ++itemsDisposed; }
};

// The name comes from the factory's caller and the bus from the container, so a filled Bus proves
// that created objects are injected.
class Model {
public:
    explicit Model(std::string name) : Name(std::move(name)) {}
    void Construct(engine::di::SignalBus& bus) { Bus = &bus; }
    std::string Name;
    engine::di::SignalBus* Bus = nullptr;
};

class InjectionExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { built = initialized = 0; }
    engine::di::Container container;
};

TEST_F(InjectionExtensionsTest, InstallServiceBindsOneInstanceToItselfAndItsInterfacesBuiltAtStart) {
    InjectionExtensions::InstallService<Greeter, IOther>(container);
    EXPECT_EQ(built, 0);
    container.Start();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(initialized, 1);
    Greeter& self = container.Resolve<Greeter>();
    // With two base classes the interface parts of a Greeter can lie at different addresses, so
    // self is cast before the pointers are compared.
    EXPECT_EQ(&container.Resolve<IGreeter>(), static_cast<IGreeter*>(&self)) << "declared interface";
    EXPECT_EQ(&container.Resolve<IOther>(), static_cast<IOther*>(&self)) << "listed interface";
    EXPECT_EQ(built, 1);
}

TEST_F(InjectionExtensionsTest, InstallModelWaitsForFirstUseAndBindServiceToInterfaceDoesNot) {
    InjectionExtensions::InstallModel<Greeter>(container);
    container.Start();
    // Start leaves a model unbuilt; the first Resolve builds it and later ones return the same
    // object, so the count stops at 1.
    EXPECT_EQ(built, 0);
    EXPECT_EQ(container.Resolve<IGreeter>().Greet(), "hello");
    EXPECT_EQ(&container.Resolve<IGreeter>(), &container.Resolve<IGreeter>());
    EXPECT_EQ(built, 1);

    engine::di::Container other;
    InjectionExtensions::BindServiceToInterface<IGreeter, Greeter>(other);
    other.Start();
    // The counter is shared by both containers, so 2 means one more build, made by Start before
    // any Resolve.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(other.Resolve<IGreeter>().Greet(), "hello");
}

TEST_F(InjectionExtensionsTest, InstallDataModelMakesANewInjectedObjectPerCall) {
    Signals::InstallSignals(container);
    InjectionExtensions::InstallDataModel<std::string, Model>(container);
    container.Start();
    auto& factory = container.Resolve<engine::di::Factory<Model, std::string>>();
    auto first = factory.Create("first");
    auto second = factory.Create("second");
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->Name, "second");
    EXPECT_EQ(first->Bus, &container.Resolve<engine::di::SignalBus>());
}

TEST_F(InjectionExtensionsTest, InstallTransientArrayResolvesTheListedTypesInOrderEveryTime) {
    InjectionExtensions::InstallTransientArray<Item>(container);
    // A second array type in the same container must not add entries to the first, which has to
    // stay empty.
    InjectionExtensions::InstallTransientArray<IGreeter, Greeter, NotAnItem>(container);
    engine::di::Container items;
    InjectionExtensions::InstallTransientArray<Item, SecondItem, FirstItem, NotAnItem>(items);
    container.Start();
    items.Start();

    EXPECT_TRUE(container.Resolve<Utils::TransientArray<Item>>().empty()) << "no types, no entries";

    auto& first = items.Resolve<Utils::TransientArray<Item>>();
    auto& second = items.Resolve<Utils::TransientArray<Item>>();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->Kind(), 2);
    EXPECT_EQ(first[1]->Kind(), 1);
    EXPECT_EQ(first[2], nullptr) << "a type that is not an Item";
    EXPECT_NE(&first, &second);
    EXPECT_NE(first[0], second[0]) << "new objects on each injection";
}

TEST_F(InjectionExtensionsTest, ATransientArrayCreatedForACallerTakesItsEntriesWithIt) {
    InjectionExtensions::InstallTransientArray<Item, FirstItem, DisposedItem>(container);
    container.Start();
    itemsDisposed = 0;
    {
        // Create gives the caller ownership. When the block ends, the array and its two entries
        // go; only DisposedItem has a Dispose, so the count becomes 1.
        engine::di::Owned<Utils::TransientArray<Item>> array = container.Create<Utils::TransientArray<Item>>();
        ASSERT_EQ(array->size(), 2u);
        EXPECT_EQ((*array)[1]->Kind(), 3);
    }
    EXPECT_EQ(itemsDisposed, 1);
    container.Dispose();
    EXPECT_EQ(itemsDisposed, 1) << "the container kept neither the array nor its entries";
}

TEST_F(InjectionExtensionsTest, BindToGameTickHandsEachTicksDeltaToTheRule) {
    engine::di::SignalBus bus;
    Signals::InstallSignals(bus);
    container.Bind<engine::di::SignalBus>().FromInstance(bus);
    container.Bind<TickRule>().AsSingle();
    InjectionExtensions::BindToGameTick<TickRule>(container);
    container.Start();
    TimeData data;
    data.DeltaTime = 0.05f;
    // The signal carries a pointer to data, which is changed and sent again. Recording 0.05 and
    // then 12.5 shows that the rule reads the delta while Fire runs; read later, both would be
    // 12.5.
    bus.Fire(GameSignals::TimeTick(&data));
    data.DeltaTime = 12.5f;
    bus.Fire(GameSignals::TimeTick(&data));
    EXPECT_EQ(container.Resolve<TickRule>().deltas, (std::vector<float>{0.05f, 12.5f}));

    // The bus is a local and dies before the container member, so the container is disposed here,
    // while there is still a bus to unsubscribe from.
    container.Dispose();
    EXPECT_EQ(bus.SubscriberCount<GameSignals::TimeTick>(), 0u) << "the tick ends with the container";
}

}  // namespace
