#include "platform/streaming/FormReader.h"

#include <any>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/controls/Controls.h"
#include "platform/controls/PlatformClasses.h"
#include "platform/published/ClassRegistry.h"
#include "platform/published/FormText.h"

namespace dv {
namespace {

[[noreturn]] void Fail(int line, const std::string& message) {
  throw EReadError("Line " + std::to_string(line) + ": " + message);
}

std::string Label(const StoredObject& obj) { return obj.name.empty() ? obj.class_name : obj.name; }

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = path.find('.', start);
    // For the last part dot is npos, and substr cuts the oversized count at the end of the string.
    // The result has at least one part, so callers may use back().
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

class Reader {
 public:
  Reader(TComponent& root, const ClassInfo& root_class) : root_(root), root_class_(root_class) {}

  // Everything that can be told from the text and the tables, before
  // anything is changed.
  void Check(const StoredObject& doc) {
    // Set first because CollectNames compares against it. Names are gathered from the whole tree
    // before properties are checked, so a reference may name a component that comes later in the
    // text.
    root_name_ = doc.name.empty() ? root_.Name() : doc.name;
    CollectNames(doc.children);
    CheckProperties(root_class_, doc.properties, Label(doc));
    for (const StoredObject& child : doc.children) CheckObject(child);
  }

  void Apply(const StoredObject& doc) {
    root_.SetState(csLoading, true);
    root_.SetState(csReading, true);
    order_.push_back(&root_);
    // created_ lists a component before those nested in it, so freeing in reverse removes the
    // inner ones first.
    try {
      if (!doc.name.empty()) root_.SetName(doc.name);
      ApplyProperties(root_, root_class_, doc.properties, Label(doc));
      for (const StoredObject& child : doc.children) ReadChild(child, root_);
      // Reading ends before references are assigned, but still inside the try, so a reference that
      // fails also undoes the new components.
      root_.SetState(csReading, false);
      ResolveReferences();
    } catch (...) {
      // Take back what this read made; the root keeps what was set on it.
      for (auto it = created_.rbegin(); it != created_.rend(); ++it) root_.FreeComponent(*it);
      root_.SetState(csReading, false);
      root_.SetState(csLoading, false);
      throw;
    }
  }

  void RunLoaded() {
    // Declared outside the try so the handler can go on from the component whose Loaded threw.
    // That one and those after it lose csLoading; the components themselves stay.
    std::size_t i = 0;
    try {
      for (; i < order_.size(); ++i) order_[i]->Loaded();
    } catch (...) {
      for (; i < order_.size(); ++i) order_[i]->SetState(csLoading, false);
      throw;
    }
  }

 private:
  // A reference waiting for its target to exist. The object is the direct holder of the property,
  // which may be a nested object or a collection item.
  struct Fixup {
    TObject* object;
    const PropInfo* prop;
    std::string name;
    int line;
    std::string where;
  };

  // Names at every depth share one scope, because ReadChild inserts each component into the root
  // whatever object encloses it.
  void CollectNames(const std::vector<StoredObject>& children) {
    for (const StoredObject& child : children) {
      if (!child.name.empty()) {
        bool taken =
            SameIdent(child.name, root_name_) || root_.FindComponent(child.name) != nullptr;
        for (const std::string& n : names_) taken = taken || SameIdent(n, child.name);
        if (taken) Fail(child.line, "a component named " + child.name + " already exists");
        names_.push_back(child.name);
      }
      CollectNames(child.children);
    }
  }

  bool Knows(const std::string& name) const {
    if (SameIdent(name, root_name_) || root_.FindComponent(name) != nullptr) return true;
    for (const std::string& n : names_)
      if (SameIdent(n, name)) return true;
    return false;
  }

