#pragma once
// The component model: objects, components with an owner that destroys what
// it owns, names, component state, Loaded, and free notification.
//
// Destruction. A component's owner destroys it (last inserted first) when the
// owner goes, or at once through FreeComponent. Before a component is
// destroyed through its owner, it and everything it owns are marked
// csDestroying and every component that asked for a free notification is
// told (Notification with opRemove) while the dying object is still whole.
// A component destroyed some other way (a stack object, a unique_ptr) tells
// them from its base destructor instead. Either way no one keeps a pointer to
// it: both sides of a free notification forget each other.
//
// Notification. The owner hears of every component it takes and every one
// that leaves it (opInsert / opRemove), and the base Notification passes
// what it hears on to everything the owner owns, so siblings on one form
// learn of each other's end without asking.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dv {

class TObject {
 public:
  TObject() : alive_(std::make_shared<char>(0)) {}
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // Expires when the object is destroyed (for a component: as soon as its
  // destruction begins); bound handlers watch it.
  std::weak_ptr<void> LifetimeToken() const { return alive_; }

 protected:
  // Bound handlers go quiet from here on.
  void EndLifetime() { alive_.reset(); }

 private:
  std::shared_ptr<char> alive_;
};

// An object whose published properties can be stored in a form description
// (fonts, collection items, components).
class TPersistent : public TObject {};

enum TComponentStateFlag : std::uint8_t {
  csLoading = 1 << 0,
  csReading = 1 << 1,
  csDesigning = 1 << 2,
  csDestroying = 1 << 3,
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  // The owner (may be null) takes the component over when it is made with
  // MakeComponent; the constructor itself only records it.
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value) { name_ = value; }

  std::uint8_t ComponentState() const { return state_; }
  bool HasState(TComponentStateFlag flag) const { return (state_ & flag) != 0; }
  void SetState(TComponentStateFlag flag, bool on);
  // Puts this component and all it owns into (or out of) the designing state.
  void SetDesigning(bool on);

  // Run by the form reader once all properties are read and all references
  // resolved; clears csLoading. Overrides call the base first.
  virtual void Loaded();

  // Marks this component and all it owns csDestroying, and silences the
  // handlers bound to them (so no event reaches a half-destroyed object).
  // Destructors of derived classes may call it first so that their own
  // teardown sees the flag; the owner calls it before destroying an owned
  // component.
  void Destroying();

  // Asks AComponent to tell this one (through Notification) when it is
  // destroyed; the request goes both ways, so whichever dies first tells the
  // other.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  // AComponent was inserted into or removed from this component's owned
  // list, or (opRemove) a component this one asked about is being
  // destroyed. The base passes the news on to everything owned here.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // The component a stored description writes this one inside (a control's
  // parent, a menu item's menu); null for the owner. The reader hands each
  // component the one it was read inside.
  virtual TComponent* ParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* /*value*/) {}

  // Owned components, in the order they were inserted.
  int ComponentCount() const { return static_cast<int>(owned_.size()); }
  TComponent* Components(int index) const { return owned_.at(index).get(); }
  // The owned component with that name, compared without regard to ASCII
  // letter case (nullptr when none, or for an empty name).
  TComponent* FindComponent(std::string_view name) const;

  // Takes ownership; the component is destroyed with this one.
  TComponent& InsertComponent(std::unique_ptr<TComponent> component);
  // Gives ownership back (nullptr if not owned here).
  std::unique_ptr<TComponent> RemoveComponent(TComponent* component);
  // Destroys an owned component now (the free of a component with an owner).
  void FreeComponent(TComponent* component);

 protected:
  // Destroys everything owned, last first; derived destructors that need their
  // children gone before their own fields die call it first.
  void DestroyComponents();

 private:
  void Unlink(TComponent* other);
  // Tells the free-notification partners that this component is going and
  // forgets them.
  void SendFreeNotifications();
  // Destroys one component that has already left the owned list.
  static void Destroy(std::unique_ptr<TComponent> component);

  TComponent* owner_;
  std::string name_;
  std::uint8_t state_ = 0;
  std::vector<std::unique_ptr<TComponent>> owned_;
  std::vector<TComponent*> free_notifies_;  // not owned: both sides unlink
};

// Creates a component of class T owned by owner (which destroys it), with the
// owner passed to its constructor.
template <class T, class... Args>
T& MakeComponent(TComponent& owner, Args&&... args) {
  auto component = std::make_unique<T>(&owner, std::forward<Args>(args)...);
  T& result = *component;
  owner.InsertComponent(std::move(component));
  return result;
}

// ASCII letter case is ignored in names of components, classes and properties.
bool SameIdent(std::string_view a, std::string_view b);

}  // namespace dv
