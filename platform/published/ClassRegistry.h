#pragma once
// Published properties, classes by name, and a form's published methods and
// fields: what the form reader (FormReader.h) and writer (FormWriter.h) use.
//
// Each class declares its published properties once, in streaming order, in
// a table given when the class is registered; the table of a class chains to
// its base's (the base's properties come first). Registering also makes the
// class known by name, with a factory taking the owner, so that a stored
// description can create it. One line per property:
//
//   // In the .cpp that defines the class (so it is linked whenever the class is):
//   namespace {
//   const dv::ClassRegistration<TDirTree, TCustomTreeView> kDirTree(
//       "TDirTree", [](dv::PropertyTable<TDirTree>& t) {
//         t.String("Directory", &TDirTree::Directory, &TDirTree::SetDirectory).NoDefault();
//         t.Boolean("OpenDrive", &TDirTree::OpenDrive, &TDirTree::SetOpenDrive).Default(false);
//         t.SetOf("Attributes", &TDirTree::Attributes, &TDirTree::SetAttributes,
//                 dv::Members({"daHidden", "daSystem"})).Default(0);
//         t.Publish("Align");                       // declared by a base, published here
//         t.Publish("TabStop").Default(true);       // ... with this class's own default
//         t.Event("OnDirChange", &TDirTree::OnDirChange);
//       });
//   }
//   // A reference to another component, resolved once all are read:
//   t.Reference("DirectoryTree", &TFileListView::DirectoryTree,
//               &TFileListView::SetDirectoryTree);
//   // A property with a stored test instead of a default:
//   t.String("Mask", &TFileListView::Mask, &TFileListView::SetMask)
//       .NoDefault().Stored([](const TFileListView& l) { return l.Mask() != "*.*"; });
//
// Every class in a chain is registered (a base class such as TCustomTreeView
// with its own table, which may be empty). The platform declares, for its
// descendants to Publish: on TControl Align (alNone), Color (written while
// ParentColor is off), Enabled (True), Font (written while ParentFont is
// off), ParentColor (True), ParentFont (True), Visible (True), DragCursor
// (crDrag), DragMode (dmManual), Hint (''), ParentShowHint (True), PopupMenu,
// ShowHint (written while ParentShowHint is off), OnClick, OnDblClick,
// OnDragDrop, OnDragOver, OnEndDrag, OnMouseDown, OnMouseMove, OnMouseUp,
// OnStartDrag; on TWinControl TabOrder (-1), TabStop (True), BorderStyle
// (bsSingle), Ctl3D (written while ParentCtl3D is off), ParentCtl3D (True),
// OnEnter, OnExit, OnKeyDown, OnKeyPress, OnKeyUp. Left, Top, Width and
// Height are published by TControl, without a default. A Publish entry
// writes the name as it spells it (PopUpMenu); reading ignores case.
//
//   // A form: its published methods (event handlers) and fields (children).
//   const dv::ClassRegistration<TForm1, dv::TForm> kForm1("TForm1", [](auto& t) {
//     t.Method("DirTree1DirChange", &TForm1::DirTree1DirChange);
//     t.Field("StatusBar", &TForm1::StatusBar);
//   });
//
// The kinds of entry, each (name, getter, setter[, names]) with getters and
// setters as member function pointers or lambdas on the class:
//   Integer      any integer type; .Idents(...) names well-known values (colours)
//   Boolean      True / False
//   String       quoted text; the default is '' unless .NoDefault() or .Default(x)
//   Enumeration  an identifier from the names given (Members({...}) or Idents{...})
//   SetOf        [a, b]: bit n of the value is member n of the names given
//   Reference    the name of another component (resolved once all are read);
//                the getter returns a pointer to the component class expected
//   Event        (name, &T::OnX): the name of a published method of the root form,
//                bound with Event::Bind so the handler goes quiet when the form dies
//   Object       (name, getter returning T& -> Sub&): a nested object, written
//                Name.Sub = value; Sub must be registered
//   Collection   (name, getter returning T& -> C&): <item ... end>; C has
//                Count() const, Clear(), Add() -> Item&, Items(int) const -> Item&,
//                and Item is registered
//   Publish      a property a base class declared with .Unpublished()
//
// Modifiers on an entry: .Default(v) (not written when equal; without one a
// value is always written), .NoDefault(), .Stored(pred) (written only while
// pred(object) holds; .Stored(false) never), .Unpublished() (declared for
// descendants to publish; neither read nor written here), and .Idents(...)
// for integers.

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/Component.h"
#include "platform/base/Event.h"
#include "platform/published/FormText.h"

