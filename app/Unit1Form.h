/*
 * Holds the main form's layout and property values as text, which TForm1's constructor reads.
 */
#pragma once
// The stored description of the main form, read when the form is created.

namespace dv {

// The names are bound elsewhere: TForm1's table registers the three children and
// DirTree1DirChange, and DirectoryTree = DirTree1 links the list to the tree. The stored sizes fit
// together, as 151 for the tree and 480 for the list make the status bar's 631.
inline constexpr const char* kForm1Text = R"(object Form1: TForm1
  Left = 58
  Top = 125
  Width = 639
  Height = 300
  Caption = 'This is a demo of the TDirtree and TFileListView components...'
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object StatusBar: TStatusBar
    Left = 0
    Top = 254
    Width = 631
    Height = 19
    Panels = <>
    SimplePanel = True
  end
  object DirTree1: TDirTree
    Left = 0
    Top = 0
    Width = 151
    Height = 254
    OpenDrive = True
    Attributes = [daHidden, daSystem]
    Align = alLeft
    ParentColor = False
    OnDirChange = DirTree1DirChange
  end
  object FileListView1: TFileListView
    Left = 151
    Top = 0
    Width = 480
    Height = 254
    Align = alClient
    DirectoryTree = DirTree1
    FileType = [ftDirectory, ftNormal]
    ReadOnly = True
    Header = [hdrSize, hdrType, hdrDateTime, hdrAttr]
    TabOrder = 2
    ViewStyle = vsReport
  end
end
)";

}  // namespace dv
