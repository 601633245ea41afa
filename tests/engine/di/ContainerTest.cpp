/*
 * Drives the dependency container through binding, resolving, starting, disposing, child
 * containers, signals and factories, and judges it mostly by an event log. The tracked types
 * append to one global log and bump static build counters, state that outlives a single test. A
 * test binds types, then resolves or starts, and compares the log with the exact order it expects.
 * Types with a Construct method get their dependencies through its parameters, and the interface
 * types show that pointers are cast correctly between contracts.
 */
#include "engine/di/Container.h"
#include "engine/di/Factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::di {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What the test objects did, in order: "new A", "init A", "dispose A".
std::vector<std::string> events;

// Each letter makes a distinct type with its own Built counter, so A and B can be bound and
// counted apart. Building logs by itself, while init and dispose are logged only when the
// container or a holder calls them, which lets a test tell the three stages apart.
template <char Name>
struct Tracked {
    static inline int Built = 0;
    Tracked() {
        ++Built;
        events.push_back(std::string("new ") + Name);
    }
    void Initialize() { events.push_back(std::string("init ") + Name); }
    void Dispose() { events.push_back(std::string("dispose ") + Name); }
};

using A = Tracked<'A'>;
using B = Tracked<'B'>;
using C = Tracked<'C'>;

// Needs A and C: they must be built first.
struct NeedsAC : Tracked<'N'> {
    A* a = nullptr;
    C* c = nullptr;
    // Its arguments are resolved after the base constructor has logged "new N", so the log shows N
    // before A and C although both exist by the time this body runs.
    void Construct(A& depA, C& depC) {
        a = &depA;
        c = &depC;
    }
};

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
struct ICounter {
    virtual ~ICounter() = default;
    virtual int Count() = 0;
};
// Two bases so that casting to the second one moves the pointer.
struct Greeter : IGreeter, ICounter {
    int calls = 0;
    std::string Greet() const override { return "hello"; }
    // Changes state on each call, so a count of 1 shows that the call reached this very object and
    // that no earlier call did.
    int Count() override { return ++calls; }
};
struct OtherGreeter : IGreeter {
    std::string Greet() const override { return "other"; }
};
struct UsesGreeter {
    IGreeter* greeter = nullptr;
    ICounter* counter = nullptr;
    // Keeps the addresses so that a test can compare them with the bound object. With one Greeter
    // behind both contracts the two pointers differ in value yet belong to the same object.
    void Construct(IGreeter& g, ICounter& c) {
        greeter = &g;
        counter = &c;
    }
};

class ContainerTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture, and with it a new container, for each test, but the
    // log and the counters are global and would carry over from the test before.
    void SetUp() override {
        events.clear();
        A::Built = B::Built = C::Built = NeedsAC::Built = 0;
    }
    // As a fixture member it outlives the locals of a test body, so a child container held in a
    // local is destroyed before this parent.
    Container container;
};

TEST_F(ContainerTest, SingleIsBuiltOnFirstUseAndOnlyOnce) {
    container.Bind<A>().AsSingle();
    container.Start();
    // A plain AsSingle binding is lazy: Start builds only non-lazy bindings and what they need, so
    // the count is still 0 here.
    EXPECT_EQ(A::Built, 0);
    A& first = container.Resolve<A>();
    A& second = container.Resolve<A>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(A::Built, 1);
}

TEST_F(ContainerTest, TransientIsFreshEachTimeAndOwnedByTheContainer) {
    container.Bind<A>().AsTransient();
    A& first = container.Resolve<A>();
    A& second = container.Resolve<A>();
    EXPECT_NE(&first, &second);
    container.Dispose();
    // Start was not called, so there are no init events, yet Dispose reaches both objects because
    // Resolve left them in the container's ownership.
    EXPECT_THAT(events, ElementsAre("new A", "new A", "dispose A", "dispose A"));
}

