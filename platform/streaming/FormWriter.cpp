#include "platform/streaming/FormWriter.h"

#include <stdexcept>

#include "platform/controls/Controls.h"
#include "platform/published/ClassRegistry.h"

namespace dv {
namespace {

// An unregistered class ends the whole write with an exception; what only names the object in the
// message.
const ClassInfo& ClassFor(const TObject& object, const std::string& what) {
  const ClassInfo* cls = ClassOf(object);
  if (cls == nullptr) throw std::logic_error("the class of " + what + " is not registered");
  return *cls;
}

class Writer {
 public:
  explicit Writer(const TComponent& root) : root_(root) {}

  StoredObject Object(const TComponent& c) const {
    StoredObject obj;
    obj.name = c.Name();
    obj.class_name = ClassFor(c, c.Name()).Name();
    Properties(c, ClassFor(c, c.Name()), "", obj.properties);
    // Scans the root's whole list again for each object written, so siblings keep the root's order
    // at any depth.
    for (int i = 0; i < root_.ComponentCount(); ++i) {
      const TComponent* child = root_.Components(i);
      if (StreamParent(*child) == &c) obj.children.push_back(Object(*child));
    }
    return obj;
  }

 private:
  // The object a child is written inside: its parent component (a parent
  // control, a menu) when the root owns that, otherwise the root.
  const TComponent* StreamParent(const TComponent& c) const {
    // Object visits only the root and what it owns, so a child placed under any other parent would
    // be lost from the output.
    if (const TComponent* parent = c.ParentComponent())
      if (parent == &root_ || parent->Owner() == &root_) return parent;
    return &root_;
  }

  void Properties(const TObject& object, const ClassInfo& cls, const std::string& prefix,
                  std::vector<StoredProperty>& out) const {
    for (const PropInfo* p : cls.Properties()) {
      if (!p->IsStored(object)) continue;
      const std::string name = prefix + p->Name;
      switch (p->Kind) {
        case PropKind::Object: {
          const TObject& sub = p->SubObject(const_cast<TObject&>(object));
          // Sub-object properties join the same flat list: prefix "A." and property B give "A.B".
          Properties(sub, ClassFor(sub, name), name + ".", out);
          break;
        }
        case PropKind::Collection: {
          StoredValue value = StoredValue::Collection();
          const int count = p->Count(object);
          for (int i = 0; i < count; ++i) {
            const TObject& item = p->Item(object, i);
            StoredItem stored;
            // The prefix starts empty again, as an item's names are relative to the item.
            Properties(item, ClassFor(item, name), "", stored.properties);
            value.items.push_back(std::move(stored));
          }
          // Added even with no items; no default is compared here.
          out.push_back({name, std::move(value), 0});
          break;
        }
        default: {
          std::optional<StoredValue> value = p->Encode(*p, object, &root_);
          // Without a Default, whatever Encode yields is written.
          if (!value || (p->Default && *value == *p->Default)) break;
          out.push_back({name, std::move(*value), 0});
          break;
        }
      }
    }
  }

  const TComponent& root_;
};

}  // namespace

StoredObject DescribeComponent(const TComponent& root) { return Writer(root).Object(root); }

std::string WriteComponentText(const TComponent& root) {
  return FormatFormText(DescribeComponent(root));
}

}  // namespace dv
