/*
 * Checks the delivery rules of push streams: order, a single ending, disposal in the middle of a
 * push, operators, commands and subscriptions tied to an owner. A typical case subscribes
 * observers that append to a local log, pushes values and then compares the whole log, so a
 * missing, repeated or misplaced event fails equally. The logs are read right after the push with
 * no waiting, which means callbacks must run inside the call that sends the value. Several cases
 * end with HasObservers to show that a finished or disposed subscription has really left its
 * source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/rx/Rx.h"

using namespace engine;

namespace {

// Records everything a stream sends, as text, so tests compare whole histories.
template <typename T>
struct Recorder {
    std::vector<std::string> Events;
    // The three callbacks capture this, so the recorder has to stay alive and at the same address
    // for as long as a stream can call it.
    Observer<T> Get() {
        return Observer<T>{[this](const T& v) { Events.push_back(std::to_string(v)); },
                           [this](const StreamError& e) { Events.push_back("error:" + e.Message); },
                           [this] { Events.push_back("done"); }};
    }
};

using Events = std::vector<std::string>;

// Leaves the lifetime public so that a test can end it by hand, while AddTo sees only the owner
// interface.
class OwnerStub : public ILifetimeOwner {
public:
    Lifetime& GetLifetime() override { return lifetime; }
    Lifetime lifetime;
};

}  // namespace

TEST(RxSubject, DeliversInOrderAndEndsOnce) {
    Subject<int> subject;
    Recorder<int> early, late, afterEnd;
    subject.AsObservable().Subscribe(early.Get());
    subject.OnNext(1);
    // A plain subject replays no values: this observer joins after 1 and its history starts at 2.
    subject.AsObservable().Subscribe(late.Get());
    subject.OnNext(2);
    subject.OnCompleted();
    // The first ending is final, so neither this value nor the error below may add to a history.
    subject.OnNext(3);
    subject.OnError(StreamError{"ignored after completion"});
    subject.AsObservable().Subscribe(afterEnd.Get());

    EXPECT_EQ(early.Events, (Events{"1", "2", "done"}));
    EXPECT_EQ(late.Events, (Events{"2", "done"}));
    EXPECT_EQ(afterEnd.Events, (Events{"done"}));
    EXPECT_FALSE(subject.HasObservers());
}

TEST(RxSubject, ErrorReachesCurrentAndLateSubscribers) {
    Subject<int> subject;
    Recorder<int> before, after;
    subject.AsObservable().Subscribe(before.Get());
    subject.OnError(StreamError{"boom"});
    // The subject remembers how it ended, so a late subscriber gets the same error, message
    // included, instead of silence or a plain completion.
    subject.AsObservable().Subscribe(after.Get());
    EXPECT_EQ(before.Events, (Events{"error:boom"}));
    EXPECT_EQ(after.Events, (Events{"error:boom"}));

    // Nobody handles it: it still reaches the log.
    std::vector<std::string> logged;
    int listener = Debug::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            logged.push_back(line);
    });
    Subject<int> unhandled;
    // Only a value callback is given, which leaves the error without a handler.
    unhandled.Subscribe([](int) {});
    unhandled.OnError(StreamError{"lost connection"});
    // The listener writes to a local vector by reference, so it has to be removed before that
    // vector goes out of scope.
    Debug::RemoveListener(listener);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("lost connection"), std::string::npos);
}

TEST(RxSubject, DisposeIsIdempotentAndSafeDuringDelivery) {
    Subject<int> subject;
    std::vector<std::string> log;
    // Both handles are declared ahead of the callbacks because the first callback captures them by
    // reference; they are filled in before the first push.
    Subscription second;
    Subscription self;
    // The first subscriber disposes the second mid-push, and itself after value 2.
    self = subject.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        second.Dispose();
        if (v == 2) {
            self.Dispose();
            self.Dispose();
        }
        // Subscribing mid-push hears only later values.
        if (v == 1)
            subject.Subscribe([&](int w) { log.push_back("c" + std::to_string(w)); });
    });
    second = subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });

    // Push 1 logs a1, disposes the second subscriber before its turn, so no b is ever logged, and
    // adds c too late for this value. Push 2 logs a2, removes the first subscriber and reaches c.
    // Push 3 finds only c.
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_EQ(log, (Events{"a1", "a2", "c2", "c3"}));
    EXPECT_TRUE(self.IsDisposed());
    second.Dispose();

    Subscription empty;
    EXPECT_TRUE(empty.IsDisposed());
    empty.Dispose();
}

TEST(RxSubject, ObservableOutlivingSubjectCompletesAtOnce) {
    Observable<int> stream;
    Subscription kept;
    {
        // The inner scope destroys the subject while an observable and a subscription made from it
        // live on.
        Subject<int> subject;
        stream = subject.AsObservable();
        kept = stream.Subscribe([](int) {});
    }
    kept.Dispose();  // the subject is gone; nothing to touch
    Recorder<int> r;
    // The subject never called OnCompleted, yet subscribing to what is left of it must end at once
    // rather than wait for values that cannot come.
    stream.Subscribe(r.Get());
    EXPECT_EQ(r.Events, (Events{"done"}));
}

TEST(RxReactiveProperty, ReplaysCurrentValueAndSkipsEqualSets) {
    ReactiveProperty<int> property(5);
    Recorder<int> r;
    property.AsObservable().Subscribe(r.Get());
    // Subscribing already replayed 5, so this equal set is silent. The first 6 is sent, the second
    // is not, and the forced one is sent although nothing changed, giving 5, 6, 6.
    property.SetValue(5);
    property.SetValue(6);
    property.SetValue(6);
    property.SetValueAndForceNotify(6);
    EXPECT_EQ(property.Value(), 6);

    Recorder<int> late;
    property.AsObservable().Subscribe(late.Get());
    property.Dispose();
    EXPECT_EQ(r.Events, (Events{"5", "6", "6", "done"}));
    EXPECT_EQ(late.Events, (Events{"6", "done"}));
}

TEST(RxReactiveProperty, SetFromInsideACallbackReachesEveryone) {
    ReactiveProperty<int> property(0);
    std::vector<int> first, second;
    property.Subscribe([&](int v) {
        first.push_back(v);
        if (v == 1)
            property.SetValue(2);
    });
    property.Subscribe([&](int v) { second.push_back(v); });
    // Sending 1 to the first subscriber triggers SetValue(2) before the second has been served.
    // The nested call delivers 2 to both, then the outer one resumes and hands 1 to the second. A
    // subscriber that needs the current state must therefore read Value() and not trust the last
    // argument it received.
    property.SetValue(1);
    EXPECT_EQ(property.Value(), 2);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
    // The second subscriber sees the nested change first, then the value it was
    // being sent; each value it was sent is the one set at that moment.
    EXPECT_EQ(second, (std::vector<int>{0, 2, 1}));
}

TEST(RxOperators, ChainsFilterMapAndStop) {
    Subject<int> subject;
    std::vector<std::string> got;
    bool completed = false;
    subject.Where([](int v) { return v % 2 == 0; })
        .Select([](int v) { return "#" + std::to_string(v * 10); })
        .Take(2)
        .Subscribe([&](const std::string& s) { got.push_back(s); }, [&] { completed = true; });
    // Of 1 to 8, 2 becomes #20 and 4 becomes #40, which fills Take(2) and completes the chain; 6
    // and 8 find nobody listening.
    for (int i = 1; i <= 8; ++i)
        subject.OnNext(i);
    EXPECT_EQ(got, (Events{"#20", "#40"}));
    EXPECT_TRUE(completed);
    // Take let go of the subject once it had enough.
    EXPECT_FALSE(subject.HasObservers());

    Recorder<int> skipped;
    // Completing the earlier chain did not end the subject, so it can be used again. Skip drops 9,
    // and each repeat is compared only with the value just before it, which is why the final 1
    // passes although 1 was seen earlier.
    subject.Skip(1).DistinctUntilChanged().Subscribe(skipped.Get());
    for (int v : {9, 1, 1, 2, 2, 1})
        subject.OnNext(v);
    EXPECT_EQ(skipped.Events, (Events{"1", "2", "1"}));
}

TEST(RxOperators, FirstOfAPropertyEndsInsideSubscribe) {
    ReactiveProperty<int> property(7);
    Recorder<int> r;
    // The property replays 7 during Subscribe, so the chain finishes before the handle is even
    // returned; the handle must come back already disposed.
    Subscription s = property.First().Subscribe(r.Get());
    EXPECT_EQ(r.Events, (Events{"7", "done"}));
    EXPECT_TRUE(s.IsDisposed());
    EXPECT_FALSE(property.HasObservers());
    property.SetValue(8);
    EXPECT_EQ(r.Events.size(), 2u);

    Recorder<int> none;
    // With a count of zero the stream completes without letting the replayed value through.
    property.Take(0).Subscribe(none.Get());
    EXPECT_EQ(none.Events, (Events{"done"}));
}

TEST(RxOperators, UnitStreamsTakeCallbacksWithoutParameters) {
    Subject<Unit> pulses;
    int count = 0;
    pulses.Subscribe([&] { ++count; });
    Subject<int> numbers;
    // The number itself is dropped and only the fact that something was sent remains, so the
    // callback takes no argument.
    numbers.AsUnitObservable().Subscribe([&] { ++count; });
    pulses.OnNext(UnitValue);
    numbers.OnNext(3);
    EXPECT_EQ(count, 2);
}

TEST(RxReactiveCommand, ExecutesOnlyWhileAllowed) {
    ReactiveProperty<bool> ready(false);
    ReactiveCommand<int> command(ready.AsObservable(), true);
    std::vector<int> got;
    command.Subscribe([&](int v) { got.push_back(v); });
    EXPECT_FALSE(command.CanExecute().Value());  // the source's current value wins
    // A refused Execute returns false and pushes nothing, which is why 1 is absent from the list
    // checked at the end.
    EXPECT_FALSE(command.Execute(1));
    ready.SetValue(true);
    EXPECT_TRUE(command.Execute(2));

    ReactiveCommand<> click;
    int clicks = 0;
    click.Subscribe([&] { ++clicks; });
    click.Execute();
    // Without a source the command starts out allowed, and its CanExecute property can be set
    // directly to block the next click.
    click.CanExecute().SetValue(false);
    click.Execute();
    EXPECT_EQ(got, (std::vector<int>{2}));
    EXPECT_EQ(clicks, 1);
}

TEST(RxDisposables, AddToEndsWithOwner) {
    Subject<int> subject;
    int count = 0;
    auto onNext = [&](int) { ++count; };
    {
        CompositeDisposable bag;
        subject.Subscribe(onNext).AddTo(bag);
        subject.Subscribe(onNext).AddTo(bag);
        EXPECT_EQ(bag.Count(), 2u);
        // Both subscriptions count this push, giving 2. The push after the bag is disposed adds
        // nothing, as the third subscription was ended on being added.
        subject.OnNext(0);
        bag.Dispose();
        subject.Subscribe(onNext).AddTo(bag);  // added after Dispose: disposed at once
        subject.OnNext(0);
    }
    EXPECT_EQ(count, 2);

    OwnerStub owner;
    Lifetime lifetime;
    Subscription viaOwner = subject.Subscribe(onNext).AddTo(owner);
    subject.Subscribe(onNext).AddTo(lifetime);
    // Two live subscriptions raise the count from 2 to 4. Ending the owner leaves one, so the next
    // push makes 5, and the last push reaches nobody.
    subject.OnNext(0);
    owner.lifetime.End();
    EXPECT_TRUE(viaOwner.IsDisposed());
    subject.OnNext(0);
    lifetime.End();
    subject.OnNext(0);
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(RxDisposables, CompositeDestructorDisposesAndDropsFinishedEntries) {
    Subject<int> subject;
    auto bag = std::make_unique<CompositeDisposable>();
    // Each subscription is disposed right after joining the bag; these hundred dead entries must
    // not show up in Count.
    for (int i = 0; i < 100; ++i) {
        Subscription s = subject.Subscribe([](int) {});
        s.AddTo(*bag);
        s.Dispose();
    }
    Subscription live = subject.Subscribe([](int) {}).AddTo(*bag);
    EXPECT_EQ(bag->Count(), 1u);
    // Destroying the bag has to end the live subscription too, and the handle kept outside must
    // notice it.
    bag.reset();
    EXPECT_TRUE(live.IsDisposed());
    EXPECT_FALSE(subject.HasObservers());
}
