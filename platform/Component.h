#pragma once
// The component model: objects, components with an owner that destroys what
// it owns, names, component state, Loaded, and free notification.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dv {

class TObject {
 public:
  TObject() : alive_(std::make_shared<char>(0)) {}
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // Expires when the object is destroyed; bound handlers watch it.
  std::weak_ptr<void> LifetimeToken() const { return alive_; }

 private:
  std::shared_ptr<char> alive_;
};

enum TComponentStateFlag : std::uint8_t {
  csLoading = 1 << 0,
  csReading = 1 << 1,
  csDesigning = 1 << 2,
  csDestroying = 1 << 3,
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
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

  // Run by the form reader once all properties are read.
  virtual void Loaded();

  // Asks AComponent to tell this one (through Notification) when it is destroyed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // Owned components, in the order they were inserted.
  int ComponentCount() const { return static_cast<int>(owned_.size()); }
  TComponent* Components(int index) const { return owned_.at(index).get(); }
  TComponent* FindComponent(const std::string& name) const;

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

}  // namespace dv
