#pragma once
// What the searches of one host file system share.

#include <chrono>

#include "platform/host/HostAttributes.h"
#include "platform/host/HostDelivered.h"

namespace dv {

struct SearchShared {
  DeliveredEntry delivered;  // the entry an open search delivered last
  // The times converted while searches are open (a folder's and those of its
  // sub-folders, which share most times); forgotten when the last one ends,
  // so that a change of the time zone shows in the next search.
  DosTimeCache times;
  int open_searches = 0;
  // How long a query may go unanswered before the search gives up.
  std::chrono::milliseconds time_limit{10'000};
  SpecialFilesAs special = SpecialFilesAs::System;
};

}  // namespace dv