namespace dv {

enum class PropKind {
  Integer,
  Boolean,
  String,
  Enumeration,
  Set,
  Reference,
  Event,
  Object,
  Collection,
};

// Names of values: an enumeration's members, a set's members (by bit
// number), or well-known integers such as colours.
using Idents = std::vector<std::pair<std::int64_t, std::string>>;
// Names for the values 0, 1, 2 ... in order.
Idents Members(std::initializer_list<const char*> names);

// A value that does not fit the property; the reader adds where it was.
class BadPropertyValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PropInfo {
  std::string Name;
  PropKind Kind = PropKind::Integer;
  bool Published = true;
  std::shared_ptr<const Idents> Names;         // Integer, Enumeration, Set
  std::optional<StoredValue> Default;          // none: always written
  std::function<bool(const TObject&)> Stored;  // none: always true

  // Integer, Boolean, String, Enumeration, Set: the stored value as the
  // setter takes it (raises BadPropertyValue), and the setter's call.
  // Reference and Event decode to the name (std::string, empty for nil).
  std::function<std::any(const PropInfo&, const StoredValue&)> Decode;
  // Event: the any is a bound dv::Event of the right type, or empty for none.
  std::function<void(TObject&, const std::any&)> Assign;
  // The value to write; nullopt when there is nothing to write (a null
  // reference, a handler not bound to a method of root).
  std::function<std::optional<StoredValue>(const PropInfo&, const TObject&, const TComponent* root)>
      Encode;
  // A default given as a typed value by Publish(...).Default(v).
  std::function<StoredValue(const PropInfo&, const std::any&)> EncodeDefault;

  // Reference: false when the component is not of the class expected.
  std::function<bool(TObject&, TComponent*)> AssignReference;
  // Event: the type of the dv::Event held.
  std::optional<std::type_index> EventType;
  // Object: the nested object and its class.
  std::function<TObject&(TObject&)> SubObject;
  // Collection: the items and their class.
  std::function<void(TObject&)> Clear;
  std::function<TObject&(TObject&)> AddItem;
  std::function<int(const TObject&)> Count;
  std::function<const TObject&(const TObject&, int)> Item;
  std::optional<std::type_index> SubClass;  // Object and Collection

