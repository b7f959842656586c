/*
 * Checks in which order components are destroyed, who is told about it, and when a bound event
 * stops calling its object. Probe writes into a log that the test owns, so most tests free
 * something and compare the log with the expected sequence. An entry starting with ~ comes from
 * Probe's destructor, a "hears" entry from its Notification. Freed through an owner, a component
 * is announced before its destructor runs; destroyed directly, it is announced after the body of
 * ~Probe. The event tests look at a call count or a flag instead.
 */
#include "platform/base/Component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"

namespace dv {
namespace {

// Logs its own destruction and every notification it hears.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::string name, std::vector<std::string>* log)
      : TComponent(owner), log_(log) {
    SetName(std::move(name));
  }
  // Runs before the TComponent part is torn down, so in a direct destruction this entry precedes
  // the notices sent to others.
  ~Probe() override { log_->push_back("~" + Name()); }

  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove) {
      // The dying component's name must still be readable here, even when its Probe part is
      // already gone.
      log_->push_back(Name() + " hears " + AComponent->Name() + " go");
      if (AComponent == watched) watched = nullptr;
    }
  }

  // Keeps a bare pointer and asks to be told when its target goes; Notification then clears it.
  // The request is what makes this work for two components without a common owner.
  void Watch(Probe* other) {
    watched = other;
    FreeNotification(other);
  }

  void Handler(TObject*) { ++calls; }

  Probe* watched = nullptr;
  int calls = 0;

 private:
  // Not owned. The log must outlive the probe, whose destructor still writes to it.
  std::vector<std::string>* log_;
};

// Keeps the order of the log and drops the "hears" entries. front() needs a non-empty line, which
// both kinds of entry guarantee.
std::vector<std::string> Destructions(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& line : log)
    if (line.front() == '~') out.push_back(line);
  return out;
}

TEST(Ownership, OwnerDestroysWhatItOwnsLastInsertedFirst) {
  std::vector<std::string> log;
  {
    // The inner block ends the owner's life before the log is read, so the destructions are all in
    // it.
    TComponent owner(nullptr);
    MakeComponent<Probe>(owner, "A", &log);
    Probe& b = MakeComponent<Probe>(owner, "B", &log);
    MakeComponent<Probe>(b, "B1", &log);
    MakeComponent<Probe>(owner, "C", &log);
    // B1 belongs to B and is not counted: A, B and C make 3.
    EXPECT_EQ(owner.ComponentCount(), 3);
  }
  // B's own child goes inside B's destruction, after B's destructor body.
  EXPECT_EQ(Destructions(log), (std::vector<std::string>{"~C", "~B", "~B1", "~A"}));
  // Those still there heard of each one that went.
  EXPECT_NE(std::find(log.begin(), log.end(), "A hears C go"), log.end());
}

TEST(Ownership, FreeComponentDestroysAtOnceAndLeavesTheRest) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  MakeComponent<Probe>(owner, "A", &log);
  Probe& b = MakeComponent<Probe>(owner, "B", &log);
  owner.FreeComponent(&b);
  EXPECT_EQ(log, (std::vector<std::string>{"A hears B go", "~B"}));
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0)->Name(), "A");
  EXPECT_EQ(owner.FindComponent("B"), nullptr);
  owner.FreeComponent(&b);  // no longer owned: nothing happens
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(Ownership, ComponentDestroyedDirectlyLeavesItsOwner) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  Probe& a = MakeComponent<Probe>(owner, "A", &log);
  MakeComponent<Probe>(owner, "B", &log);
  // Ownership passes to the returned pointer, so the reference a stays valid until mine is reset.
  std::unique_ptr<TComponent> mine = owner.RemoveComponent(&a);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(a.Owner(), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  mine.reset();
  EXPECT_EQ(log.back(), "~A");
}

TEST(Ownership, FindComponentIgnoresLetterCase) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  Probe& tree = MakeComponent<Probe>(owner, "DirTree1", &log);
  EXPECT_EQ(owner.FindComponent("dirtree1"), &tree);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Ownership, DestroyingMarksEverythingOwnedBeforeAnyDestructorRuns) {
  // The child looks at itself from its own destructor body, before its TComponent part is
  // destroyed, so the state it sees was set by the owner's destruction. The flag lives outside the
  // child to survive it.
  struct Child : TComponent {
    Child(TComponent* owner, bool* saw_flag) : TComponent(owner), saw(saw_flag) {}
    ~Child() override { *saw = Owner() == nullptr && HasState(csDestroying); }
    bool* saw;
  };
  bool saw = false;
  {
    TComponent owner(nullptr);
    MakeComponent<Child>(owner, &saw);
  }
  EXPECT_TRUE(saw);
}

// Free notification in both directions: whichever side dies first tells the
// other, and neither keeps a pointer to the dead one.
class FreeNotificationTest : public ::testing::Test {
 protected:
  // Declared before form, so it is destroyed after it: probes owned by form still log while the
  // fixture is torn down.
  std::vector<std::string> log;
  TComponent form{nullptr};
};

