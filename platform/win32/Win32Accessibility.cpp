/*
 * Lets assistive programs read a list view, its header and a status bar through Microsoft Active
 * Accessibility. Subclass procedures on the three windows answer WM_GETOBJECT for OBJID_CLIENT
 * with an object built over the system's standard one, which still answers what the object leaves
 * to it. The list's window also keeps a ListService as its subclass data, remembering the
 * description and focused row told last, so that repeats are dropped and description changes are
 * spaced out. ServeAccessibleList has to come before ListDescriptionChanged, which does nothing on
 * a window without that subclass; WM_NCDESTROY takes the hooks and the ListService away.
 */
#include "platform/win32/Win32Accessibility.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/win32/Win32Dispatch.h"

// After the Windows headers.
#include <ole2.h>
#include <oleacc.h>

namespace dv {
namespace {

// Windows tells subclasses apart by procedure and id together. The timer below may share a value
// with a subclass id because timer ids are a separate set.
constexpr UINT_PTR kListSubclass = 0x4441;
constexpr UINT_PTR kBarSubclass = 0x4442;
constexpr UINT_PTR kHeaderSubclass = 0x4443;
constexpr UINT_PTR kAnnounceTimer = 0x4441;
// The least time between two announced descriptions of a list; a change that comes sooner waits
// for the rest of it.
constexpr DWORD kAnnounceInterval = 1000;  // milliseconds

// Converts from the system's ANSI code page in two passes, one to measure and one to fill. The
// size is passed explicitly, so the length counts no terminator; SysAllocStringLen adds one
// itself. Empty text gives an allocated empty BSTR, and null means that the allocation failed.
BSTR ToBstr(std::string_view text) {
  const int length =
      ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  BSTR out = ::SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (out != nullptr && length > 0)
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, length);
  return out;
}

// A text answer: S_FALSE for none, as the system's own objects answer.
HRESULT Answer(std::string_view text, BSTR* out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = ToBstr(text);
  // The string now belongs to the caller, who has to free it.
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Strips blanks at both ends but no tabs or other white space. For "  Size " first is 2 and the
// last non-blank is at 5, so 5 - 2 + 1 = 4 characters remain. Text that is empty or all blanks has
// to leave early, as there is no position to count from.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// CHILDID_SELF is 0, which is why the child ids handed out here start at 1. A variant of another
// type is neither the object nor a child.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Overwrites the variant without clearing it, as fits an output parameter that holds nothing yet.
void SetI4(VARIANT* out, LONG value) {
  out->vt = VT_I4;
  out->lVal = value;
}

// Lets a unique_ptr hold a COM reference: the pointer's end gives the reference back instead of
// deleting the object.
struct Releaser {
  void operator()(IUnknown* p) const { p->Release(); }
};

// An accessible object of a window that answers some questions itself and
// hands the rest (the parent, where it is, navigation) to the system's own
// object of the window's client area. It outlives neither the window nor
// the control in what it answers: once either is gone it answers nothing.
class WindowObject : public IAccessible {
 public:
  // Takes over the caller's reference to standard without adding one. The control is watched
  // through a weak pointer to its lifetime token, so this object never keeps it alive.
  WindowObject(HWND hwnd, const TComponent& control, IAccessible* standard)
      : hwnd_(hwnd), alive_(control.LifetimeToken()), standard_(standard) {}
  // Has to be virtual: Release deletes kinds of this class through a WindowObject pointer.
  virtual ~WindowObject() = default;
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;

  // --- IUnknown ---
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three,
    // and asking for IUnknown gives the same address each time, as COM demands for identity.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // Copied out first, because refs_ is gone once the object has deleted itself.
    const long left = --refs_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // --- IDispatch: not offered ---
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // No type information is announced, which agrees with the E_NOTIMPL of the calls below.
    if (count != nullptr) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // --- IAccessible: the system's answers unless a kind says otherwise ---
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    // This pattern repeats below: the Gone() check comes first, then the question goes unchanged
    // to the system's object. Kinds override the ones they can answer better, and call back here
    // for what concerns the window as a whole.
    return Gone() ? E_FAIL : standard_->get_accParent(out);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
    return Gone() ? E_FAIL : standard_->get_accChildCount(out);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return Gone() ? E_FAIL : standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    return Gone() ? E_FAIL : standard_->get_accName(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return Gone() ? E_FAIL : standard_->get_accValue(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return Gone() ? E_FAIL : standard_->get_accDescription(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    return Gone() ? E_FAIL : standard_->get_accRole(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    return Gone() ? E_FAIL : standard_->get_accState(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return Gone() ? E_FAIL : standard_->get_accHelp(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return Gone() ? E_FAIL : standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return Gone() ? E_FAIL : standard_->get_accKeyboardShortcut(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    return Gone() ? E_FAIL : standard_->get_accFocus(out);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    return Gone() ? E_FAIL : standard_->get_accSelection(out);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return Gone() ? E_FAIL : standard_->get_accDefaultAction(child, out);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override {
    return Gone() ? E_FAIL : standard_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h,
                                        VARIANT child) override {
    return Gone() ? E_FAIL : standard_->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long how, VARIANT start, VARIANT* out) override {
    return Gone() ? E_FAIL : standard_->accNavigate(how, start, out);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
    return Gone() ? E_FAIL : standard_->accHitTest(x, y, out);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return Gone() ? E_FAIL : standard_->accDoDefaultAction(child);
  }
  // Names and values come from the control and cannot be set from outside, so these two are not
  // even forwarded.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 protected:
  // A client may hold the object long after the window has closed. The token tells that the
  // control has been destroyed, the window test that its handle has gone while the control lives
  // on. Overrides have to ask this before they touch their control, since they hold it by plain
  // reference, which would dangle.
  bool Gone() const { return alive_.expired() || !::IsWindow(hwnd_); }
  HWND Hwnd() const { return hwnd_; }

 private:
  // Starts at one for the creator's own reference, which AnswerObject holds in a unique_ptr with
  // Releaser.
  long refs_ = 1;
  HWND hwnd_;
  std::weak_ptr<void> alive_;
  std::unique_ptr<IAccessible, Releaser> standard_;
};

// An object whose children are simple elements (child id = place + 1) that
// the object itself tells of: none is an object of its own.
class SimpleChildrenObject : public WindowObject {
 public:
  using WindowObject::WindowObject;

  HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = Children();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // S_FALSE with a null object tells the client that the child exists but has no object of its
    // own, so it goes on asking this one with the child id. The object itself is not its own
    // child: id 0 gives E_INVALIDARG.
    return IsChild(child) ? S_FALSE : E_INVALIDARG;
  }

 protected:
  // The methods above call these two after their Gone() check, so an override may read its
  // control.
  virtual long Children() const = 0;
  virtual bool IsChild(const VARIANT& child) const = 0;
};

// The list: the rows are its simple children (child id = index + 1).
class ListObject final : public SimpleChildrenObject {
 public:
  // The list goes to the base for its lifetime token and is kept as a reference too; the token
  // guards the use of the reference.
  ListObject(HWND hwnd, const TCustomListView& list, IAccessible* standard)
      : SimpleChildrenObject(hwnd, list, standard), list_(list) {}

  long Children() const override { return list_.Items().Count(); }
  bool IsChild(const VARIANT& child) const override { return Row(child) != nullptr; }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (Gone()) return E_FAIL;
    if (IsSelf(child)) return WindowObject::get_accName(child, out);
    const TListItem* row = Row(child);
    if (row == nullptr) return E_INVALIDARG;
    // Column 0 is the row's name; the remaining columns make up its description.
    return Answer(list_.SpokenText(*row, 0), out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    if (Gone()) return E_FAIL;
    // The same text that Announce compares and tells, so a client that follows the event here
    // reads what the event was about.
    if (IsSelf(child)) return Answer(ListDescription(list_), out);
    const TListItem* row = Row(child);
    if (row == nullptr) return E_INVALIDARG;
    // The other columns, each with its header, as the system's lists read.
    std::string text;
    const TListColumns& columns = list_.Columns();
    // Starts at 1 because column 0 is already the name. Empty cells are left out together with
    // their header: cells "12 KB", "" and "Text" under Size, Date and Type read "Size: 12 KB,
    // Type: Text".
    for (int c = 1; c < columns.Count(); ++c) {
      const std::string cell = list_.SpokenText(*row, c);
      if (cell.empty()) continue;
      if (!text.empty()) text += ", ";
      text += Trimmed(columns.Item(c)->Caption()) + ": " + cell;
    }
    return Answer(text, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    if (!IsSelf(child) && Row(child) == nullptr) return E_INVALIDARG;
    SetI4(out, IsSelf(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (IsSelf(child)) return WindowObject::get_accState(child, out);
    if (out == nullptr) return E_POINTER;
    const TListItem* row = Row(child);
    if (row == nullptr) return E_INVALIDARG;
    LONG state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (list_.MultiSelect()) state |= STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE;
    if (row->Selected()) state |= STATE_SYSTEM_SELECTED;
    // The list remembers a focused row even while the keyboard is elsewhere, so the row counts as
    // focused only when the window has the focus as well.
    if (row == list_.ItemFocused() && ::GetFocus() == Hwnd()) state |= STATE_SYSTEM_FOCUSED;
    RECT area{};
    RECT client{};
    ::GetClientRect(Hwnd(), &client);
    // IntersectRect fails when nothing of the row lies within the client area, so a row that is
    // partly in view still counts as visible. A row for which the native list gives no rectangle
    // is reported as out of view too.
    if (!ListView_GetItemRect(Hwnd(), row->Index(), &area, LVIR_BOUNDS) ||
        !::IntersectRect(&area, &area, &client))
      state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    SetI4(out, state);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    // Without the keyboard focus the answer stays empty, even if a row is marked as focused in the
    // list.
    if (::GetFocus() != Hwnd()) return S_FALSE;
    const TListItem* focused = list_.ItemFocused();
    // With the focus in the window but on no row, the list itself is the answer.
    SetI4(out, focused != nullptr ? focused->Index() + 1 : CHILDID_SELF);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    const TListItem* selected = list_.Selected();
    if (selected == nullptr) return S_FALSE;
    SetI4(out, selected->Index() + 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h,
                                        VARIANT child) override {
    if (Gone()) return E_FAIL;
    if (IsSelf(child)) return WindowObject::accLocation(x, y, w, h, child);
    const TListItem* row = Row(child);
    if (row == nullptr) return E_INVALIDARG;
    if (x == nullptr || y == nullptr || w == nullptr || h == nullptr) return E_POINTER;
    // The native list gives client coordinates while accLocation answers in screen ones, so the
    // rectangle is mapped as two points and its far corner then turned into a size: top 20 and
    // bottom 38 give height 18 wherever the window stands. The outputs are not written until the
    // rectangle is known.
    RECT area{};
    if (!ListView_GetItemRect(Hwnd(), row->Index(), &area, LVIR_BOUNDS)) return S_FALSE;
    ::MapWindowPoints(Hwnd(), nullptr, reinterpret_cast<POINT*>(&area), 2);
    *x = area.left;
    *y = area.top;
    *w = area.right - area.left;
    *h = area.bottom - area.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    // The point comes in screen coordinates and the list tests in client ones. The index is
    // checked against the control's count as well, so that an id given out here is one that Row
    // accepts; a point on no row is left to the system's object.
    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    ::ScreenToClient(Hwnd(), &hit.pt);
    const int index = ListView_HitTest(Hwnd(), &hit);
    if (index < 0 || index >= list_.Items().Count()) return WindowObject::accHitTest(x, y, out);
    SetI4(out, index + 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long how, VARIANT start, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    const int count = list_.Items().Count();
    // Stays -1 for a direction that a row does not know, which ends in S_FALSE below like a step
    // past either end. With 5 rows, next from id 2 is index 1 + 1 = 2 and gives id 3, while next
    // from id 5 gives 5, which is out of range. In an empty list both the first and the last child
    // fail the same test.
    int to = -1;
    if (IsSelf(start)) {
      if (how == NAVDIR_FIRSTCHILD)
        to = 0;
      else if (how == NAVDIR_LASTCHILD)
        to = count - 1;
      else
        return WindowObject::accNavigate(how, start, out);
    } else {
      const TListItem* row = Row(start);
      if (row == nullptr) return E_INVALIDARG;
      if (how == NAVDIR_NEXT || how == NAVDIR_DOWN)
        to = row->Index() + 1;
      else if (how == NAVDIR_PREVIOUS || how == NAVDIR_UP)
        to = row->Index() - 1;
    }
    if (to < 0 || to >= count) return S_FALSE;
    SetI4(out, to + 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    if (Gone()) return E_FAIL;
    if (IsSelf(child)) return WindowObject::get_accDefaultAction(child, out);
    return Row(child) != nullptr ? Answer("Double click", out) : E_INVALIDARG;
  }
  // Overridden so that requests to act on or select a row do not reach the system's object.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }

 private:
  // Turns a child id into its row: id 1 is index 0. The range is tested against the present count
  // on each call, since a client may come back with an id from a longer listing. Null covers the
  // list itself (id 0) as well as variants of another type.
  const TListItem* Row(const VARIANT& child) const {
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > list_.Items().Count()) return nullptr;
    return list_.Items().Item(static_cast<int>(child.lVal - 1));
  }

  // Not owned, and valid only while Gone() is false.
  const TCustomListView& list_;
};

// The list's header: its columns are its children (child id = column + 1),
// named by their captions without the padding blanks and described by the
// sort indicator they show.
class HeaderObject final : public SimpleChildrenObject {
 public:
  HeaderObject(HWND hwnd, const TCustomListView& list, IAccessible* standard)
      : SimpleChildrenObject(hwnd, list, standard), list_(list) {}

  long Children() const override { return Columns(); }
  bool IsChild(const VARIANT& child) const override { return Column(child) >= 0; }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (Gone()) return E_FAIL;
    if (IsSelf(child)) return WindowObject::get_accName(child, out);
    const int column = Column(child);
    if (column < 0) return E_INVALIDARG;
    return Answer(Trimmed(list_.Columns().Item(column)->Caption()), out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    if (Gone()) return E_FAIL;
    if (IsSelf(child)) return WindowObject::get_accDescription(child, out);
    const int column = Column(child);
    if (column < 0) return E_INVALIDARG;
    // An empty text makes Answer return S_FALSE, so a column without the indicator has no
    // description.
    if (column != list_.SortIndicatorColumn()) return Answer({}, out);
    return Answer(list_.SortIndicatorDescending() ? "sorted descending" : "sorted ascending", out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    if (IsSelf(child)) {
      SetI4(out, ROLE_SYSTEM_LIST);
      return S_OK;
    }
    if (Column(child) < 0) return E_INVALIDARG;
    SetI4(out, ROLE_SYSTEM_COLUMNHEADER);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (IsSelf(child)) return WindowObject::get_accState(child, out);
    if (out == nullptr) return E_POINTER;
    if (Column(child) < 0) return E_INVALIDARG;
    // A column has no visibility of its own here: it follows the header's window, and 0 is the
    // plain visible state.
    SetI4(out, ::IsWindowVisible(Hwnd()) ? 0 : STATE_SYSTEM_INVISIBLE);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h,
                                        VARIANT child) override {
    if (Gone()) return E_FAIL;
    if (IsSelf(child)) return WindowObject::accLocation(x, y, w, h, child);
    const int column = Column(child);
    if (column < 0) return E_INVALIDARG;
    if (x == nullptr || y == nullptr || w == nullptr || h == nullptr) return E_POINTER;
    // Client to screen as for the list's rows, with the rectangle taken from the header's own
    // window.
    RECT area{};
    if (!Header_GetItemRect(Hwnd(), column, &area)) return S_FALSE;
    ::MapWindowPoints(Hwnd(), nullptr, reinterpret_cast<POINT*>(&area), 2);
    *x = area.left;
    *y = area.top;
    *w = area.right - area.left;
    *h = area.bottom - area.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long how, VARIANT start, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    int to = -1;
    if (IsSelf(start)) {
      if (how == NAVDIR_FIRSTCHILD)
        to = 0;
      else if (how == NAVDIR_LASTCHILD)
        to = Columns() - 1;
      else
        return WindowObject::accNavigate(how, start, out);
    } else {
      const int column = Column(start);
      if (column < 0) return E_INVALIDARG;
      // Columns lie side by side, so left and right go with previous and next; up and down leave
      // the target at -1 and end in S_FALSE.
      if (how == NAVDIR_NEXT || how == NAVDIR_RIGHT)
        to = column + 1;
      else if (how == NAVDIR_PREVIOUS || how == NAVDIR_LEFT)
        to = column - 1;
    }
    if (to < 0 || to >= Columns()) return S_FALSE;
    SetI4(out, to + 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    HDHITTESTINFO hit{};
    hit.pt = {x, y};
    ::ScreenToClient(Hwnd(), &hit.pt);
    const auto column =
        static_cast<int>(::SendMessageA(Hwnd(), HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // The control may know fewer columns than the native header, so a hit beyond the shared count
    // goes to the system's object just like a miss.
    if (column < 0 || column >= Columns()) return WindowObject::accHitTest(x, y, out);
    SetI4(out, column + 1);
    return S_OK;
  }

 private:
  // The columns both the header and the control have.
  int Columns() const { return std::min(Header_GetItemCount(Hwnd()), list_.Columns().Count()); }
  // Gives the zero-based column, or -1 where Row would give null: id 3 is column 2, and id 0, the
  // header itself, is none.
  int Column(const VARIANT& child) const {
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > Columns()) return -1;
    return static_cast<int>(child.lVal - 1);
  }

  const TCustomListView& list_;
};

// The status bar: a status bar, named by what it shows.
class BarObject final : public WindowObject {
 public:
  BarObject(HWND hwnd, const TStatusBar& bar, IAccessible* standard)
      : WindowObject(hwnd, bar, standard), bar_(bar) {}

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (Gone()) return E_FAIL;
    if (!IsSelf(child)) return WindowObject::get_accName(child, out);
    // The simple text counts only in simple mode. Otherwise it is dropped and the panels are
    // joined without the empty ones: "3 items", "" and "12 KB" read "3 items, 12 KB".
    std::string text = bar_.SimpleText();
    if (!bar_.SimplePanel()) {
      text.clear();
      for (int i = 0; i < bar_.Panels().Count(); ++i) {
        const std::string& panel = bar_.Panels().Items(i).Text();
        if (panel.empty()) continue;
        if (!text.empty()) text += ", ";
        text += panel;
      }
    }
    return Answer(text, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (Gone()) return E_FAIL;
    if (!IsSelf(child)) return WindowObject::get_accRole(child, out);
    if (out == nullptr) return E_POINTER;
    SetI4(out, ROLE_SYSTEM_STATUSBAR);
    return S_OK;
  }

 private:
  const TStatusBar& bar_;
};

// Declared ahead because TellFocusLater finds a window's ListService by this procedure's address.
LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR data);

// What a list's window keeps for its accessible object and its telling.
struct ListService {
  // Not owned; the struct itself belongs to the window and is freed by ListProc on WM_NCDESTROY.
  const TCustomListView* list;
  std::string told;      // the description told last
  // Zero stands for nothing told so far, and the first change is then told without waiting.
  DWORD told_at = 0;     // when, in the system's ticks
  bool waiting = false;  // the announcement timer runs
  int told_focus = -1;   // the row whose focus was told last, or -1
  // A call posted by TellFocusLater has yet to run; further requests until then are covered by it.
  bool focus_owed = false;
};

// Wine's list view tells no focus of its rows (the system's own tells it,
// with the row's child id, as its focused row changes): there the list
// tells it itself.
bool NativeListTellsNoFocus() {
  // Wine's ntdll exports this function and that of Windows does not. The answer cannot change
  // while the process runs, so it is found once.
  static const bool wine = [] {
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

// The focus of the row the keyboard is on, told once the running message
// and the calls posted so far are done: a move that passes rows tells only
// the row it ends on.
void TellFocusLater(HWND hwnd, ListService& service) {
  if (service.focus_owed || !NativeListTellsNoFocus()) return;
  service.focus_owed = true;
  // Captures the handle and not the service: the window may be destroyed before the call runs, and
  // the ListService with it. The service is therefore looked up afresh through the subclass, and a
  // window that has gone or lost it ends the call.
  Post([hwnd] {
    DWORD_PTR data = 0;
    if (!::IsWindow(hwnd) || !::GetWindowSubclass(hwnd, ListProc, kListSubclass, &data)) return;
    auto& later = *reinterpret_cast<ListService*>(data);
    // Cleared ahead of the returns below; left set, it would block all later requests for this
    // window.
    later.focus_owed = false;
    if (::GetFocus() != hwnd) return;
    const TListItem* focused = later.list->ItemFocused();
    const int row = focused != nullptr ? focused->Index() : -1;
    // Told only when the control and the native list agree on the focused row and it differs from
    // the one told last. If the keyboard passes rows 3, 4 and 5 before this runs, row 5 alone is
    // told, as child id 6.
    if (row < 0 || row == later.told_focus || ListView_GetNextItem(hwnd, -1, LVNI_FOCUSED) != row)
      return;
    later.told_focus = row;
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, row + 1);
  });
}

// Reached directly from ListDescriptionChanged or from the timer; either way the wait is over, so
// the flag and the timer go first. The text is read anew, because it may have changed, emptied or
// returned to the told one during the wait, and in the last two cases nothing is sent. The event
// carries no text: a client reads it through get_accDescription.
void Announce(HWND hwnd, ListService& service) {
  service.waiting = false;
  ::KillTimer(hwnd, kAnnounceTimer);
  const std::string text = ListDescription(*service.list);
  if (text.empty() || text == service.told) return;
  service.told = text;
  service.told_at = ::GetTickCount();
  ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// Makes a fresh object for each request. A result of 0 means that the system gave no standard
// object, and the window procedures then let the message take its usual way.
template <class Object, class Control>
LRESULT AnswerObject(HWND hwnd, WPARAM wParam, const Control& control) {
  IAccessible* standard = nullptr;
  if (::CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible,
                                  reinterpret_cast<void**>(&standard)) != S_OK ||
      standard == nullptr)
    return 0;
  // The new object takes over the reference to standard, so it is released together with the
  // object.
  std::unique_ptr<Object, Releaser> object(new Object(hwnd, control, standard));
  // The result holds its own reference; ours goes with the pointer.
  return ::LresultFromObject(IID_IAccessible, wParam, object.get());
}

// The header's sort indicator tells its change as a change of the columns'
// descriptions.
int SortFormat(HWND header, int index) {
  HDITEMA item{};
  item.mask = HDI_FORMAT;
  if (!Header_GetItem(header, index, &item)) return 0;
  return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data) {
  switch (message) {
    case WM_GETOBJECT:
      if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
        if (const LRESULT answer = AnswerObject<HeaderObject>(
                hwnd, wParam, *reinterpret_cast<const TCustomListView*>(data)))
          return answer;
      }
      break;
    case HDM_SETITEMA:
    case HDM_SETITEMW: {
      // The indicator is read before and after the native header handles the message, as a set may
      // concern only a width or a caption. The event follows the change, so a client that asks at
      // once finds the new state; column 2 is told as child id 3.
      const int index = static_cast<int>(wParam);
      const int before = SortFormat(hwnd, index);
      const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
      if (SortFormat(hwnd, index) != before)
        ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd, OBJID_CLIENT, index + 1);
      return result;
    }
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(hwnd, HeaderProc, kHeaderSubclass);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// The native list makes its header with its first column, or at once.
void ServeHeader(HWND list_hwnd, const TCustomListView& list) {
  // Called at the start and after each inserted column, since the header may not exist yet the
  // first time. A header already hooked is left as it is.
  HWND header = ListView_GetHeader(list_hwnd);
  DWORD_PTR data = 0;
  if (header != nullptr && !::GetWindowSubclass(header, HeaderProc, kHeaderSubclass, &data))
    ::SetWindowSubclass(header, HeaderProc, kHeaderSubclass,
                        reinterpret_cast<DWORD_PTR>(const_cast<TCustomListView*>(&list)));
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR data) {
  // The data set by ServeAccessibleList, valid until the WM_NCDESTROY case below frees it.
  auto* service = reinterpret_cast<ListService*>(data);
  switch (message) {
    case WM_GETOBJECT:
      if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
        if (const LRESULT answer = AnswerObject<ListObject>(hwnd, wParam, *service->list))
          return answer;
      }
      break;
    case LVM_SETITEMCOUNT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Another listing, or the keyboard came or went: the row is news again.
      service->told_focus = -1;
      [[fallthrough]];
    case LVM_SETITEMSTATE:
    case WM_KEYDOWN:
    case WM_CHAR:  // the native control's type-ahead
    case WM_LBUTTONDOWN: {
      // The native list goes first, because these messages may move the focused row and the
      // request is about where it ends up.
      const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
      TellFocusLater(hwnd, *service);
      return result;
    }
    case LVM_INSERTCOLUMNA:
    case LVM_INSERTCOLUMNW: {
      // Inserted first, as this may be what creates the header that ServeHeader looks for.
      const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
      ServeHeader(hwnd, *service->list);
      return result;
    }
    case WM_TIMER:
      // Timers with other ids belong to the native control and are passed on.
      if (wParam == kAnnounceTimer) {
        Announce(hwnd, *service);
        return 0;
      }
      break;
    case WM_NCDESTROY: {
      // What ServeAccessibleList gave the window goes with it.
      const std::unique_ptr<ListService> owned(service);
      ::KillTimer(hwnd, kAnnounceTimer);
      ::RemoveWindowSubclass(hwnd, ListProc, kListSubclass);
      // The service is freed on leaving this block; the call below uses nothing but the message's
      // own values.
      break;
    }
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// Its data is the status bar itself, which it does not own, so there is only the hook to remove as
// the window goes.
LRESULT CALLBACK BarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR data) {
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    if (const LRESULT answer =
            AnswerObject<BarObject>(hwnd, wParam, *reinterpret_cast<const TStatusBar*>(data)))
      return answer;
  } else if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, BarProc, kBarSubclass);
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void ServeAccessibleList(HWND hwnd, const TCustomListView& list) {
  if (hwnd == nullptr) return;
  auto service = std::make_unique<ListService>();
  service->list = &list;
  // The description present at the start counts as told, so it is not announced as a change.
  service->told = ListDescription(list);
  if (::SetWindowSubclass(hwnd, ListProc, kListSubclass,
                          reinterpret_cast<DWORD_PTR>(service.get())))
    (void)service.release();  // the window's now: freed as the window goes
  ServeHeader(hwnd, list);
}

// Puts the empty-list text and the note on separate lines, with the line break only if both are
// there. It is the one source for what the list answers and what it announces, which keeps the two
// alike.
std::string ListDescription(const TCustomListView& list) {
  std::string text = list.EmptyText();
  if (!list.Note().empty()) {
    if (!text.empty()) text += '\n';
    text += list.Note();
  }
  return text;
}

void ListDescriptionChanged(HWND hwnd) {
  DWORD_PTR data = 0;
  if (hwnd == nullptr || !::GetWindowSubclass(hwnd, ListProc, kListSubclass, &data)) return;
  auto& service = *reinterpret_cast<ListService*>(data);
  const std::string text = ListDescription(*service.list);
  if (text.empty()) {
    // Nothing to tell; the same text coming back is news again.
    service.told.clear();
    return;
  }
  // While a wait runs, further changes need nothing more: the timer leads to a single announcement
  // of whatever the text is by then.
  if (text == service.told || service.waiting) return;
  // Unsigned subtraction stays right when the tick count wraps round: told at 0xFFFFFF00 and asked
  // at 0x00000100, it gives 0x200, that is 512 ms, and the timer is set for the remaining 488.
  const DWORD since = ::GetTickCount() - service.told_at;
  if (service.told_at != 0 && since < kAnnounceInterval) {
    service.waiting = true;
    ::SetTimer(hwnd, kAnnounceTimer, kAnnounceInterval - since, nullptr);
    return;
  }
  Announce(hwnd, service);
}

// Stores the bar's address without owning it. The bar has to stay alive while the window can still
// get WM_GETOBJECT, since BarProc reads it from there; its texts are fetched when a client asks,
// so changes need no call here.
void ServeAccessibleStatusBar(HWND hwnd, const TStatusBar& bar) {
  if (hwnd != nullptr)
    ::SetWindowSubclass(hwnd, BarProc, kBarSubclass,
                        reinterpret_cast<DWORD_PTR>(const_cast<TStatusBar*>(&bar)));
}

}  // namespace dv