  // The property a (possibly dotted) name stands for, and the object that
  // holds it (null while checking).
  std::pair<const PropInfo*, TObject*> Resolve(const ClassInfo& cls, TObject* object,
                                               const StoredProperty& p,
                                               const std::string& where) const {
    // For Font.Color the loop runs once: Font must be an Object property, and both the class and,
    // if given, the object move on to it. Color is then looked up there. A plain name skips the
    // loop and returns the object passed in.
    const std::vector<std::string> parts = SplitPath(p.name);
    const ClassInfo* current = &cls;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      const PropInfo* nested = current->FindProperty(parts[i]);
      if (nested == nullptr)
        Fail(p.line, where + ": property " + parts[i] + " does not exist in " + current->Name());
      if (nested->Kind != PropKind::Object)
        Fail(p.line, where + ": " + parts[i] + " has no properties of its own");
      const ClassInfo* sub = ClassOf(*nested->SubClass);
      if (sub == nullptr) Fail(p.line, where + ": the class of " + parts[i] + " is not registered");
      if (object != nullptr) object = &nested->SubObject(*object);
      current = sub;
    }
    const PropInfo* prop = current->FindProperty(parts.back());
    if (prop == nullptr)
      Fail(p.line, where + ": property " + parts.back() + " does not exist in " + current->Name());
    if (prop->Kind == PropKind::Object)
      Fail(p.line, where + ": " + parts.back() + " is set through its own properties (" +
                       parts.back() + ".Name = ...)");
    return {prop, object};
  }

  // Adds the line and property path to a decoding error; other exceptions pass through unchanged.
  static std::any Decode(const PropInfo& prop, const StoredProperty& p, const std::string& where) {
    try {
      return prop.Decode(prop, p.value);
    } catch (const BadPropertyValue& e) {
      Fail(p.line, where + ": " + e.what());
    }
  }

  void CheckProperties(const ClassInfo& cls, const std::vector<StoredProperty>& props,
                       const std::string& owner) {
    for (const StoredProperty& p : props) {
      const std::string where = owner + "." + p.name;
      const PropInfo* prop = Resolve(cls, nullptr, p, where).first;
      switch (prop->Kind) {
        case PropKind::Collection: {
          if (p.value.kind != StoredValue::Kind::Collection)
            Fail(p.line,
                 where + ": a collection (<...>) expected, found " + DescribeValue(p.value));
          const ClassInfo* item_class = ClassOf(*prop->SubClass);
          if (item_class == nullptr)
            Fail(p.line, where + ": the class of its items is not registered");
          for (std::size_t i = 0; i < p.value.items.size(); ++i)
            CheckProperties(*item_class, p.value.items[i].properties,
                            where + "[" + std::to_string(i) + "]");
          break;
        }
        case PropKind::Reference: {
          // An empty name means no reference. Whether the target has a fitting class is decided
          // later, by AssignReference, since the component may not exist yet.
          const std::string name = std::any_cast<std::string>(Decode(*prop, p, where));
          if (!name.empty() && !Knows(name))
            Fail(p.line, where + ": there is no component named " + name);
          break;
        }
        case PropKind::Event: {
          const std::string name = std::any_cast<std::string>(Decode(*prop, p, where));
          if (name.empty()) break;
          // Handlers are looked up in the root's class, even for an event of a nested component or
          // item.
          const MethodInfo* method = root_class_.FindMethod(name);
          if (method == nullptr)
            Fail(p.line, where + ": " + root_class_.Name() + " has no published method " + name);
          if (method->EventType != *prop->EventType)
            Fail(p.line, where + ": the method " + name + " does not fit the event");
          break;
        }
        default:
          // The decoded value is dropped; the call is made for the error it may raise.
          Decode(*prop, p, where);
          break;
      }
    }
  }

  void CheckObject(const StoredObject& obj) {
    // Must come before FindClass, so that the platform's classes can be found. It runs for each
    // object, so repeated calls have to be harmless.
    RegisterPlatformClasses();
    const ClassInfo* cls = FindClass(obj.class_name);
    if (cls == nullptr) Fail(obj.line, Label(obj) + ": class " + obj.class_name + " not found");
    if (!cls->CanCreate())
      Fail(obj.line, Label(obj) + ": class " + obj.class_name + " cannot be created here");
    CheckProperties(*cls, obj.properties, Label(obj));
    for (const StoredObject& child : obj.children) CheckObject(child);
  }

