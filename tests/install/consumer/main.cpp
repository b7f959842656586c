// Uses the installed headers and libraries: a list view control sorts its rows.
#include <cstdio>

#include "platform/ListView.h"
#include "platform/Services.h"
#include "platform/memory/MemoryFileSystem.h"

int main() {
  dv::MemoryFileSystem fs;
  fs.AddDrive('C', dv::DRIVE_FIXED);
  dv::ScopedServices services(&fs, nullptr);
  dv::TCustomListView list(nullptr);
  list.SetSortType(dv::stText);
  for (const char* caption : {"b", "c", "a"}) list.Items().Add()->SetCaption(caption);
  if (list.Items().Item(0)->Caption() != "a") return 1;
  std::puts("ok");
  return 0;
}