  // Whether this value would be written for object.
  bool IsStored(const TObject& object) const { return !Stored || Stored(object); }
};

// A published method of a form: binds an event to it.
struct MethodInfo {
  std::string Name;
  std::type_index EventType;
  std::function<std::any(TComponent& root)> Bind;
};

// A published field of a form: set to the child of that name when it is read.
struct FieldInfo {
  std::string Name;
  std::function<bool(TComponent& root, TComponent* value)> Set;  // false: wrong class
  std::function<TComponent*(const TComponent& root)> Get;
};

class ClassInfo;

namespace detail {

struct PropertySlot {
  std::unique_ptr<PropInfo> info;
  bool publish = false;  // a Publish entry, resolved against the bases
  std::any publish_default;
  bool publish_no_default = false;
  std::function<bool(const TObject&)> publish_stored;
};

struct ClassData {
  std::string name;
  std::type_index type;
  std::optional<std::type_index> base;
  std::function<std::unique_ptr<TComponent>(TComponent*)> factory;
  std::vector<PropertySlot> slots;
  std::vector<MethodInfo> methods;
  std::vector<FieldInfo> fields;
};

ClassInfo& Register(std::unique_ptr<ClassData> data);
const ClassInfo* Find(std::type_index type);

// The stored test of a T: predicate(object) for a member function or a lambda
// on const T&, or a fixed answer.
template <class T, class P>
std::function<bool(const TObject&)> StoredTest(P predicate) {
  if constexpr (std::is_same_v<P, bool>) {
    return [predicate](const TObject&) { return predicate; };
  } else {
    return [predicate](const TObject& o) {
      return static_cast<bool>(std::invoke(predicate, static_cast<const T&>(o)));
    };
  }
}

template <class V>
std::int64_t ToInt(V v) {
  if constexpr (std::is_enum_v<V>)
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<V>>(v));
  else
    return static_cast<std::int64_t>(v);
}

template <class V>
V FromInt(std::int64_t n) {
  if constexpr (std::is_enum_v<V>)
    return static_cast<V>(static_cast<std::underlying_type_t<V>>(n));
  else
    return static_cast<V>(n);
}

template <class V>
constexpr bool kIntegral = (std::is_integral_v<V> || std::is_enum_v<V>)&&!std::is_same_v<V, bool>;

// A typed default given through std::any: V itself, or any integer for an
// integral or enumeration V.
template <class V>
V AnyTo(const std::any& a, const std::string& name) {
  if (const V* v = std::any_cast<V>(&a)) return *v;
  if constexpr (kIntegral<V>) {
    if (const int* i = std::any_cast<int>(&a)) return FromInt<V>(*i);
    if (const long* l = std::any_cast<long>(&a)) return FromInt<V>(*l);
    if (const long long* ll = std::any_cast<long long>(&a)) return FromInt<V>(*ll);
    if (const unsigned* u = std::any_cast<unsigned>(&a)) return FromInt<V>(*u);
  }
  if constexpr (std::is_same_v<V, std::string>) {
    if (const char* const* s = std::any_cast<const char*>(&a)) return std::string(*s);
  }
  throw std::logic_error("the default given for " + name + " has the wrong type");
}

std::string NameList(const Idents& names);
const std::string* NameOf(const Idents& names, std::int64_t value);
const std::int64_t* ValueOf(const Idents& names, std::string_view name);

}  // namespace detail

class ClassInfo {
 public:
  explicit ClassInfo(std::unique_ptr<detail::ClassData> data);
  ~ClassInfo();

  const std::string& Name() const;
  std::type_index Type() const;
  // The registered base class (null at the start of a chain).
  const ClassInfo* Base() const;

  // A component class that a stored description can create.
  bool CanCreate() const;
  std::unique_ptr<TComponent> Create(TComponent* owner) const;

  // The published properties in streaming order, the bases' first.
  const std::vector<const PropInfo*>& Properties() const;
  const PropInfo* FindProperty(std::string_view name) const;
  // Published methods and fields of this class and its bases.
  const MethodInfo* FindMethod(std::string_view name) const;
  const FieldInfo* FindField(std::string_view name) const;
  std::vector<const FieldInfo*> Fields() const;

 private:
  void Resolve() const;

  std::unique_ptr<detail::ClassData> data_;
  mutable bool resolved_ = false;
  mutable bool resolving_ = false;
  mutable std::vector<const PropInfo*> published_;
  mutable std::vector<const PropInfo*> declared_;  // published or not, for Publish
};

// The registered class of that name (ASCII case ignored), or null.
const ClassInfo* FindClass(std::string_view name);
// The registered class of the object's own (most derived) class, or null.
const ClassInfo* ClassOf(const TObject& object);
const ClassInfo* ClassOf(std::type_index type);

// Sets to null the published field of root's class that holds component.
void ForgetPublishedField(TComponent& root, const TComponent* component);

// Chainable settings of one table entry.
template <class T, class V>
class PropertyEntry {
  using Value = std::conditional_t<std::is_void_v<V>, int, V>;

 public:
  PropertyEntry(PropInfo& info, std::function<StoredValue(const Value&)> encode)
      : info_(&info), encode_(std::move(encode)) {}

