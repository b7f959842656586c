#pragma once
// What the searches of one host file system share.

#include <chrono>

#include "platform/host/HostAttributes.h"
#include "platform/host/HostDelivered.h"

namespace dv {

struct SearchShared {
  DeliveredEntry Delivered;  // the entry an open search delivered last
  // The times converted while searches are open (a folder's and those of its
  // sub-folders, which share most times); forgotten when the last one ends,
  // so that a change of the time zone shows in the next search.
  DosTimeCache Times;
  int OpenSearches = 0;
  // How long a query may go unanswered before the search gives up.
  std::chrono::milliseconds TimeLimit{10'000};
  SpecialFilesAs Special = SpecialFilesAs::System;
};

}  // namespace dv