  void ApplyProperties(TObject& object, const ClassInfo& cls,
                       const std::vector<StoredProperty>& props, const std::string& owner) {
    for (const StoredProperty& p : props) {
      const std::string where = owner + "." + p.name;
      auto [prop, target] = Resolve(cls, &object, p, where);
      switch (prop->Kind) {
        case PropKind::Collection: {
          const ClassInfo* item_class = ClassOf(*prop->SubClass);
          // The items in the text replace those already present instead of being added after them.
          prop->Clear(*target);
          for (std::size_t i = 0; i < p.value.items.size(); ++i)
            ApplyProperties(prop->AddItem(*target), *item_class, p.value.items[i].properties,
                            where + "[" + std::to_string(i) + "]");
          break;
        }
        case PropKind::Reference: {
          std::string name = std::any_cast<std::string>(Decode(*prop, p, where));
          if (name.empty())
            prop->AssignReference(*target, nullptr);
          else
            fixups_.push_back({target, prop, std::move(name), p.line, where});
          break;
        }
        case PropKind::Event: {
          const std::string name = std::any_cast<std::string>(Decode(*prop, p, where));
          // FindMethod is used without a null test because Check has already found the method. It
          // is bound to the root; an empty name assigns an empty value.
          prop->Assign(*target,
                       name.empty() ? std::any() : root_class_.FindMethod(name)->Bind(root_));
          break;
        }
        default:
          prop->Assign(*target, Decode(*prop, p, where));
          break;
      }
    }
  }

  void ReadChild(const StoredObject& obj, TComponent& enclosing) {
    RegisterPlatformClasses();
    const ClassInfo* cls = FindClass(obj.class_name);
    TComponent& child = root_.InsertComponent(cls->Create(&root_));
    // Recorded before anything further can fail, so that Apply can free the component.
    created_.push_back(&child);
    child.SetState(csLoading, true);
    child.SetState(csReading, true);
    if (!obj.name.empty()) {
      child.SetName(obj.name);
      // A root class without a field of this name is fine; a field that refuses the component is
      // an error that Check does not foresee.
      if (const FieldInfo* field = root_class_.FindField(obj.name))
        if (!field->Set(root_, &child))
          Fail(obj.line, Label(obj) + ": a " + cls->Name() + " does not fit the field " + obj.name +
                             " of " + root_class_.Name());
    }
    child.SetParentComponent(&enclosing);
    // Added before the children are read, so RunLoaded reaches an enclosing component ahead of
    // those inside it.
    order_.push_back(&child);
    ApplyProperties(child, *cls, obj.properties, Label(obj));
    for (const StoredObject& grandchild : obj.children) ReadChild(grandchild, child);
    child.SetState(csReading, false);
  }

  void ResolveReferences() {
    for (const Fixup& f : fixups_) {
      // The root may be named as well, by the name it has now, after any renaming by the text.
      TComponent* target = SameIdent(f.name, root_.Name()) ? &root_ : root_.FindComponent(f.name);
      if (target == nullptr) Fail(f.line, f.where + ": there is no component named " + f.name);
      if (!f.prop->AssignReference(*f.object, target))
        Fail(f.line, f.where + ": " + f.name + " is not a component of the class it takes");
    }
  }

  TComponent& root_;
  const ClassInfo& root_class_;
  std::string root_name_;
  std::vector<std::string> names_;
  std::vector<TComponent*> created_;
  std::vector<TComponent*> order_;
  std::vector<Fixup> fixups_;
};

}  // namespace

void ReadComponentText(TComponent& root, std::string_view text) {
  const StoredObject doc = ParseFormText(text);
  const ClassInfo* root_class = ClassOf(root);
  if (root_class == nullptr)
    Fail(doc.line, Label(doc) + ": the class of the component read into is not registered");
  // The class must be the root's own registered class; naming an ancestor is not enough.
  if (!SameIdent(doc.class_name, root_class->Name()))
    Fail(doc.line,
         Label(doc) + ": class " + doc.class_name + " does not match " + root_class->Name());
  Reader reader(root, *root_class);
  // The order matters: Apply dereferences classes and methods that Check has proved to exist, and
  // RunLoaded needs the list Apply fills. A failure in RunLoaded no longer frees the new
  // components.
  reader.Check(doc);
  reader.Apply(doc);
  reader.RunLoaded();
}

}  // namespace dv
