#pragma once
// The probe behind a tree's expand marks over host folders: does a folder
// hold a sub-folder that the exclusion mask lets through? Entries whose type
// the folder's read gives are judged by it; only the others get a status
// query, spread over many threads on a mount whose queries wait. The caller
// waits within the time limit with the window kept alive; what has not
// answered by then is left to its threads, which own all they touch.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dv {

class HostStuckPaths;

enum class ProbeAnswer : std::uint8_t { SubFolder, None, NoAnswer };

struct ProbeFolder {
  std::string host;  // the host path as written
  // Where to look for it ignoring letter case when nothing is at host: the
  // mount's folder and the "\"-separated rest below it.
  std::string base, rest;
};

// One answer per folder, in their order. None also for a folder that cannot
// be read or entered; NoAnswer for one that gave no answer in time or before
// the long work was asked to stop (or lies in a folder left stuck), whose
// threads are then left behind in stuck.
std::vector<ProbeAnswer> ProbeHostFolders(const std::vector<ProbeFolder>& folders,
                                          std::uint32_t exclude, std::chrono::milliseconds limit,
                                          const std::shared_ptr<HostStuckPaths>& stuck);

}  // namespace dv
