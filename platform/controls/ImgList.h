#pragma once
// An image list component: a handle to a list of images, either its own
// (destroyed with the component) or one it shares (ShareImages on), such as
// the shell's system image lists, which are never destroyed.

#include "platform/base/Component.h"
#include "platform/system/Shell.h"

namespace dv {

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* AOwner);
  // Destroys the list it holds unless it shares it.
  ~TImageList() override;

  ImageListHandle Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != 0; }
  // Adopts an existing list; a list of its own that it held is destroyed.
  void SetHandle(ImageListHandle value);
  // While on, the list is only borrowed and is never destroyed here.
  bool ShareImages() const { return share_images_; }
  void SetShareImages(bool value) { share_images_ = value; }

  int Width() const { return width_; }
  void SetWidth(int value) { width_ = value; }
  int Height() const { return height_; }
  void SetHeight(int value) { height_ = value; }

 private:
  void FreeHandle();

  ImageListHandle handle_ = 0;
  bool share_images_ = false;
  int width_ = 16;
  int height_ = 16;
};

// The image lists destroyed so far in this process: how many times the list
// with this handle was destroyed. The shell's system lists must stay at 0.
int DestroyedImageLists(ImageListHandle handle);
// All destructions so far.
int DestroyedImageListsTotal();

}  // namespace dv