TEST_F(ContainerTest, CreateHandsATransientToItsCallerWhoDisposesIt) {
    container.Bind<A>().AsTransient();
    container.Start();
    {
        // Create passes ownership to the caller, unlike Resolve. The container has started, so
        // each object is initialized before it is handed over and "init A" directly follows its
        // "new A".
        Owned<A> first = container.Create<A>();
        Owned<A> second = container.Create<A>();
        EXPECT_NE(first.get(), second.get());
        EXPECT_THAT(events, ElementsAre("new A", "init A", "new A", "init A"));
        // Drops the build events so that the check after the block sees just what the two holders
        // log as they leave scope.
        events.clear();
    }
    EXPECT_THAT(events, ElementsAre("dispose A", "dispose A")) << "gone with their holders";

    // A holder still held when the container goes is disposed once, by the holder.
    Owned<A> kept = container.Create<A>();
    events.clear();
    container.Dispose();
    EXPECT_TRUE(events.empty()) << "the container kept none of them";
    kept.Reset();
    // The first Reset empties the holder, so this one finds nothing to dispose and the log keeps a
    // single entry.
    kept.Reset();
    EXPECT_THAT(events, ElementsAre("dispose A"));
}

TEST_F(ContainerTest, CreateFollowsContractsAndParentsAndRefusesWhatIsNotTransient) {
    // One transient binding serves two contracts, so Create can be asked for either IGreeter or
    // ICounter. It sits in the parent, while the Create calls below go through the scene.
    container.Bind<IGreeter>().To<Greeter>().AsTransient().WithInterfaces<ICounter>();
    container.Bind<B>().AsSingle();
    container.Bind<C>().FromInstance(std::make_unique<C>());
    std::unique_ptr<Container> scene = container.CreateChild();
    scene->Bind<UsesGreeter>().AsTransient();
    container.Start();
    scene->Start();

    Owned<ICounter> counter = scene->Create<ICounter>();
    EXPECT_EQ(counter->Count(), 1) << "the pointer is cast to the second base";
    Owned<IGreeter> greeter = scene->Create<IGreeter>();
    EXPECT_EQ(greeter->Greet(), "hello");
    // The typed holder converts to Owned<void>, so a caller can keep an object without naming its
    // type.
    Owned<void> any = scene->Create<UsesGreeter>();
    EXPECT_NE(any.get(), nullptr);

    // The unary plus turns each lambda into a plain function pointer; without it the three
    // closures would have three types and could not share one list. They cover a single (B), an
    // instance (C) and a type with no binding (A).
    for (auto create : {+[](Container& c) { c.Create<B>(); }, +[](Container& c) { c.Create<C>(); },
                        +[](Container& c) { c.Create<A>(); }}) {
        EXPECT_THROW(create(*scene), ResolveError);
    }
    try {
        scene->Create<B>();
    } catch (const ResolveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("not bound AsTransient"));
    }
}

TEST_F(ContainerTest, StartBuildsNonLazyInBindingOrderDependenciesFirstThenInitializes) {
    // Start builds the non-lazy B and then N, which pulls in A and C. Objects are complete in the
    // order B, A, C, N, but Initialize follows the Bind calls: B, N, A, C. N's Initialize
    // therefore runs before that of the A it depends on, and must not count on A being
    // initialized.
    container.Bind<B>().AsSingleNonLazy();
    container.Bind<NeedsAC>().NonLazy();
    container.Bind<A>().AsSingle();  // lazy, but needed at start
    container.Bind<C>().AsSingle();  // lazy, but needed at start
    EXPECT_TRUE(events.empty());
    container.Start();
    // N is injected with A and C before it counts as built; Initialize waits until
    // every non-lazy object exists, then follows binding order.
    EXPECT_THAT(events, ElementsAre("new B", "new N", "new A", "new C", "init B", "init N", "init A", "init C"));
    NeedsAC& n = container.Resolve<NeedsAC>();
    EXPECT_EQ(n.a, &container.Resolve<A>());
    EXPECT_EQ(n.c, &container.Resolve<C>());
}