  // The streaming default: a value equal to it is not written.
  PropertyEntry& Default(const Value& value) requires(!std::is_void_v<V>) {
    info_->Default = encode_(value);
    return *this;
  }
  // No streaming default: the value is always written.
  PropertyEntry& NoDefault() {
    info_->Default.reset();
    return *this;
  }
  // Written only while predicate(object) holds (a member function or a
  // lambda on const T&; false for never).
  template <class P>
  PropertyEntry& Stored(P predicate) {
    info_->Stored = detail::StoredTest<T>(std::move(predicate));
    return *this;
  }
  // Declared for descendants to publish; not read or written for this class.
  PropertyEntry& Unpublished() {
    info_->Published = false;
    return *this;
  }
  // Names for well-known integer values (colours, cursors).
  PropertyEntry& Idents(dv::Idents names) {
    info_->Names = std::make_shared<const dv::Idents>(std::move(names));
    return *this;
  }

 private:
  PropInfo* info_;
  std::function<StoredValue(const Value&)> encode_;
};

// A Publish entry: a base's declaration, with this class's own default or
// stored test where given.
template <class T>
class PublishEntry {
 public:
  explicit PublishEntry(detail::PropertySlot& slot) : slot_(&slot) {}
  template <class U>
  PublishEntry& Default(U value) {
    slot_->publish_default = std::move(value);
    slot_->publish_no_default = false;
    return *this;
  }
  PublishEntry& NoDefault() {
    slot_->publish_default.reset();
    slot_->publish_no_default = true;
    return *this;
  }
  template <class P>
  PublishEntry& Stored(P predicate) {
    slot_->publish_stored = detail::StoredTest<T>(std::move(predicate));
    return *this;
  }

 private:
  detail::PropertySlot* slot_;
};

template <class T>
class PropertyTable {
  template <class G>
  using Got = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;

 public:
  explicit PropertyTable(detail::ClassData& data) : data_(&data) {}

  template <class G, class S>
  PropertyEntry<T, Got<G>> Integer(std::string name, G get, S set) {
    using V = Got<G>;
    static_assert(detail::kIntegral<V> && !std::is_enum_v<V>, "Integer takes an integer property");
    PropInfo& p = Add(std::move(name), PropKind::Integer);
    p.Decode = [](const PropInfo& self, const StoredValue& v) -> std::any {
      std::int64_t n = 0;
      if (v.kind == StoredValue::Kind::Integer) {
        n = v.integer;
      } else if (const std::int64_t* named = v.kind == StoredValue::Kind::Identifier && self.Names
                                                 ? detail::ValueOf(*self.Names, v.text)
                                                 : nullptr) {
        n = *named;
      } else {
        throw BadPropertyValue("an integer expected, found " + DescribeValue(v));
      }
      if (n < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
          (n > 0 && static_cast<std::uint64_t>(n) >
                        static_cast<std::uint64_t>(std::numeric_limits<V>::max())))
        throw BadPropertyValue("the value " + std::to_string(n) + " is out of range");
      return static_cast<V>(n);
    };
    SetValue<V>(p, get, set);
    return Entry<V>(p, [](const PropInfo& self, const V& v) {
      const std::int64_t n = detail::ToInt(v);
      if (self.Names)
        if (const std::string* name = detail::NameOf(*self.Names, n))
          return StoredValue::Identifier(*name);
      return StoredValue::Integer(n);
    });
  }

  template <class G, class S>
  PropertyEntry<T, bool> Boolean(std::string name, G get, S set) {
    static_assert(std::is_same_v<Got<G>, bool>, "Boolean takes a bool property");
    PropInfo& p = Add(std::move(name), PropKind::Boolean);
    p.Decode = [](const PropInfo&, const StoredValue& v) -> std::any {
      if (v.kind == StoredValue::Kind::Identifier) {
        if (SameIdent(v.text, "True")) return true;
        if (SameIdent(v.text, "False")) return false;
      }
      throw BadPropertyValue("True or False expected, found " + DescribeValue(v));
    };
    SetValue<bool>(p, get, set);
    return Entry<bool>(p, [](const PropInfo&, const bool& v) {
      return StoredValue::Identifier(v ? "True" : "False");
    });
  }

