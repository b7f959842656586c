#include "platform/host/HostProbe.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/host/HostAttributes.h"
#include "platform/host/HostDirReader.h"
#include "platform/host/HostQueries.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Waiting.h"

namespace dv {
namespace {

// Threads for one expansion's probes: mostly waiting on the disk or the
// network, so more than the cores.
constexpr std::size_t kProbeThreads = 8;

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

ProbeAnswer Probe(const std::string& host, std::uint32_t exclude) {
  HostDirReader reader;
  if (reader.Open(host) != 0) return ProbeAnswer::NotOpened;
  int error = 0;
  while (const dirent64* e = reader.Next(error)) {
    const char* name = e->d_name;
    const std::size_t length = std::strlen(name);
    if (IsDots(name) || std::memchr(name, '\\', length) != nullptr) continue;
    std::uint32_t attributes = KindAttributesOf({name, length}, e->d_type);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      // A link or an unlisted type: its status tells (a dangling link is a file).
      struct stat st;
      if (QueryStatAt(reader.Fd(), name, &st, 0) != 0 &&
          QueryStatAt(reader.Fd(), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        continue;
      attributes = AttributesOf({name, length}, st);
    }
    if ((attributes & exclude) == 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return ProbeAnswer::SubFolder;
  }
  return ProbeAnswer::None;
}

struct Probes {
  std::vector<std::string> Hosts;
  std::uint32_t Exclude = 0;
  std::mutex Mutex;
  std::condition_variable Changed;
  std::vector<ProbeAnswer> Answers;
  std::vector<bool> Answered;
  std::size_t Next = 0, Left = 0;
  bool Abandoned = false;

  void Work() {
    for (;;) {
      std::size_t i = 0;
      {
        const std::lock_guard lock(Mutex);
        if (Abandoned || Next >= Hosts.size()) return;
        i = Next++;
      }
      const ProbeAnswer answer = Probe(Hosts[i], Exclude);
      const std::lock_guard lock(Mutex);
      Answers[i] = answer;
      Answered[i] = true;
      --Left;
      Changed.notify_all();
    }
  }
};

}  // namespace

std::vector<ProbeAnswer> ProbeHostFolders(const std::vector<std::string>& hosts,
                                          std::uint32_t exclude, std::chrono::milliseconds limit) {
  auto probes = std::make_shared<Probes>();
  probes->Hosts = hosts;
  probes->Exclude = exclude;
  probes->Answers.assign(hosts.size(), ProbeAnswer::NoAnswer);
  probes->Answered.assign(hosts.size(), false);
  probes->Left = hosts.size();
  for (std::size_t t = std::min(kProbeThreads, hosts.size()); t > 0; --t)
    detail::RunDetached([probes] { probes->Work(); });
  std::unique_lock lock(probes->Mutex);
  WaitFor(
      lock, probes->Changed, [&] { return probes->Left == 0; }, limit, false);
  // What has not answered by now has no sub-folder; its thread is left behind.
  probes->Abandoned = true;
  std::vector<ProbeAnswer> answers = probes->Answers;
  for (std::size_t i = 0; i < answers.size(); ++i)
    if (!probes->Answered[i]) answers[i] = ProbeAnswer::NoAnswer;
  return answers;
}

}  // namespace dv