TEST_F(ContainerTest, ObjectBuiltAfterStartIsInitializedAtOnceAndOnlyOnce) {
    container.Bind<A>().AsSingle();
    container.Start();
    // Once the container has started there is no later pass to wait for, so this Resolve also
    // initializes. The next one returns the same object and logs nothing.
    container.Resolve<A>();
    container.Resolve<A>();
    container.Start();  // a second start changes nothing
    EXPECT_THAT(events, ElementsAre("new A", "init A"));
}

TEST_F(ContainerTest, DisposeRunsInReverseBuildOrderOnceAndEndsLifetimes) {
    // Has no Dispose method; the container reaches it through ILifetimeOwner and ends the lifetime
    // it returns.
    struct Service : ILifetimeOwner {
        Lifetime lifetime;
        Lifetime& GetLifetime() override { return lifetime; }
    };
    bool lifetimeEnded = false;
    container.Bind<Service>().NonLazy();
    container.Bind<NeedsAC>().NonLazy();
    // With no scope call a binding is a lazy single, so N gets the same C that the container later
    // disposes.
    container.Bind<C>();
    container.Bind<A>();
    container.Start();
    container.Resolve<Service>().lifetime.Add([&] { lifetimeEnded = true; });
    events.clear();
    container.Dispose();
    container.Dispose();
    // N takes A and then C, so the objects are complete in the order A, C, N and go in the order
    // N, C, A. N can still use its dependencies while it is disposed.
    EXPECT_THAT(events, ElementsAre("dispose N", "dispose C", "dispose A"));
    EXPECT_TRUE(lifetimeEnded);
    // After disposal TryResolve gives null; it does not build a fresh A from the binding.
    EXPECT_EQ(container.TryResolve<A>(), nullptr);
}

TEST_F(ContainerTest, WithInterfacesHandsOutTheSameObjectThroughEveryContract) {
    container.Bind<Greeter>().AsSingle().WithInterfaces<IGreeter, ICounter>();
    container.Bind<UsesGreeter>();
    Greeter& greeter = container.Resolve<Greeter>();
    UsesGreeter& user = container.Resolve<UsesGreeter>();
    EXPECT_EQ(user.greeter, static_cast<IGreeter*>(&greeter));
    // The cast to the second base moves the pointer, so this would fail if the container passed on
    // the Greeter address unadjusted.
    EXPECT_EQ(user.counter, static_cast<ICounter*>(&greeter));
    EXPECT_EQ(user.counter->Count(), 1);
    // The count raised through ICounter shows in the Greeter itself, so both contracts lead to one
    // object and not to two.
    EXPECT_EQ(greeter.calls, 1);
}

TEST_F(ContainerTest, ToBindsAnInterfaceToAClassThatKeepsItsOtherContracts) {
    container.Bind<ICounter>().To<Greeter>().AsSingle().WithInterfaces<IGreeter>();
    ICounter& counter = container.Resolve<ICounter>();
    EXPECT_EQ(counter.Count(), 1);
    EXPECT_EQ(container.Resolve<IGreeter>().Greet(), "hello");
    // The downcast is valid because the bound class is Greeter; Greet leaves calls alone, so it is
    // still 1 from the Count above.
    EXPECT_EQ(static_cast<Greeter&>(counter).calls, 1);
    EXPECT_FALSE(container.HasBinding<Greeter>());  // only the listed contracts
}

TEST_F(ContainerTest, InstancesAndFactories) {
    Greeter shared;
    // Passed by reference, the object is borrowed and must outlive its use by the container. The
    // unique_ptr on the next line hands ownership over instead.
    container.Bind<Greeter>().FromInstance(shared);
    container.Bind<A>().FromInstance(std::make_unique<A>());
    int factoryCalls = 0;
    container.Bind<IGreeter>().FromFactory([&](Container&) {
        ++factoryCalls;
        return std::make_unique<OtherGreeter>();
    });
    EXPECT_EQ(&container.Resolve<Greeter>(), &shared);
    EXPECT_EQ(container.Resolve<IGreeter>().Greet(), "other");
    // A factory binding is a single too unless told otherwise: the first result is kept, so the
    // factory is not called again.
    container.Resolve<IGreeter>();
    EXPECT_EQ(factoryCalls, 1);
    // A was built back at its Bind line, so Start adds only the init event for it.
    container.Start();
    container.Dispose();
    // The owned instance gets the lifecycle; the borrowed one is left alone.
    EXPECT_THAT(events, ElementsAre("new A", "init A", "dispose A"));
}

