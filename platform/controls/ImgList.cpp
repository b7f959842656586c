/*
 * Both replacing a handle and destroying the component go through FreeHandle, which adds one to a
 * process-wide tally for that handle unless the list is shared.
 */
#include "platform/controls/ImgList.h"

#include <map>

namespace dv {
namespace {

std::map<ImageListHandle, int>& Destroyed() {
  static std::map<ImageListHandle, int> destroyed;
  return destroyed;
}

}  // namespace

int DestroyedImageLists(ImageListHandle handle) {
  auto it = Destroyed().find(handle);
  return it == Destroyed().end() ? 0 : it->second;
}

int DestroyedImageListsTotal() {
  int total = 0;
  for (const auto& entry : Destroyed()) total += entry.second;
  return total;
}

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList() { FreeHandle(); }

void TImageList::SetHandle(ImageListHandle value) {
  if (value == handle_) return;
  FreeHandle();
  handle_ = value;
}

void TImageList::FreeHandle() {
  // Sharing is judged at release, so ShareImages must be on before the handle is replaced.
  if (handle_ != 0 && !share_images_) ++Destroyed()[handle_];
  handle_ = 0;
}

}  // namespace dv
