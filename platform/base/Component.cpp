#include "platform/base/Component.h"

#include <algorithm>

namespace dv {

bool SameIdent(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {}

TComponent::~TComponent() {
  Destroying();
  SendFreeNotifications();
  DestroyComponents();
  if (owner_ != nullptr) {
    // Destroyed without going through the owner: drop the owner's slot
    // without destroying us a second time.
    TComponent* owner = owner_;
    auto& list = owner->owned_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it != list.end()) {
      (void)it->release();
      list.erase(it);
      owner->Notification(this, TOperation::opRemove);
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

void TComponent::Destroying() {
  if (HasState(csDestroying)) return;
  state_ |= csDestroying;
  EndLifetime();
  for (auto& c : owned_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  // A component on its way out has no end left to report.
  if (HasState(csDestroying) || AComponent->HasState(csDestroying)) return;
  if (std::find(free_notifies_.begin(), free_notifies_.end(), AComponent) == free_notifies_.end())
    free_notifies_.push_back(AComponent);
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

void TComponent::SendFreeNotifications() {
  // One at a time: a receiver may destroy another partner, which then
  // unlinks itself from this list.
  while (!free_notifies_.empty()) {
    TComponent* other = free_notifies_.back();
    free_notifies_.pop_back();
    other->Unlink(this);
    other->Notification(this, TOperation::opRemove);
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // By index: a receiver may change the owned list.
  for (std::size_t i = 0; i < owned_.size(); ++i) owned_[i]->Notification(AComponent, Operation);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (auto& c : owned_)
    if (SameIdent(c->Name(), name)) return c.get();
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
  Notification(result.get(), TOperation::opRemove);
  return result;
}

void TComponent::Destroy(std::unique_ptr<TComponent> component) {
  component->Destroying();
  component->SendFreeNotifications();
  component.reset();
}

void TComponent::FreeComponent(TComponent* component) {
  if (component == nullptr) return;
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [component](auto& p) { return p.get() == component; });
  if (it == owned_.end()) return;
  // Partners hear of the end while the component is still whole; then it
  // leaves the owner (which tells the siblings) and goes.
  component->Destroying();
  component->SendFreeNotifications();
  Destroy(RemoveComponent(component));
}

void TComponent::DestroyComponents() {
  while (!owned_.empty()) {
    TComponent* last = owned_.back().get();
    last->Destroying();
    last->SendFreeNotifications();
    std::unique_ptr<TComponent> gone = std::move(owned_.back());
    owned_.pop_back();
    gone->owner_ = nullptr;
    Notification(last, TOperation::opRemove);
    Destroy(std::move(gone));
  }
}

}  // namespace dv