TEST_F(ContainerTest, ResolveAllKeepsBindingOrderParentFirst) {
    container.Bind<OtherGreeter>().WithInterfaces<IGreeter>();
    container.Bind<Greeter>().WithInterfaces<IGreeter>();
    auto child = container.CreateChild();
    // The child adds a third greeter. Asked through the child, the list holds the parent's two in
    // binding order, "other" and "hello", and then the child's "other".
    child->Bind<OtherGreeter>().WithInterfaces<IGreeter>();
    std::vector<std::string> greetings;
    for (IGreeter* greeter : child->ResolveAll<IGreeter>()) greetings.push_back(greeter->Greet());
    EXPECT_THAT(greetings, ElementsAre("other", "hello", "other"));
    // ResolveAll treats a contract without bindings as an empty list, not as an error.
    EXPECT_TRUE(container.ResolveAll<ICounter>().empty());
    // Several bindings for one contract: asking for one is a wiring error.
    EXPECT_THROW(container.Resolve<IGreeter>(), ResolveError);
}

TEST_F(ContainerTest, ChildResolvesItselfFirstThenItsParent) {
    container.Bind<IGreeter>().To<Greeter>();
    container.Bind<A>();
    auto child = container.CreateChild();
    // Binding a contract again in a child hides the parent's binding. It does not count as a
    // duplicate, as two bindings in one container would.
    child->Bind<IGreeter>().To<OtherGreeter>();
    child->Bind<UsesGreeter>();  // its ICounter is only in the parent: missing
    EXPECT_EQ(child->Resolve<IGreeter>().Greet(), "other");
    EXPECT_EQ(container.Resolve<IGreeter>().Greet(), "hello");
    EXPECT_EQ(&child->Resolve<A>(), &container.Resolve<A>());
    // Lookup goes from child to parent and not back, so the parent knows nothing of what the child
    // binds.
    EXPECT_EQ(container.TryResolve<UsesGreeter>(), nullptr);
}

TEST_F(ContainerTest, ChildIsTornDownBeforeItsParent) {
    container.Bind<A>().NonLazy();
    container.Start();
    auto child = container.CreateChild();
    child->Bind<B>().NonLazy();
    child->Start();
    container.Dispose();
    EXPECT_THAT(events, ElementsAre("new A", "init A", "new B", "init B", "dispose B", "dispose A"));
    // Disposing the parent also cuts the child's link to it, so the child can be destroyed later
    // without following a dangling pointer.
    EXPECT_EQ(child->Parent(), nullptr);
    child.reset();  // no second dispose, no touch of the parent
    EXPECT_EQ(events.size(), 6u);
}

// Declared ahead because each of the two Construct signatures names the other type.
struct CycleA;
struct CycleB {
    void Construct(CycleA&) {}
};
struct CycleA {
    void Construct(CycleB&) {}
};
// Stands outside the cycle but leads into it, so the message must show the way in as well as the
// loop: Root, CycleA, CycleB and CycleA again.
struct Root {
    void Construct(CycleA&) {}
};

