#pragma once
// What assistive technology (a screen reader, through the system's
// accessible objects and events) learns of the windows beyond what the
// native controls tell: the list's rows read their texts without the blanks
// that pad them, a folder row reads as a folder, its header's columns read
// their captions the same way and which of them sorts, in which direction,
// and the list's description
// says why it is empty or how far its listing has got, told as a change at
// most once a second; the status bar is a status bar named by its text.
// The texts drawn stay as they are.

#include <string>

#include "platform/controls/ListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/win32/WindowsApi.h"

namespace dv {

// The list's accessible object, answered on hwnd for the window's life:
// a list whose children are the rows, each named by its first column's
// spoken text and described by the other columns' ("Size: folder"); and
// its header's, whose columns are its children, each described by the sort
// indicator it shows ("sorted ascending"), told as a change.
void ServeAccessibleList(HWND hwnd, const TCustomListView& list);
// The text the list's accessible description holds: why the list is empty
// and its note, a line each.
std::string ListDescription(const TCustomListView& list);
// The list's description may have changed: a new text is told at once, or
// at the end of the second since the last one told (the last text always
// comes); an empty text tells nothing.
void ListDescriptionChanged(HWND hwnd);

// The status bar's accessible object: a status bar named by its text (the
// simple text, else the panels' texts).
void ServeAccessibleStatusBar(HWND hwnd, const TStatusBar& bar);

}  // namespace dv
