#pragma once
// Bound handlers: an event fires only when assigned, and a handler bound to a
// component never runs once that component is destroyed.

#include <functional>
#include <memory>
#include <string>

namespace dv {

class TObject;

template <class Sig>
class Event;

template <class R, class... Args>
class Event<R(Args...)> {
 public:
  Event() = default;
  Event(std::nullptr_t) {}  // NOLINT: "unassigned", as in OnX = nullptr
  // A free handler (tests, lambdas). It is never guarded.
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, Event>>>
  Event(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT

  // A handler that is a method of an object: it goes quiet when the object dies.
  template <class T, class M>
  static Event Bind(T* object, M method) {
    Event e;
    e.fn_ = [object, method](Args... args) -> R {
      return (object->*method)(std::forward<Args>(args)...);
    };
    e.object_ = object;
    e.token_ = object->LifetimeToken();
    e.guarded_ = true;
    return e;
  }

  // Assigned, and its object (if any) still alive.
  explicit operator bool() const { return fn_ && (!guarded_ || !token_.expired()); }

  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }

  // The object a bound handler calls, or nullptr.
  const void* Object() const { return guarded_ && !token_.expired() ? object_ : nullptr; }

  // The name of the published method a stored form bound this handler to
  // (empty for any other handler); the form writer stores the event by it.
  const std::string& MethodName() const { return method_name_; }
  Event& SetMethodName(std::string name) {
    method_name_ = std::move(name);
    return *this;
  }

 private:
  std::function<R(Args...)> fn_;
  std::string method_name_;
  const void* object_ = nullptr;
  std::weak_ptr<void> token_;
  bool guarded_ = false;
};

using TNotifyEvent = Event<void(TObject* Sender)>;
using TDirChangeEvent = Event<void(TObject* Sender, const std::string& ChangedDir)>;

}  // namespace dv
