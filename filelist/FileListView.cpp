// TFileListView: construction and destruction, the window, the refresh rule
// and the setters of its own properties.

#include "filelist/FileListView.h"

#include "dirtree/DirTree.h"
#include "platform/base/ScopeExit.h"
#include "platform/controls/ImgList.h"
#include "platform/controls/StdCtrls.h"
#include "platform/published/ClassRegistry.h"
#include "platform/system/FolderWatch.h"
#include "platform/system/RunTime.h"
#include "platform/system/Shell.h"

namespace dv {
namespace {

// A new image list owned by the list; it shares the shell's system image list
// of the size the flags ask for, when the shell has one.
TImageList& SystemImageList(TFileListView& owner, unsigned flags) {
  // The list owns the component, yet the destructor still detaches and frees it explicitly.
  TImageList& images = MakeComponent<TImageList>(owner);
  SHFILEINFO info;
  if (const ImageListHandle handle = ShellService().GetFileInfo("", 0, info, flags); handle != 0) {
    // The handle belongs to the shell, so the image list is marked as sharing it. Without a handle
    // the new image list is returned as it was made.
    images.SetHandle(handle);
    images.SetShareImages(true);
  }
  return images;
}

// The published properties in streaming order: the list's own, then the list
// view's and the control's that it shows, then the events.
const ClassRegistration<TFileListView, TWinControl> kFileListViewClass(
    "TFileListView", [](PropertyTable<TFileListView>& t) {
      t.Reference("CaptDirNum", &TFileListView::CaptDirNum, &TFileListView::SetCaptDirNum);
      t.Reference("CaptFileNum", &TFileListView::CaptFileNum, &TFileListView::SetCaptFileNum);
      t.Reference("CaptFileSize", &TFileListView::CaptFileSize, &TFileListView::SetCaptFileSize);
      t.Reference("DirectoryTree", &TFileListView::DirectoryTree, &TFileListView::SetDirectoryTree);
      t.Boolean("DisplaySizeasKB", &TFileListView::DisplaySizeasKB,
                &TFileListView::SetDisplaySizeasKB)
          .Default(true);
      t.Reference("FileEdit", &TFileListView::FileEdit, &TFileListView::SetFileEdit);
      // Sets travel through the table as one byte of bits, which the two lambdas convert from and
      // to the typed set.
      t.SetOf(
           "FileType", [](const TFileListView& l) { return l.FileType().Bits(); },
           [](TFileListView& l, std::uint8_t bits) { l.SetFileType(TFileType::FromBits(bits)); },
           Members({"ftReadOnly", "ftHidden", "ftSystem", "ftVolumeID", "ftDirectory", "ftArchive",
                    "ftNormal"}))
          .Default(TFileType{ftNormal}.Bits());
      t.SetOf(
           "Header", [](const TFileListView& l) { return l.Header().Bits(); },
           [](TFileListView& l, std::uint8_t bits) { l.SetHeader(THeaderType::FromBits(bits)); },
           Members({"hdrSize", "hdrType", "hdrDateTime", "hdrAttr"}))
          .Default(THeaderType{hdrSize, hdrDateTime, hdrAttr}.Bits());
      // MaskStored decides whether the mask is written, in place of a declared default.
      t.String("Mask", &TFileListView::Mask,
               [](TFileListView& l, const std::string& v) { l.SetMask(v); })
          .NoDefault()
          .Stored(&TFileListView::MaskStored);
      t.Boolean("ShowAtDesign", &TFileListView::ShowAtDesign, &TFileListView::SetShowAtDesign)
          .Default(false);
      t.Publish("Align");
      t.Publish("BorderStyle");
      t.Publish("Color").Default(clWindow);
      t.Boolean("ColumnClick", &TFileListView::ColumnClick, &TFileListView::SetColumnClick)
          .Default(true);
      t.Publish("Ctl3D");
      t.Publish("DragCursor");
      t.Publish("DragMode");
      t.Boolean("ReadOnly", &TFileListView::ReadOnly, &TFileListView::SetReadOnly).NoDefault();
      t.Publish("Font");
      t.Boolean("HideSelection", &TFileListView::HideSelection, &TFileListView::SetHideSelection)
          .Default(true);
      t.Object("IconOptions", [](TFileListView& l) -> TIconOptions& { return l.IconOptions(); });
      t.Boolean("MultiSelect", &TFileListView::MultiSelect, &TFileListView::SetMultiSelect)
          .Default(false);
      t.Publish("ParentShowHint");
      t.Publish("PopupMenu");
      t.Boolean("ShowColumnHeaders", &TFileListView::ShowColumnHeaders,
                &TFileListView::SetShowColumnHeaders)
          .Default(true);
      t.Publish("ShowHint");
      t.Publish("TabOrder");
      t.Publish("TabStop");
      t.Enumeration("ViewStyle", &TFileListView::ViewStyle, &TFileListView::SetViewStyle,
                    Members({"vsIcon", "vsSmallIcon", "vsList", "vsReport"}))
          .Default(vsIcon);
      t.Publish("Visible");
      t.Publish("OnClick");
      t.Publish("OnDblClick");
      t.Event("OnChange", &TFileListView::OnChange);
      t.Event("OnChanging", &TFileListView::OnChanging);
      t.Event("OnColumnClick", &TFileListView::OnColumnClick);
      t.Event("OnCompare", &TFileListView::OnCompare);
      t.Event("OnDeletion", &TFileListView::OnDeletion);
      t.Event("OnEdited", &TFileListView::OnEdited);
      t.Event("OnEditing", &TFileListView::OnEditing);
      t.Publish("OnEnter");
      t.Publish("OnExit");
      t.Event("OnInsert", &TFileListView::OnInsert);
      t.Publish("OnDragDrop");
      t.Publish("OnDragOver");
      t.Publish("OnStartDrag");
      t.Publish("OnEndDrag");
      t.Publish("OnMouseDown");
      t.Publish("OnMouseMove");
      t.Publish("OnMouseUp");
      t.Publish("OnKeyDown");
      t.Publish("OnKeyPress");
      t.Publish("OnKeyUp");
      // Added after the properties and events of old, which keep their order.
      t.Boolean("WatchChanges", &TFileListView::WatchChanges, &TFileListView::SetWatchChanges)
          .Default(false);
      t.Boolean("KeepSortOrder", &TFileListView::KeepSortOrder, &TFileListView::SetKeepSortOrder)
          .Default(false);
      t.Integer("FillColumn", &TFileListView::FillColumn, &TFileListView::SetFillColumn)
          .Default(-1);
    });

}  // namespace

// The order of the calls matters: the name comes first, then the parent, which may create the
// window and run CreateWnd, SetHeader and a first listing before the remaining lines. Whatever
// that listing uses must therefore not depend on the settings made below, such as the image lists,
// which are still missing then.
TFileListView::TFileListView(TComponent* AOwner) : TCustomListView(AOwner) {
  // The fields take their initial values in the declaration, before this body
  // runs: a parent whose window exists makes this control's window at once,
  // and that lists the folder already here.
  // Named before a window can exist: a native window takes its name when made.
  SetAccessibleName("Files");
  // An owner that is no window control, or a null owner, gives a null parent here; the list then
  // has an owner at most and must be given a parent later.
  SetParent(dynamic_cast<TWinControl*>(AOwner));
  SetMultiSelect(false);
  SetViewStyle(vsReport);
  SetReadOnly(true);
  SetSortType(stText);
  SetShowColumnHeaders(true);
  large_image_list_ = &SystemImageList(*this, SHGFI_SYSICONINDEX);
  SetLargeImages(large_image_list_);
  small_image_list_ = &SystemImageList(*this, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  SetSmallImages(small_image_list_);
}

// The watch goes first, since its callback holds this object and would call Refresh on a list
// being taken apart. Both image lists are detached before they are freed, so the view does not
// keep a pointer to a freed one, and the link to the tree is dropped last.
TFileListView::~TFileListView() {
  watch_.reset();
  SetSmallImages(nullptr);
  FreeComponent(small_image_list_);
  small_image_list_ = nullptr;
  SetLargeImages(nullptr);
  FreeComponent(large_image_list_);
  large_image_list_ = nullptr;
  SetDirectoryTree(nullptr);
}

// Builds the columns and lists the folder each time a window is made, because SetHeader ends in
// UpdateFileList. The flag covers both the base class's work and that listing, and the scope guard
// clears it even when one of them throws.
void TFileListView::CreateWnd() {
  creating_wnd_ = true;
  ScopeExit done([this] { creating_wnd_ = false; });
  TCustomListView::CreateWnd();
  SetHeader(header_);
}

// The common way to list again, used by the setters below, SetHeader and Refresh. At design time
// it does nothing unless ShowAtDesign is on, so the rows present stay as they are.
void TFileListView::UpdateFileList() {
  if (HasState(csDesigning) && !show_at_design_) return;
  // Read before FillList, because the new listing starts over in caption order. The saved sort is
  // applied again only if it differs from that order and its column still exists: after a sort by
  // column 3, a header reduced to hdrSize has 2 columns, 3 < 2 fails, and the rows stay in caption
  // order.
  const int column = last_sort_column_;
  const bool ascending = last_sort_ascending_;
  FillList();
  // A listing stands in caption order; a person's last sort may follow it.
  if (keep_sort_order_ && (column != 0 || !ascending) && column < Columns().Count())
    SortColumn(column, ascending);
}

// FreeNotification asks the label to report its own destruction, upon which Notification clears
// the pointer. The label belongs to someone else and is not freed here. Setting it does not list
// again, so its text is not updated by this call.
void TFileListView::SetCaptDirNum(TLabel* value) {
  capt_dir_num_ = value;
  if (value != nullptr) value->FreeNotification(this);
}

void TFileListView::SetCaptFileNum(TLabel* value) {
  capt_file_num_ = value;
  if (value != nullptr) value->FreeNotification(this);
}

void TFileListView::SetCaptFileSize(TLabel* value) {
  capt_file_size_ = value;
  if (value != nullptr) value->FreeNotification(this);
}

// The size texts are made when a row is built, so a change of unit needs a new listing; an equal
// value returns early to spare it.
void TFileListView::SetDisplaySizeasKB(bool value) {
  if (value == display_size_as_kb_) return;
  display_size_as_kb_ = value;
  UpdateFileList();
}

void TFileListView::SetFileType(TFileType value) {
  if (value == file_type_) return;
  file_type_ = value;
  UpdateFileList();
}

// The comparison is exact, so a mask that differs merely in letter case lists again.
void TFileListView::SetMask(const std::string& value) {
  if (value == mask_) return;
  mask_ = value;
  UpdateFileList();
}

// Leaving "*.*" unwritten works as long as a new list starts with that same mask; a different
// initial value would turn a saved "*.*" into that value on loading.
bool TFileListView::MaskStored() const { return mask_ != "*.*"; }

void TFileListView::SetShowAtDesign(bool value) {
  if (value == show_at_design_) return;
  show_at_design_ = value;
  // Cleared here because UpdateFileList returns at once at design time when the flag has just been
  // turned off, and the old rows would otherwise remain.
  Items().Clear();
  UpdateFileList();
}

// Called when a component that was asked for FreeNotification goes away. The pointers are tested
// one by one, without stopping at the first match, since one label may serve as two of the counts
// and both links must then be cleared.
void TFileListView::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListView::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // A linked component that is going must not be used afterwards.
  if (AComponent == capt_dir_num_) capt_dir_num_ = nullptr;
  if (AComponent == capt_file_num_) capt_file_num_ = nullptr;
  if (AComponent == capt_file_size_) capt_file_size_ = nullptr;
  if (AComponent == file_edit_) file_edit_ = nullptr;
  // The field is cleared directly rather than through SetDirectoryTree, as the tree is already
  // being removed.
  if (AComponent == directory_tree_) directory_tree_ = nullptr;
}

}  // namespace dv
