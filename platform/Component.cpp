/*
 * Keeps components in trees where an owner destroys what it holds, and lets unrelated components
 * hear of each other's end. Ownership is recorded in the owner's list and in the child's back
 * pointer, so a transfer updates both. A dying component first tells its listeners, then destroys
 * its children, then leaves its owner's list.
 */
#include "platform/Component.h"

#include <algorithm>

namespace dv {

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {}

TComponent::~TComponent() {
  state_ |= csDestroying;
  // Tell every component that asked to hear of our end, then forget them.
  auto notifies = std::move(free_notifies_);
  // A moved-from vector has no promised contents, so it is emptied here. The loop walks the local
  // list, which a listener calling RemoveFreeNotification cannot disturb.
  free_notifies_.clear();
  for (TComponent* other : notifies) {
    other->Unlink(this);
    other->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr && !owner_->HasState(csDestroying)) {
    // Destroyed without going through the owner: drop the owner's slot
    // without destroying us a second time.
    auto& list = owner_->owned_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it != list.end()) {
      (void)it->release();
      list.erase(it);
    }
  }
}

void TComponent::SetState(TComponentStateFlag flag, bool on) {
  if (on)
    state_ |= flag;
  else
    state_ &= static_cast<std::uint8_t>(~flag);
}

void TComponent::SetDesigning(bool on) {
  SetState(csDesigning, on);
  for (auto& c : owned_) c->SetDesigning(on);
}

void TComponent::Loaded() { SetState(csLoading, false); }

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  if (std::find(free_notifies_.begin(), free_notifies_.end(), AComponent) == free_notifies_.end())
    free_notifies_.push_back(AComponent);
  // The link is mutual, so whichever side dies first takes itself off the other's list. It also
  // means that both sides are told, not just the caller.
  auto& theirs = AComponent->free_notifies_;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  Unlink(AComponent);
  AComponent->Unlink(this);
}

void TComponent::Unlink(TComponent* other) {
  free_notifies_.erase(std::remove(free_notifies_.begin(), free_notifies_.end(), other),
                       free_notifies_.end());
}

void TComponent::Notification(TComponent* /*AComponent*/, TOperation /*Operation*/) {}

// Looks only at directly owned components and returns the first exact match; an empty name finds
// nothing, even an unnamed component.
TComponent* TComponent::FindComponent(const std::string& name) const {
  for (auto& c : owned_)
    if (!name.empty() && c->Name() == name) return c.get();
  return nullptr;
}

TComponent& TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
  component->owner_ = this;
  owned_.push_back(std::move(component));
  TComponent& inserted = *owned_.back();
  // The owner hears of every component it takes, as of every one that goes.
  Notification(&inserted, TOperation::opInsert);
  return inserted;
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [component](auto& p) { return p.get() == component; });
  if (it == owned_.end()) return nullptr;
  std::unique_ptr<TComponent> result = std::move(*it);
  owned_.erase(it);
  result->owner_ = nullptr;
  return result;
}

void TComponent::FreeComponent(TComponent* component) { RemoveComponent(component).reset(); }

void TComponent::DestroyComponents() {
  // Each child leaves the list before it dies, so its destructor may free siblings, and the
  // emptiness test is made afresh each round.
  while (!owned_.empty()) {
    std::unique_ptr<TComponent> last = std::move(owned_.back());
    owned_.pop_back();
    last->owner_ = nullptr;
    last.reset();
  }
}

}  // namespace dv
