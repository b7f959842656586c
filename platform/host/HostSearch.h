#pragma once
// One open directory search over a host folder, delivering its entries lazily.

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/HostDelivered.h"
#include "platform/host/HostDirReader.h"
#include "platform/host/HostKindsAhead.h"
#include "platform/host/HostReadAhead.h"
#include "platform/host/HostSearchShared.h"
#include "platform/system/FileSystem.h"

namespace dv {

class HostSearch final : public FindSearch {
 public:
  // reader: the open folder; shared: what the file system's searches share;
  // name_pattern: the wildcard pattern names must match; with_dots:
  // deliver "." and ".." first (every folder but a drive root); exact: the
  // pattern is a plain name, tried as it is before the folder is read;
  // kinds_only: entries carry their names and attribute bits but read-only,
  // without a status query where the folder's listing tells their type (so
  // an entry removed after its block of the folder was read may still come).
  HostSearch(HostDirReader reader, SearchFolder folder, std::shared_ptr<SearchShared> shared,
             std::string name_pattern, bool with_dots, bool exact = false, bool kinds_only = false);
  ~HostSearch() override;
  HostSearch(const HostSearch&) = delete;
  HostSearch& operator=(const HostSearch&) = delete;

  // The statuses of the folder itself and of its parent, when the caller
  // knows them already (null: asked of the host when "." or ".." comes).
  void KnowDots(const struct stat* self, const struct stat* parent);

  bool Next(FindData& data, std::uint32_t& error) override;

  // The open folder, for names relative to it.
  int FolderFd() const {
    if (ahead_ != nullptr) return ahead_->Fd();
    return kinds_ahead_ != nullptr ? kinds_ahead_->Fd() : reader_.Fd();
  }
  const SearchFolder& Folder() const { return folder_; }

  // The status of the folder searched, asked of the host once; null when it
  // cannot be had.
  const struct stat* FolderStatus();

 private:
  const struct stat* ParentStatus();
  // The entries with their statuses from threads reading ahead.
  bool NextAhead(FindData& data, std::uint32_t& error);
  // The names and kinds from threads reading ahead, once the folder listed
  // an entry without its type.
  bool NextKindsAhead(FindData& data, std::uint32_t& error);
  // Fills data for the entry name of the folder; false when it vanished
  // (error 0) or its status could not be had (error the platform's code).
  // type: the entry's type as the folder lists it (DT_UNKNOWN when not read).
  bool Describe(const char* name, std::size_t length, unsigned char type, FindData& data,
                std::uint32_t& error);
  void Fill(std::string_view name, const struct stat& st, FindData& data);
  // Keeps the entry just delivered (its status when st is given), or forgets
  // the last one when it cannot be kept.
  void Remember(std::string_view name, bool is_folder, unsigned char type, const struct stat* st,
                bool keep, bool in_folder);
  void Forget();

  HostDirReader reader_;
  SearchFolder folder_;
  std::shared_ptr<SearchShared> shared_;
  std::string pattern_;
  bool match_all_;
  int dots_left_;  // "." and ".." still to deliver
  bool exact_;
  // A plain name without its final dots and blanks, as the attribute query
  // reads it when no entry has the name as written; empty for a pattern.
  std::string plain_trimmed_;
  bool kinds_only_;
  bool read_ahead_;  // statuses from threads reading ahead
  bool ended_ = false;
  std::uint32_t failed_ = 0;              // the failure that ended the search, given again
  std::unique_ptr<HostReadAhead> ahead_;  // made at the first entry
  std::unique_ptr<HostKindsAhead> kinds_ahead_;
  struct stat self_ = {};
  struct stat parent_ = {};
  enum class Known : std::uint8_t { NotYet, Yes, Never };
  Known self_known_ = Known::NotYet, parent_known_ = Known::NotYet;
};

}  // namespace dv
