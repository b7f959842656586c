#pragma once
// Frees large structures away from the user's thread: a million rows take
// most of a second to free, which the window would otherwise spend frozen.
// What is handed over must own everything it touches and tell nobody when it
// is destroyed; it is freed on one thread of its own, in the order handed over,
// and everything handed over is freed before the program ends.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace dv {

namespace detail {
// Frees a slice at a time: a thread freeing without pause holds the
// allocator's lock so often that the user's thread waits for it after all.
inline constexpr std::size_t kDiscardSlice = 1024;
struct Discarded {
  virtual ~Discarded() = default;
  // Frees some of what is held; true once all of it is freed.
  virtual bool FreeSome() = 0;
};
void DiscardLater(std::unique_ptr<Discarded> held);
}  // namespace detail

// While one is open the discarding thread waits: the user's thread is at work
// that allocates much (a listing), which freeing alongside would slow down.
class DiscardsHeld {
 public:
  DiscardsHeld();
  ~DiscardsHeld();
  DiscardsHeld(const DiscardsHeld&) = delete;
  DiscardsHeld& operator=(const DiscardsHeld&) = delete;
};

// Takes value and frees it later on the discarding thread.
template <class T>
void DiscardLater(T&& value) {
  struct Held final : detail::Discarded {
    explicit Held(std::remove_cvref_t<T>&& v) : value(std::move(v)) {}
    bool FreeSome() override {
      if constexpr (requires { value.pop_back(); }) {
        for (std::size_t i = 0; i < detail::kDiscardSlice && !value.empty(); ++i) value.pop_back();
        return value.empty();
      } else {
        return true;
      }
    }
    std::remove_cvref_t<T> value;
  };
  static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
  detail::DiscardLater(std::make_unique<Held>(std::move(value)));
}

}  // namespace dv
