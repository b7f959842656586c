/*
 * Keeps one table of registered classes and answers lookups in it by type or by name, ignoring
 * case in names. Registration only stores a class's data; the base is held as a type and looked up
 * on use, so a derived class may be registered before its base. The first request for properties
 * merges the base's lists with the class's own entries and caches the result, while methods and
 * fields are searched along the base chain on each call.
 */
#include "platform/published/ClassRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace dv {

namespace {

// The vector owns the entries and the map only points at them. Each ClassInfo is allocated
// separately, so its address stays valid when the vector grows.
struct Registry {
  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::unordered_map<std::type_index, ClassInfo*> by_type;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The roots of every chain are there before anything is looked up, whatever
// the order of static initialisation. The controls register theirs
// themselves (controls/PlatformClasses.h).
void EnsureRootClasses() {
  static bool done = false;
  if (done) return;
  // Set before registering, because RegisterClass comes back here through Find and Register and
  // would otherwise recurse without end.
  done = true;
  RegisterClass<TPersistent>("TPersistent");
  RegisterClass<TComponent, TPersistent>("TComponent");
}

// Replacing in place keeps the streaming order: if a base lists Left, Top and a descendant
// redeclares Left, the new entry still comes first.
template <class Info>
void ReplaceOrAppend(std::vector<const Info*>& list, const Info* info) {
  auto it = std::find_if(list.begin(), list.end(),
                         [info](const Info* p) { return SameIdent(p->Name, info->Name); });
  if (it != list.end())
    *it = info;
  else
    list.push_back(info);
}

}  // namespace

// In a SetOf these numbers are bit positions: the second name gets 1, which is the bit of value 2.
Idents Members(std::initializer_list<const char*> names) {
  Idents result;
  std::int64_t value = 0;
  for (const char* name : names) result.emplace_back(value++, name);
  return result;
}

namespace detail {

ClassInfo& Register(std::unique_ptr<ClassData> data) {
  EnsureRootClasses();
  Registry& r = TheRegistry();
  // A type already present keeps its first registration, and the new data is dropped.
  if (auto it = r.by_type.find(data->type); it != r.by_type.end()) return *it->second;
  for (const auto& c : r.classes)
    if (SameIdent(c->Name(), data->name))
      throw std::logic_error("two classes are registered as " + data->name);
  // Copied out first, since data is moved from on the next line and the map still needs the key.
  const std::type_index type = data->type;
  r.classes.push_back(std::make_unique<ClassInfo>(std::move(data)));
  ClassInfo& info = *r.classes.back();
  r.by_type.emplace(type, &info);
  return info;
}

const ClassInfo* Find(std::type_index type) {
  EnsureRootClasses();
  const Registry& r = TheRegistry();
  auto it = r.by_type.find(type);
  return it == r.by_type.end() ? nullptr : it->second;
}

std::string NameList(const Idents& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) out += (i > 0 ? ", " : "") + names[i].second;
  return out;
}

// The result points into names, so it is valid only as long as that list is unchanged. With
// duplicate values the first entry wins.
const std::string* NameOf(const Idents& names, std::int64_t value) {
  for (const auto& [v, name] : names)
    if (v == value) return &name;
  return nullptr;
}

const std::int64_t* ValueOf(const Idents& names, std::string_view name) {
  for (const auto& [v, n] : names)
    if (SameIdent(n, name)) return &v;
  return nullptr;
}

}  // namespace detail

ClassInfo::ClassInfo(std::unique_ptr<detail::ClassData> data) : data_(std::move(data)) {}
ClassInfo::~ClassInfo() = default;

const std::string& ClassInfo::Name() const { return data_->name; }
std::type_index ClassInfo::Type() const { return data_->type; }

// Null means no base was given; a base that was given but is not registered by now throws.
const ClassInfo* ClassInfo::Base() const {
  if (!data_->base) return nullptr;
  const ClassInfo* base = detail::Find(*data_->base);
  if (base == nullptr) throw std::logic_error("the base class of " + Name() + " is not registered");
  return base;
}

// The factory is empty for a class that is abstract, is not a component or has no constructor
// taking an owner.
bool ClassInfo::CanCreate() const { return static_cast<bool>(data_->factory); }

