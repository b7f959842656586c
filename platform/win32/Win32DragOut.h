#pragma once
// Rows dragged out of a list view onto other programs, as the system's own
// drag of files: an OLE drag whose data object offers the files (CF_HDROP)
// and their paths as text (CF_UNICODETEXT, CF_TEXT), to be copied or
// linked, never moved. Nothing is ever dropped into our windows: none of
// them registers as a drop target.

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/WindowsApi.h"
// After the Windows headers.
#include <objidl.h>

namespace dv {

class TCustomListView;

struct ComRelease {
  void operator()(IUnknown* object) const {
    if (object != nullptr) object->Release();
  }
};

// The data object a drag of these files hands other programs (paths in the
// platform's code page, full).
std::unique_ptr<IDataObject, ComRelease> MakeDraggedFiles(std::vector<std::string> paths);

// The list view's own begin-drag (LVN_BEGINDRAG, past the system's drag
// distance): unless a drag within the form was asked for, the files the
// control offers for its selection are dragged out, until the button is let
// go or Esc ends it. True when a drag ran.
bool DragOutOfList(TCustomListView& list);

}  // namespace dv
