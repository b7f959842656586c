#pragma once
// The native image list behind a control's TImageList.

#include "platform/controls/ImgList.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

// The list's handle when it can be a native image list, else null: the
// in-memory shell's lists are small numbers that stand for no native list.
inline HIMAGELIST NativeImageList(const TImageList* images) {
  if (images == nullptr) return nullptr;
  const ImageListHandle handle = images->Handle();
  return handle >= 0x10000 ? reinterpret_cast<HIMAGELIST>(handle) : nullptr;
}

}  // namespace dv