std::unique_ptr<TComponent> ClassInfo::Create(TComponent* owner) const {
  if (!data_->factory) throw std::logic_error(Name() + " cannot be created by name");
  return data_->factory(owner);
}

// Builds both property lists once, base first. Meeting resolving_ already set means the chain has
// led back to this class.
void ClassInfo::Resolve() const {
  if (resolved_) return;
  if (resolving_) throw std::logic_error("the base classes of " + Name() + " form a loop");
  resolving_ = true;
  if (const ClassInfo* base = Base()) {
    base->Resolve();
    published_ = base->published_;
    declared_ = base->declared_;
  }
  for (detail::PropertySlot& slot : data_->slots) {
    PropInfo* info = slot.info.get();
    if (slot.publish) {
      auto src = std::find_if(declared_.begin(), declared_.end(),
                              [info](const PropInfo* p) { return SameIdent(p->Name, info->Name); });
      if (src == declared_.end())
        throw std::logic_error(Name() + " publishes " + info->Name +
                               ", which no base class declares");
      // The whole declaration is copied, accessors included, so the changes below leave the base's
      // entry as it was. Without a default or stored test of its own, the entry keeps the copied
      // ones.
      const PropInfo& from = **src;
      // The publisher's spelling is the one written (names compare without case).
      std::string spelling = std::move(info->Name);
      *info = from;
      info->Name = std::move(spelling);
      info->Published = true;
      if (slot.publish_default.has_value()) {
        if (!from.EncodeDefault)
          throw std::logic_error(Name() + "." + info->Name + " cannot have a default");
        // The declaring entry knows the value type, so it does the encoding:
        // Publish("TabStop").Default(true) becomes the identifier True. Kinds without an encoder,
        // such as references and events, throw above.
        info->Default = from.EncodeDefault(from, slot.publish_default);
      } else if (slot.publish_no_default) {
        info->Default.reset();
      }
      if (slot.publish_stored) info->Stored = slot.publish_stored;
      slot.publish = false;
    }
    // Unpublished entries go into declared_ alone, where descendants' Publish entries look them
    // up.
    ReplaceOrAppend(declared_, static_cast<const PropInfo*>(info));
    if (info->Published) ReplaceOrAppend(published_, static_cast<const PropInfo*>(info));
  }
  resolving_ = false;
  resolved_ = true;
}

const std::vector<const PropInfo*>& ClassInfo::Properties() const {
  Resolve();
  return published_;
}

const PropInfo* ClassInfo::FindProperty(std::string_view name) const {
  for (const PropInfo* p : Properties())
    if (SameIdent(p->Name, name)) return p;
  return nullptr;
}

// Starts at this class and walks towards the root, so a descendant's method hides a base's method
// of the same name.
const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->Base())
    for (const MethodInfo& m : c->data_->methods)
      if (SameIdent(m.Name, name)) return &m;
  return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->Base())
    for (const FieldInfo& f : c->data_->fields)
      if (SameIdent(f.Name, name)) return &f;
  return nullptr;
}

// Unlike Properties, this lists the class's own fields before its bases' and keeps entries with
// equal names.
std::vector<const FieldInfo*> ClassInfo::Fields() const {
  std::vector<const FieldInfo*> result;
  for (const ClassInfo* c = this; c != nullptr; c = c->Base())
    for (const FieldInfo& f : c->data_->fields) result.push_back(&f);
  return result;
}

const ClassInfo* FindClass(std::string_view name) {
  EnsureRootClasses();
  for (const auto& c : TheRegistry().classes)
    if (SameIdent(c->Name(), name)) return c.get();
  return nullptr;
}

const ClassInfo* ClassOf(std::type_index type) { return detail::Find(type); }
// Matches the exact class only: an object of an unregistered descendant gives null, not its
// registered base.
const ClassInfo* ClassOf(const TObject& object) { return detail::Find(typeid(object)); }

// Compares addresses without dereferencing component, and goes on after a match, so each field
// holding it is cleared.
void ForgetPublishedField(TComponent& root, const TComponent* component) {
  if (component == nullptr) return;
  const ClassInfo* cls = ClassOf(root);
  if (cls == nullptr) return;
  for (const FieldInfo* f : cls->Fields())
    if (f->Get(root) == component) f->Set(root, nullptr);
}

}  // namespace dv
