/*
 * Describes the file list and its base to the class registry, property by property, so that a
 * form's text can be applied to a list by name. The base's own properties are entered as
 * unpublished with their accessors, and the derived class then publishes chosen ones by name
 * alone. An inherited property therefore has its accessors and its place in a form set in two
 * different tables.
 */
#include "app/FormClasses.h"

#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/ClassRegistry.h"
#include "platform/StdCtrls.h"

namespace dv {

void RegisterFormClasses() {
  // Goes before TFileListView, whose table below names entries made here, such as "ViewStyle". A
  // name changed here must be changed in the Publish call there too.
  RegisterClass<TCustomListView, TWinControl>("TCustomListView", [](PropertyTable<TCustomListView>&
                                                                        t) {
    t.Boolean("ColumnClick", &TCustomListView::ColumnClick, &TCustomListView::SetColumnClick)
        .Default(true)
        .Unpublished();
    t.Boolean("HideSelection", &TCustomListView::HideSelection, &TCustomListView::SetHideSelection)
        .Default(true)
        .Unpublished();
    t.Boolean("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect)
        .Default(false)
        .Unpublished();
    t.Boolean("ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly).Unpublished();
    t.Boolean("ShowColumnHeaders", &TCustomListView::ShowColumnHeaders,
              &TCustomListView::SetShowColumnHeaders)
        .Default(true)
        .Unpublished();
    // Form text gives the value by name, as in ViewStyle = vsReport, so these spellings are part
    // of the stored format.
    t.Enumeration("ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle,
                  Members({"vsIcon", "vsSmallIcon", "vsList", "vsReport"}))
        .Default(vsIcon)
        .Unpublished();
    t.Event("OnChange", &TCustomListView::OnChange).Unpublished();
    t.Event("OnColumnClick", &TCustomListView::OnColumnClick).Unpublished();
    t.Event("OnCompare", &TCustomListView::OnCompare).Unpublished();
    t.Event("OnDeletion", &TCustomListView::OnDeletion).Unpublished();
    t.Event("OnInsert", &TCustomListView::OnInsert).Unpublished();
  });

  RegisterClass<TFileListView, TCustomListView>(
      "TFileListView", [](PropertyTable<TFileListView>& t) {
        t.Reference("CaptDirNum", &TFileListView::CaptDirNum, &TFileListView::SetCaptDirNum);
        t.Reference("CaptFileNum", &TFileListView::CaptFileNum, &TFileListView::SetCaptFileNum);
        t.Reference("CaptFileSize", &TFileListView::CaptFileSize, &TFileListView::SetCaptFileSize);
        t.Reference("DirectoryTree", &TFileListView::DirectoryTree,
                    &TFileListView::SetDirectoryTree);
        t.Boolean("DisplaySizeasKB", &TFileListView::DisplaySizeasKB,
                  &TFileListView::SetDisplaySizeasKB)
            .Default(true);
        t.Reference("FileEdit", &TFileListView::FileEdit, &TFileListView::SetFileEdit);
        // The set travels as one byte, which leaves room for at most eight members. The default 64
        // is bit 6, the seventh name, ftNormal; a form with [ftDirectory, ftNormal] gives 16 + 64
        // = 80.
        t.SetOf(
             "FileType", [](const TFileListView& list) { return list.FileType().Bits(); },
             [](TFileListView& list, std::uint8_t bits) {
               list.SetFileType(TFileType::FromBits(bits));
             },
             Members({"ftReadOnly", "ftHidden", "ftSystem", "ftVolumeID", "ftDirectory",
                      "ftArchive", "ftNormal"}))
            .Default(64);
        // The default 13 is 1 + 4 + 8: hdrSize, hdrDateTime and hdrAttr, without hdrType (2). All
        // four together make 15.
        t.SetOf(
             "Header", [](const TFileListView& list) { return list.Header().Bits(); },
             [](TFileListView& list, std::uint8_t bits) {
               list.SetHeader(THeaderType::FromBits(bits));
             },
             Members({"hdrSize", "hdrType", "hdrDateTime", "hdrAttr"}))
            .Default(13);
        // Whether the mask is stored is asked of each list through MaskStored, not settled by a
        // fixed default as for the properties around it.
        t.String("Mask", &TFileListView::Mask, &TFileListView::SetMask)
            .Stored([](const TFileListView& list) { return list.MaskStored(); });
        t.Boolean("ShowAtDesign", &TFileListView::ShowAtDesign, &TFileListView::SetShowAtDesign)
            .Default(false);
        t.Publish("Align");
        // Published with a default of its own, clWindow, where the neighbouring inherited names
        // are published with nothing added.
        t.Publish("Color").Default(clWindow);
        t.Publish("ColumnClick");
        t.Publish("Enabled");
        t.Publish("Font");
        t.Publish("HideSelection");
        t.Publish("MultiSelect");
        t.Publish("ParentColor");
        t.Publish("ParentFont");
        t.Publish("ReadOnly");
        t.Publish("ShowColumnHeaders");
        t.Publish("TabOrder");
        t.Publish("TabStop");
        t.Publish("ViewStyle");
        t.Publish("Visible");
        t.Publish("OnClick");
        t.Publish("OnDblClick");
        t.Publish("OnChange");
        t.Publish("OnColumnClick");
        t.Publish("OnCompare");
        t.Publish("OnDeletion");
        t.Publish("OnInsert");
      });
}

}  // namespace dv