  template <class G, class S>
  PropertyEntry<T, std::string> String(std::string name, G get, S set) {
    static_assert(std::is_convertible_v<Got<G>, std::string>, "String takes a text property");
    PropInfo& p = Add(std::move(name), PropKind::String);
    p.Decode = [](const PropInfo&, const StoredValue& v) -> std::any {
      if (v.kind != StoredValue::Kind::String)
        throw BadPropertyValue("a string expected, found " + DescribeValue(v));
      return v.text;
    };
    SetValue<std::string>(p, get, set);
    p.Default = StoredValue::String("");
    return Entry<std::string>(
        p, [](const PropInfo&, const std::string& v) { return StoredValue::String(v); });
  }

  template <class G, class S>
  PropertyEntry<T, Got<G>> Enumeration(std::string name, G get, S set, dv::Idents names) {
    using V = Got<G>;
    static_assert(detail::kIntegral<V>, "Enumeration takes an enumeration property");
    PropInfo& p = Add(std::move(name), PropKind::Enumeration);
    p.Names = std::make_shared<const dv::Idents>(std::move(names));
    p.Decode = [](const PropInfo& self, const StoredValue& v) -> std::any {
      if (v.kind == StoredValue::Kind::Identifier)
        if (const std::int64_t* n = detail::ValueOf(*self.Names, v.text))
          return detail::FromInt<V>(*n);
      throw BadPropertyValue("one of " + detail::NameList(*self.Names) + " expected, found " +
                             DescribeValue(v));
    };
    SetValue<V>(p, get, set);
    return Entry<V>(p, [](const PropInfo& self, const V& v) {
      const std::string* name = detail::NameOf(*self.Names, detail::ToInt(v));
      if (name == nullptr)
        throw std::logic_error(self.Name + " holds " + std::to_string(detail::ToInt(v)) +
                               ", which has no name");
      return StoredValue::Identifier(*name);
    });
  }

  template <class G, class S>
  PropertyEntry<T, Got<G>> SetOf(std::string name, G get, S set, dv::Idents members) {
    using V = Got<G>;
    static_assert(detail::kIntegral<V>, "SetOf takes a set held in an integer");
    PropInfo& p = Add(std::move(name), PropKind::Set);
    p.Names = std::make_shared<const dv::Idents>(std::move(members));
    p.Decode = [](const PropInfo& self, const StoredValue& v) -> std::any {
      if (v.kind != StoredValue::Kind::Set)
        throw BadPropertyValue("a set expected, found " + DescribeValue(v));
      std::uint64_t bits = 0;
      for (const std::string& m : v.members) {
        const std::int64_t* bit = detail::ValueOf(*self.Names, m);
        if (bit == nullptr)
          throw BadPropertyValue(m + " is not one of " + detail::NameList(*self.Names));
        bits |= std::uint64_t{1} << *bit;
      }
      return detail::FromInt<V>(static_cast<std::int64_t>(bits));
    };
    SetValue<V>(p, get, set);
    return Entry<V>(p, [](const PropInfo& self, const V& v) {
      const std::uint64_t bits = static_cast<std::uint64_t>(detail::ToInt(v));
      std::vector<std::string> names;
      std::uint64_t known = 0;
      for (int bit = 0; bit < 64; ++bit) {
        if ((bits & (std::uint64_t{1} << bit)) == 0) continue;
        const std::string* name = detail::NameOf(*self.Names, bit);
        if (name == nullptr) continue;
        names.push_back(*name);
        known |= std::uint64_t{1} << bit;
      }
      if (known != bits) throw std::logic_error(self.Name + " holds a member without a name");
      return StoredValue::Set(std::move(names));
    });
  }