TEST_F(ContainerTest, WiringErrorsNameTheChain) {
    container.Bind<Root>().NonLazy();
    container.Bind<CycleA>();
    container.Bind<CycleB>();
    try {
        container.Start();
        FAIL() << "a cycle must not start";
    } catch (const ResolveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Cycle in bindings: engine::di::(anonymous namespace)::Root -> "
                                            "engine::di::(anonymous namespace)::CycleA -> "
                                            "engine::di::(anonymous namespace)::CycleB -> "
                                            "engine::di::(anonymous namespace)::CycleA"));
    }

    Container other;
    other.Bind<UsesGreeter>();
    other.Bind<IGreeter>().To<OtherGreeter>();
    try {
        other.Resolve<UsesGreeter>();
        FAIL() << "ICounter is not bound";
    } catch (const ResolveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("No binding for engine::di::(anonymous namespace)::ICounter (needed by "
                                            "engine::di::(anonymous namespace)::UsesGreeter)"));
    }
    // A missing binding is null from TryResolve, where Resolve throws.
    EXPECT_EQ(other.TryResolve<ICounter>(), nullptr);
    // The failed build leaves the container usable.
    other.Bind<ICounter>().To<Greeter>();
    // The UsesGreeter binding that failed above now builds, so a failed attempt is not remembered.
    EXPECT_NE(other.Resolve<UsesGreeter>().counter, nullptr);
}

TEST_F(ContainerTest, UnbuildableBindingsAreClearErrors) {
    struct NeedsArgument {
        explicit NeedsArgument(int) {}
    };
    // Three bindings that compile but cannot yield an object: an abstract type with no class
    // behind it, a class without a default constructor, and a factory that returns null. Each
    // fails when it is resolved, not when it is bound.
    container.Bind<IGreeter>();
    container.Bind<NeedsArgument>();
    container.Bind<ICounter>().FromFactory([](Container&) { return std::unique_ptr<ICounter>(); });
    EXPECT_THROW(container.Resolve<IGreeter>(), ResolveError);
    EXPECT_THROW(container.Resolve<NeedsArgument>(), ResolveError);
    try {
        container.Resolve<ICounter>();
        FAIL();
    } catch (const ResolveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("returned nothing"));
    }
}

TEST_F(ContainerTest, InstantiateAndInjectResolveConstructWithoutBinding) {
    struct WithArgs {
        int value;
        IGreeter* greeter = nullptr;
        explicit WithArgs(int v) : value(v) {}
        void Construct(IGreeter& g) { greeter = &g; }
    };
    container.Bind<IGreeter>().To<Greeter>();
    // The caller supplies the constructor argument, here 7, and the container supplies what
    // Construct asks for. The result belongs to the caller and leaves no binding behind.
    std::unique_ptr<WithArgs> made = container.Instantiate<WithArgs>(7);
    EXPECT_EQ(made->value, 7);
    EXPECT_EQ(made->greeter, &container.Resolve<IGreeter>());
    EXPECT_FALSE(container.HasBinding<WithArgs>());

    WithArgs existing(1);
    container.Inject(existing);
    EXPECT_EQ(existing.greeter, made->greeter);
}

TEST_F(ContainerTest, ConstructTakesListsAndTheContainerItself) {
    struct Dispatcher {
        std::vector<IGreeter*> greeters;
        Container* container = nullptr;
        // A vector of pointers is filled with every binding of the contract, here both from the
        // parent. The Container parameter needs no binding and receives the child, where
        // Dispatcher is bound.
        void Construct(const std::vector<IGreeter*>& all, Container& c) {
            greeters = all;
            container = &c;
        }
    };
    container.Bind<Greeter>().WithInterfaces<IGreeter>();
    container.Bind<OtherGreeter>().WithInterfaces<IGreeter>();
    auto child = container.CreateChild();
    child->Bind<Dispatcher>();
    Dispatcher& dispatcher = child->Resolve<Dispatcher>();
    // Stops the test when the size is wrong, since the next lines index both entries.
    ASSERT_EQ(dispatcher.greeters.size(), 2u);
    EXPECT_EQ(dispatcher.greeters[0]->Greet(), "hello");
    EXPECT_EQ(dispatcher.greeters[1]->Greet(), "other");
    EXPECT_EQ(dispatcher.container, child.get());
}