TEST_F(FreeNotificationTest, ReachesTheReferrerWhenTheReferencedDies) {
  auto list = std::make_unique<Probe>(nullptr, "List", &log);
  auto edit = std::make_unique<Probe>(nullptr, "Edit", &log);
  list->Watch(edit.get());
  edit.reset();
  EXPECT_EQ(list->watched, nullptr);
  // The notice comes second because edit is destroyed directly, not through an owner.
  EXPECT_EQ(log, (std::vector<std::string>{"~Edit", "List hears Edit go"}));
}

TEST_F(FreeNotificationTest, NoDanglingWhenTheReferrerDiesFirst) {
  auto list = std::make_unique<Probe>(nullptr, "List", &log);
  auto edit = std::make_unique<Probe>(nullptr, "Edit", &log);
  list->Watch(edit.get());
  list.reset();  // Edit must forget List, or it would call a dead object now
  edit.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"~List", "Edit hears List go", "~Edit"}));
}

TEST_F(FreeNotificationTest, ArrivesWhileTheDyingComponentIsStillWhole) {
  // Freed through its owner, the dying one is still of its own class when
  // the others hear of it.
  struct Typed : Probe {
    using Probe::Probe;
  };
  Probe& list = MakeComponent<Probe>(form, "List", &log);
  Typed& edit = MakeComponent<Typed>(form, "Edit", &log);
  struct Checker : TComponent {
    using TComponent::TComponent;
    void Notification(TComponent* c, TOperation op) override {
      // The cast succeeds only while the Typed part is alive; once its destructor has finished, it
      // would give null.
      if (op == TOperation::opRemove && c->Name() == "Edit")
        whole = dynamic_cast<Typed*>(c) != nullptr;
    }
    bool whole = false;
  };
  Checker checker(nullptr);
  // The checker has no owner, so it hears of edit only by asking.
  checker.FreeNotification(&edit);
  list.Watch(&edit);
  form.FreeComponent(&edit);
  EXPECT_TRUE(checker.whole);
  EXPECT_EQ(list.watched, nullptr);
}

TEST_F(FreeNotificationTest, SiblingsHearThroughTheOwnerWithoutAsking) {
  Probe& a = MakeComponent<Probe>(form, "A", &log);
  Probe& b = MakeComponent<Probe>(form, "B", &log);
  a.watched = &b;  // a plain reference, no FreeNotification
  form.FreeComponent(&b);
  EXPECT_EQ(a.watched, nullptr);
}

TEST_F(FreeNotificationTest, RemovedRequestIsNotDelivered) {
  auto list = std::make_unique<Probe>(nullptr, "List", &log);
  auto edit = std::make_unique<Probe>(nullptr, "Edit", &log);
  list->Watch(edit.get());
  list->RemoveFreeNotification(edit.get());
  edit.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"~Edit"}));
}

TEST(BoundEvent, GoesQuietWhenItsObjectDies) {
  std::vector<std::string> log;
  auto form = std::make_unique<Probe>(nullptr, "Form", &log);
  TNotifyEvent handler = TNotifyEvent::Bind(form.get(), &Probe::Handler);
  ASSERT_TRUE(handler);
  handler(nullptr);
  EXPECT_EQ(form->calls, 1);
  EXPECT_EQ(handler.Object(), form.get());
  form.reset();
  EXPECT_FALSE(handler);
  EXPECT_EQ(handler.Object(), nullptr);
}

TEST(BoundEvent, GoesQuietAsSoonAsTheDestructionOfItsObjectBegins) {
  // A child that fires an event at its owner while it is destroyed with it:
  // the owner's own part is already gone by then, so nothing may run.
  bool called_after_gone = false;
  struct Owner : TComponent {
    Owner(bool* flag) : TComponent(nullptr), called_after_gone(flag) {}
    // This body runs before the base destructor frees the children, so a call arriving from ~Child
    // would find gone already set.
    ~Owner() override { gone = true; }
    void Handler(TObject*) { *called_after_gone = *called_after_gone || gone; }
    bool* called_after_gone;
    bool gone = false;
  };
  struct Child : TComponent {
    using TComponent::TComponent;
    ~Child() override {
      // By now the handler must test false, although nobody has cleared it and the owner's memory
      // still exists.
      if (on_gone) on_gone(this);
    }
    TNotifyEvent on_gone;
  };
  {
    Owner owner(&called_after_gone);
    MakeComponent<Child>(owner).on_gone = TNotifyEvent::Bind(&owner, &Owner::Handler);
  }
  EXPECT_FALSE(called_after_gone);
}

TEST(BoundEvent, UnassignedAndFreeHandlers) {
  TNotifyEvent none;
  EXPECT_FALSE(none);
  int calls = 0;
  TNotifyEvent free = [&calls](TObject*) { ++calls; };
  ASSERT_TRUE(free);
  free(nullptr);
  EXPECT_EQ(calls, 1);
  // A null Object() does not mean unassigned: a plain lambda has no object to follow, yet it can
  // be called.
  EXPECT_EQ(free.Object(), nullptr);
}

}  // namespace
}  // namespace dv