  template <class G, class S>
  PropertyEntry<T, void> Reference(std::string name, G get, S set) {
    using P = std::remove_pointer_t<Got<G>>;
    static_assert(std::is_pointer_v<Got<G>> && std::is_base_of_v<TComponent, P>,
                  "Reference takes a pointer to a component");
    PropInfo& p = Add(std::move(name), PropKind::Reference);
    p.Decode = DecodeName;
    p.AssignReference = [set](TObject& o, TComponent* c) {
      P* target = dynamic_cast<P*>(c);
      if (c != nullptr && target == nullptr) return false;
      std::invoke(set, static_cast<T&>(o), target);
      return true;
    };
    p.Encode = [get](const PropInfo&, const TObject& o,
                     const TComponent*) -> std::optional<StoredValue> {
      const TComponent* c = std::invoke(get, static_cast<const T&>(o));
      if (c == nullptr || c->Name().empty()) return std::nullopt;
      return StoredValue::Identifier(c->Name());
    };
    return PropertyEntry<T, void>(p, nullptr);
  }

  template <class Sig, class C>
  PropertyEntry<T, void> Event(std::string name, ::dv::Event<Sig> C::*member) {
    static_assert(std::is_base_of_v<C, T>, "an event of this class");
    using E = ::dv::Event<Sig>;
    PropInfo& p = Add(std::move(name), PropKind::Event);
    p.EventType = std::type_index(typeid(E));
    p.Decode = DecodeName;
    p.Assign = [member](TObject& o, const std::any& a) {
      static_cast<T&>(o).*member = a.has_value() ? std::any_cast<E>(a) : E{};
    };
    p.Encode = [member](const PropInfo&, const TObject& o,
                        const TComponent* root) -> std::optional<StoredValue> {
      const E& e = static_cast<const T&>(o).*member;
      if (!e || e.MethodName().empty() || root == nullptr ||
          e.Object() != static_cast<const void*>(root))
        return std::nullopt;
      return StoredValue::Identifier(e.MethodName());
    };
    return PropertyEntry<T, void>(p, nullptr);
  }

  template <class G>
  PropertyEntry<T, void> Object(std::string name, G get) {
    using Sub = std::remove_reference_t<std::invoke_result_t<G, T&>>;
    static_assert(std::is_base_of_v<TPersistent, Sub>, "Object takes a nested persistent object");
    PropInfo& p = Add(std::move(name), PropKind::Object);
    p.SubClass = std::type_index(typeid(Sub));
    p.SubObject = [get](TObject& o) -> TObject& { return std::invoke(get, static_cast<T&>(o)); };
    return PropertyEntry<T, void>(p, nullptr);
  }

  template <class G>
  PropertyEntry<T, void> Collection(std::string name, G get) {
    using C = std::remove_reference_t<std::invoke_result_t<G, T&>>;
    using Item = std::remove_cvref_t<decltype(std::declval<C&>().Add())>;
    static_assert(std::is_base_of_v<TPersistent, Item>, "collection items are persistent objects");
    PropInfo& p = Add(std::move(name), PropKind::Collection);
    p.SubClass = std::type_index(typeid(Item));
    p.Clear = [get](TObject& o) { std::invoke(get, static_cast<T&>(o)).Clear(); };
    p.AddItem = [get](TObject& o) -> TObject& {
      return std::invoke(get, static_cast<T&>(o)).Add();
    };
    p.Count = [get](const TObject& o) {
      return static_cast<int>(std::invoke(get, const_cast<T&>(static_cast<const T&>(o))).Count());
    };
    p.Item = [get](const TObject& o, int i) -> const TObject& {
      return std::invoke(get, const_cast<T&>(static_cast<const T&>(o))).Items(i);
    };
    return PropertyEntry<T, void>(p, nullptr);
  }

  // Publishes here a property that a base class declared (usually with
  // .Unpublished()).
  PublishEntry<T> Publish(std::string name) {
    detail::PropertySlot& slot = data_->slots.emplace_back();
    slot.info = std::make_unique<PropInfo>();
    slot.info->Name = std::move(name);
    slot.publish = true;
    return PublishEntry<T>(slot);
  }