struct GameStarted {};
struct Tick {
    float Delta = 0;
};
struct TimeService {
    static inline int Built = 0;
    int starts = 0;
    float elapsed = 0;
    TimeService() { ++Built; }
    // A bound method may leave out the signal, as here, or take it by const reference, as OnTick
    // does.
    void OnGameStarted() { ++starts; }
    void OnTick(const Tick& tick) { elapsed += tick.Delta; }
};
// Fires while the container starts: signal bindings must already listen.
struct StartsTheGame {
    SignalBus* bus = nullptr;
    void Construct(SignalBus& b) { bus = &b; }
    void Initialize() { bus->Fire<GameStarted>(); }
};

TEST_F(ContainerTest, SignalBindingsCallAServiceResolvedOnFirstUse) {
    // The fixture resets only the tracked types, so this counter has to be cleared here.
    TimeService::Built = 0;
    container.Bind<SignalBus>();
    container.Bind<TimeService>();
    container.Bind<StartsTheGame>().NonLazy();
    container.BindSignal<GameStarted>().ToMethod(&TimeService::OnGameStarted);
    container.BindSignal<Tick>().ToMethod(&TimeService::OnTick);
    SignalBus& bus = container.Resolve<SignalBus>();
    bus.DeclareSignal<GameStarted>();
    bus.DeclareSignal<Tick>();
    bus.Fire(Tick{1});  // not started: nobody listens yet
    EXPECT_EQ(TimeService::Built, 0);
    // Builds StartsTheGame, whose Initialize fires GameStarted. That signal is the first use of
    // TimeService and builds it, which is why starts is 1 afterwards.
    container.Start();
    bus.Fire(Tick{0.5f});
    bus.Fire(Tick{0.25f});
    TimeService& time = container.Resolve<TimeService>();
    EXPECT_EQ(TimeService::Built, 1);
    EXPECT_EQ(time.starts, 1);
    // 0.5 + 0.25 = 0.75; the Tick of 1 fired before the start would have made it 1.75.
    EXPECT_FLOAT_EQ(time.elapsed, 0.75f);
    SignalBus survivor;  // the bus outlives this container when bound in a parent
    survivor.DeclareSignal<Tick>();
    Container scene;
    scene.Bind<SignalBus>().FromInstance(survivor);
    scene.BindSignal<Tick>().ToMethod(&TimeService::OnTick);
    scene.Start();
    EXPECT_EQ(survivor.SubscriberCount<Tick>(), 1u);
    // The scene only borrows the bus, so it must take its subscription back, or the bus would go
    // on calling into a disposed container.
    scene.Dispose();
    EXPECT_EQ(survivor.SubscriberCount<Tick>(), 0u);
}

TEST_F(ContainerTest, FactoryMakesANewInjectedObjectPerCall) {
    struct View {
        std::string label;
        IGreeter* greeter = nullptr;
        explicit View(std::string text) : label(std::move(text)) {}
        void Construct(IGreeter& g) { greeter = &g; }
    };
    using ViewFactory = Factory<View, std::string>;
    container.Bind<IGreeter>().To<Greeter>();
    // The factory is bound like any other type. Its parameters after View are the arguments of
    // Create, while the greeter comes from the container.
    container.Bind<ViewFactory>();
    auto first = container.Resolve<ViewFactory>().Create("one");
    auto second = container.Resolve<ViewFactory>().Create("two");
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->label, "two");
    EXPECT_EQ(first->greeter, &container.Resolve<IGreeter>());

    // What a factory makes is initialised, and disposed when its holder goes.
    container.Bind<Factory<A>>();
    // The container has not been started, yet "init A" is logged: the factory initializes what it
    // makes itself, unlike a Resolve before Start.
    Owned<A> made = container.Resolve<Factory<A>>().Create();
    // Assigning an empty holder disposes the held object now, before the log is checked.
    made = Owned<A>();
    EXPECT_THAT(events, ElementsAre("new A", "init A", "dispose A"));
}

}  // namespace
}  // namespace engine::di