  // A published method of a form, for binding events to by name.
  template <class C, class R, class... A>
  void Method(std::string name, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "a method of this class");
    using E = ::dv::Event<R(A...)>;
    data_->methods.push_back(
        MethodInfo{name, std::type_index(typeid(E)), [method, name](TComponent& root) -> std::any {
                     C* object = &static_cast<C&>(static_cast<T&>(root));
                     return E::Bind(object, method).SetMethodName(name);
                   }});
  }

  // A published field of a form, set to the child component of that name.
  template <class P, class C>
  void Field(std::string name, P* C::*member) {
    static_assert(std::is_base_of_v<TComponent, P>, "a field holds a component");
    static_assert(std::is_base_of_v<C, T>, "a field of this class");
    data_->fields.push_back(FieldInfo{std::move(name),
                                      [member](TComponent& root, TComponent* value) {
                                        P* typed = dynamic_cast<P*>(value);
                                        if (value != nullptr && typed == nullptr) return false;
                                        static_cast<T&>(root).*member = typed;
                                        return true;
                                      },
                                      [member](const TComponent& root) -> TComponent* {
                                        return static_cast<const T&>(root).*member;
                                      }});
  }

 private:
  static std::any DecodeName(const PropInfo&, const StoredValue& v) {
    if (v.kind != StoredValue::Kind::Identifier)
      throw BadPropertyValue("a name expected, found " + DescribeValue(v));
    if (SameIdent(v.text, "nil")) return std::string();
    return v.text;
  }

  PropInfo& Add(std::string name, PropKind kind) {
    detail::PropertySlot& slot = data_->slots.emplace_back();
    slot.info = std::make_unique<PropInfo>();
    slot.info->Name = std::move(name);
    slot.info->Kind = kind;
    return *slot.info;
  }

  template <class V, class G, class S>
  void SetValue(PropInfo& p, G get, S set) {
    p.Assign = [set](TObject& o, const std::any& a) {
      std::invoke(set, static_cast<T&>(o), std::any_cast<const V&>(a));
    };
    p.Encode = [get](const PropInfo& self, const TObject& o,
                     const TComponent*) -> std::optional<StoredValue> {
      return self.EncodeDefault(self, std::any(V(std::invoke(get, static_cast<const T&>(o)))));
    };
  }

  template <class V>
  PropertyEntry<T, V> Entry(PropInfo& p, StoredValue (*encode)(const PropInfo&, const V&)) {
    p.EncodeDefault = [encode, name = p.Name](const PropInfo& self, const std::any& a) {
      return encode(self, detail::AnyTo<V>(a, name));
    };
    PropInfo* info = &p;
    return PropertyEntry<T, V>(p, [encode, info](const V& v) { return encode(*info, v); });
  }

  detail::ClassData* data_;
};

// Registers class T (once; later calls return the first registration) under
// name, with Base as its registered base class (void for none). The base
// need not be registered yet: it is looked up when the table is first used.
template <class T, class Base = void, class Describe>
const ClassInfo& RegisterClass(std::string name, Describe describe) {
  static_assert(std::is_base_of_v<TPersistent, T>, "registered classes are persistent");
  if (const ClassInfo* known = detail::Find(std::type_index(typeid(T)))) return *known;
  auto data = std::make_unique<detail::ClassData>(
      detail::ClassData{std::move(name), std::type_index(typeid(T)), std::nullopt, {}, {}, {}, {}});
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "Base is a base class of T");
    data->base = std::type_index(typeid(Base));
  }
  if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                std::is_constructible_v<T, TComponent*>) {
    data->factory = [](TComponent* owner) -> std::unique_ptr<TComponent> {
      return std::make_unique<T>(owner);
    };
  }
  PropertyTable<T> table(*data);
  describe(table);
  return detail::Register(std::move(data));
}

template <class T, class Base = void>
const ClassInfo& RegisterClass(std::string name) {
  return RegisterClass<T, Base>(std::move(name), [](PropertyTable<T>&) {});
}

// Registers at static initialisation: a namespace-scope object in the .cpp
// that defines T.
template <class T, class Base = void>
struct ClassRegistration {
  explicit ClassRegistration(std::string name) : info(RegisterClass<T, Base>(std::move(name))) {}
  template <class Describe>
  ClassRegistration(std::string name, Describe describe)
      : info(RegisterClass<T, Base>(std::move(name), std::move(describe))) {}
  const ClassInfo& info;
};

}  // namespace dv
