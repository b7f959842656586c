/*
 * Keeps drives and shares as trees of nodes in memory and answers the file-system services from
 * them, with delays, refusals and hangs set per folder or for the whole system. A path is resolved
 * to a full one, its root picks the volume, and the rest is followed down the tree name by name.
 * The services report error codes, while Build and Existing throw std::invalid_argument. A search
 * works on its own copy of the entries, so later changes to the tree do not reach it. Queued
 * removals run at the end of FindFirstFile and SetCurrentDirectory, before the after-call hook.
 */
#include "platform/memory/MemoryFileSystem.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/system/Waiting.h"

namespace dv {
namespace {

// Changes ASCII letters only, whatever the locale, so the result minus 'A' can index drives_ once
// IsDriveLetter has agreed.
char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDriveLetter(char c) {
  const char u = UpperLetter(c);
  return u >= 'A' && u <= 'Z';
}

bool OnDrive(std::string_view full) {
  return full.size() >= 2 && full[1] == ':' && IsDriveLetter(full[0]);
}

// The folder names of a resolved full path after its root.
std::vector<std::string> NamesAfterRoot(std::string_view full, std::size_t root_length) {
  std::vector<std::string> names;
  // The bound keeps substr from throwing when the path is shorter than its root. For "C:\A\B" and
  // a root length of 3 the names are "A" and "B"; a separator at the very end adds no empty name.
  std::string_view rest = full.substr(std::min(root_length, full.size()));
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    names.emplace_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  return names;
}

// How a query of a slow or dead volume is answered.
struct Pace {
  std::chrono::microseconds latency{0};
  std::chrono::milliseconds limit{0};

  // 0 once the latency has passed, or the error of a query that gave up.
  std::uint32_t Answer(bool answers = true) const {
    // Without a latency nothing is waited on at all; a query that is never answered always goes on
    // to the wait.
    if (answers && latency.count() <= 0) return ERROR_SUCCESS;
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock lock(mutex);
    // Rounded up, so that a latency of 1500 microseconds waits 2 ms and one below a millisecond
    // does not become no wait.
    const auto wait = answers ? std::chrono::ceil<std::chrono::milliseconds>(latency) : limit;
    // Nobody signals the condition and the predicate stays false, so an ordinary wait lasts its
    // full time.
    const WaitEnd end = WaitFor(
        lock, never, [] { return false; }, wait);
    // The same timeout means two things: for a slow volume the answer has arrived, for a dead one
    // the caller's limit has run out and becomes an error.
    return end == WaitEnd::TimedOut && answers ? ERROR_SUCCESS : ErrorOf(end);
  }
};

// A search delivers the folder's entries as they were when it started.
class MemorySearch final : public FindSearch {
 public:
  MemorySearch(std::vector<FindData> entries, std::size_t limit, std::uint32_t fail_error,
               std::shared_ptr<std::size_t> open, Pace pace, std::size_t hang_at)
      : entries_(std::move(entries)),
        limit_(limit),
        fail_error_(fail_error),
        open_(std::move(open)),
        pace_(pace),
        hang_at_(hang_at) {
    // The counter is held jointly with the file system, so a search that outlives it can still
    // count itself out.
    ++*open_;
  }
  ~MemorySearch() override { --*open_; }
  MemorySearch(const MemorySearch&) = delete;
  MemorySearch& operator=(const MemorySearch&) = delete;

  bool Next(FindData& data, std::uint32_t& error) override {
    // Waits before an entry is delivered and at the hang point, but not before reporting a plain
    // end. With hang_at_ 3 the first entry and two calls of Next succeed, and the following call
    // gives up.
    if (next_ < entries_.size() || next_ >= hang_at_) {
      if (const std::uint32_t gave_up = pace_.Answer(next_ < hang_at_); gave_up != 0) {
        error = gave_up;
        return false;
      }
    }
    // Asked before the end of the entries, so a limit equal to their number turns the normal end
    // into the failure. next_ stays where it is, and calling again fails again.
    if (next_ >= limit_) {
      error = fail_error_;
      return false;
    }
    if (next_ >= entries_.size()) {
      error = ERROR_NO_MORE_FILES;
      return false;
    }
    data = entries_[next_++];
    error = ERROR_SUCCESS;
    return true;
  }

 private:
  std::vector<FindData> entries_;
  std::size_t next_ = 1;  // FindFirstFile handed out the first
  std::size_t limit_;
  std::uint32_t fail_error_;
  std::shared_ptr<std::size_t> open_;
  Pace pace_;
  std::size_t hang_at_;
};

}  // namespace

// Services on a volume that tells case apart use ExactFirst, so a differently spelled path still
// finds its entry. Building uses Exact there, which lets "a" and "A" stand side by side.
enum class MemoryFileSystem::Lookup { IgnoringCase, ExactFirst, Exact };

// One file or folder, owned by its parent's children list. A null parent marks a volume's root,
// which is how the other methods recognise a root that must not be removed, moved or given new
// attributes by AddFolder.
struct MemoryFileSystem::Node {
  std::string name;
  std::uint32_t attributes = FILE_ATTRIBUTE_DIRECTORY;
  std::uint64_t size = 0;
  std::uint32_t time = kDefaultTime;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;  // in the order they were added
  // Refuses listing of this folder alone; deny_entry refuses entering it and everything below it,
  // as its readers go up through the parents.
  bool deny_search = false;
  bool deny_entry = false;
  // How many entries a search delivers before it fails, "." and ".." included when they match.
  // Unset means no failure, and 0 makes FindFirstFile itself fail.
  std::optional<std::size_t> fail_after;
  std::optional<std::size_t> hang_after;
  bool hang_entry = false;
  std::uint32_t fail_error = ERROR_SUCCESS;

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

  // The child of that name: on a volume that tells case apart the one of the
  // same spelling first (only that one when exact), else the first equal ignoring case.
  Node* Child(std::string_view child_name, Lookup lookup = Lookup::IgnoringCase) const {
    Node* ignoring_case = nullptr;
    for (const auto& child : children) {
      if (lookup != Lookup::IgnoringCase && child->name == child_name) return child.get();
      if (ignoring_case == nullptr && SameName(child->name, child_name))
        ignoring_case = child.get();
      // Ignoring case, the first match ends the loop. The other lookups must go on, as a child of
      // the exact spelling may come later in the list.
      if (lookup == Lookup::IgnoringCase && ignoring_case != nullptr) return ignoring_case;
    }
    return lookup == Lookup::Exact ? nullptr : ignoring_case;
  }

  // The child starts as a folder, and nothing here looks for a duplicate name, so callers look
  // first. The reference stays good while children grows, because the list holds pointers to the
  // nodes.
  Node& Add(std::string child_name) {
    auto child = std::make_unique<Node>();
    child->name = std::move(child_name);
    child->parent = this;
    children.push_back(std::move(child));
    return *children.back();
  }

  // Hands the node and everything below it to the caller; dropping the result deletes the whole
  // subtree. Must not be called on a root, which has no parent to leave.
  std::unique_ptr<Node> Detach() {
    auto& siblings = parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto& sibling) { return sibling.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    return self;
  }
};

// A drive or share with its tree. The first level of nodes points back at top, so a volume must
// stay at its address; it is therefore held through a unique_ptr.
struct MemoryFileSystem::Volume {
  std::string root;  // "C:\" or "\\SERVER\SHARE\"
  unsigned type = DRIVE_FIXED;
  bool medium = true;
  Node top;
  // The drive's own current folder, empty until SetDriveDir or a successful SetCurrentDirectory
  // sets it.
  std::string remembered;
};

// What Walk found: node is set exactly when error is ERROR_SUCCESS, while volume may be set even
// when a name below it was missing.
struct MemoryFileSystem::Found {
  Volume* volume = nullptr;
  Node* node = nullptr;
  std::uint32_t error = ERROR_SUCCESS;
};

MemoryFileSystem::MemoryFileSystem()
    : open_searches_(std::make_shared<std::size_t>(0)), time_limit_(kDefaultTimeLimit) {}

MemoryFileSystem::~MemoryFileSystem() = default;

// ---- Building -------------------------------------------------------------

void MemoryFileSystem::AddDrive(char letter, unsigned type, bool medium) {
  if (!IsDriveLetter(letter)) throw std::invalid_argument("not a drive letter");
  auto& drive = drives_[static_cast<std::size_t>(UpperLetter(letter) - 'A')];
  // A drive already under this letter is replaced, and its whole tree goes with it.
  drive = std::make_unique<Volume>();
  drive->root = std::string{UpperLetter(letter), ':', '\\'};
  drive->type = type;
  drive->medium = medium;
}

void MemoryFileSystem::RemoveDrive(char letter) {
  if (!IsDriveLetter(letter)) throw std::invalid_argument("not a drive letter");
  drives_[static_cast<std::size_t>(UpperLetter(letter) - 'A')].reset();
}

void MemoryFileSystem::SetMedium(char letter, bool medium) {
  Volume* drive = IsDriveLetter(letter) ? FindVolume(std::string{letter, ':', '\\'}) : nullptr;
  if (drive == nullptr) throw std::invalid_argument("no such drive");
  drive->medium = medium;
}

void MemoryFileSystem::AddShare(std::string_view root) {
  std::string normal = RootOf(root);
  if (normal.empty() || OnDrive(normal)) throw std::invalid_argument("not a share root");
  auto share = std::make_unique<Volume>();
  share->root = std::move(normal);
  share->type = DRIVE_REMOTE;
  shares_.push_back(std::move(share));
}

void MemoryFileSystem::AddFolder(std::string_view path, std::uint32_t attributes,
                                 std::uint32_t time) {
  // Build makes the missing folders on the way. For a folder that exists already, only the
  // attributes and the time change, and its children stay.
  Node& node = Build(path, true);
  if (node.parent == nullptr) return;  // a volume's root keeps its own attributes
  node.attributes = attributes | FILE_ATTRIBUTE_DIRECTORY;
  node.time = time;
  Changed(path, true);
}

void MemoryFileSystem::AddFile(std::string_view path, std::uint64_t size, std::uint32_t time,
                               std::uint32_t attributes) {
  Node& node = Build(path, false);
  // The directory bit is cleared whatever the caller passes, as IsFolder reads the kind of a node
  // from it. Adding a file again overwrites its size, time and attributes.
  node.attributes = attributes & ~FILE_ATTRIBUTE_DIRECTORY;
  node.size = size;
  node.time = time;
  Changed(path, false);
}

void MemoryFileSystem::SetAttributes(std::string_view path, std::uint32_t attributes) {
  Node& node = Existing(path, false);
  // The kind is carried over from the node, so new attributes cannot turn a file into a folder or
  // back.
  const std::uint32_t kind = node.attributes & FILE_ATTRIBUTE_DIRECTORY;
  node.attributes = (attributes & ~FILE_ATTRIBUTE_DIRECTORY) | kind;
  Changed(path, kind != 0);
}

bool MemoryFileSystem::RemoveFolder(std::string_view path) {
  const ResolvedPath r = ResolvePath(path, Context());
  if (r.error != ERROR_SUCCESS) return false;
  // Walks without asking for a medium, so that the tree can be changed while the drive counts as
  // empty.
  const Found f = Walk(r.full, false);
  if (f.node == nullptr || f.node->parent == nullptr || !f.node->IsFolder()) return false;
  f.node->Detach();
  // Reported after the removal, so whoever reacts to it sees the tree without the folder.
  Changed(r.full, true);
  return true;
}

bool MemoryFileSystem::RemoveFile(std::string_view path) {
  const ResolvedPath r = ResolvePath(path, Context());
  if (r.error != ERROR_SUCCESS) return false;
  const Found f = Walk(r.full, false);
  // This also turns away a volume's root, which is a folder, so Detach has a parent to work with.
  if (f.node == nullptr || f.node->IsFolder()) return false;
  f.node->Detach();
  Changed(r.full, false);
  return true;
}

bool MemoryFileSystem::MoveFolder(std::string_view from, std::string_view to) {
  const ResolvedPath source = ResolvePath(from, Context());
  const ResolvedPath target = ResolvePath(to, Context());
  if (source.error != ERROR_SUCCESS || target.error != ERROR_SUCCESS) return false;
  const Found moved = Walk(source.full, false);
  if (moved.node == nullptr || moved.node->parent == nullptr || !moved.node->IsFolder())
    return false;

  const std::string root = RootOf(target.full);
  if (target.full.size() <= root.size()) return false;  // a root cannot be a target
  // "C:\A\B" splits into the parent "C:\A" and the name "B". For "C:\B" the cut leaves "C:",
  // shorter than the root, and the root "C:\" takes its place.
  const std::size_t cut = target.full.rfind('\\');
  const std::string name = target.full.substr(cut + 1);
  std::string parent_path = target.full.substr(0, cut);
  if (parent_path.size() < root.size()) parent_path = root;
  const Found parent = Walk(parent_path, false);
  if (parent.node == nullptr || !parent.node->IsFolder()) return false;
  const Node* clash =
      parent.node->Child(name, case_sensitive_ ? Lookup::Exact : Lookup::IgnoringCase);
  // The folder may clash with itself, which allows a change of case alone, as from "docs" to
  // "Docs".
  if (clash != nullptr && clash != moved.node) return false;
  // Goes from the new parent up to the root. Were the moved folder among these, it would end up
  // owned by its own subtree, cut off from the volume.
  for (const Node* n = parent.node; n != nullptr; n = n->parent)
    if (n == moved.node) return false;  // not into itself

  // All checks are done by now, so a refused move has changed nothing. The folder goes to the end
  // of its new parent's children, also when it is only renamed.
  std::unique_ptr<Node> node = moved.node->Detach();
  node->name = name;
  node->parent = parent.node;
  parent.node->children.push_back(std::move(node));
  Changed(source.full, true);
  Changed(target.full, true);
  return true;
}

void MemoryFileSystem::SetDriveDir(char letter, std::string dir) {
  Volume* drive = IsDriveLetter(letter) ? FindVolume(std::string{letter, ':', '\\'}) : nullptr;
  if (drive == nullptr) throw std::invalid_argument("no such drive");
  // Stored as given, without a look at whether the folder exists.
  drive->remembered = std::move(dir);
}

std::string MemoryFileSystem::DriveDir(char letter) const {
  if (!IsDriveLetter(letter)) return {};
  const auto& drive = drives_[static_cast<std::size_t>(UpperLetter(letter) - 'A')];
  return drive != nullptr ? drive->remembered : std::string();
}

// ---- Faults and counters --------------------------------------------------

void MemoryFileSystem::DenySearch(std::string_view folder) {
  Existing(folder, true).deny_search = true;
}

void MemoryFileSystem::DenyEntry(std::string_view folder) {
  Existing(folder, true).deny_entry = true;
}

void MemoryFileSystem::FailSearchAfter(std::string_view folder, std::size_t entries,
                                       std::uint32_t error) {
  Node& node = Existing(folder, true);
  node.fail_after = entries;
  node.fail_error = error;
}

// With 0 entries FindFirstFile itself gives up; with more, the search hangs after delivering that
// many.
void MemoryFileSystem::NeverAnswer(std::string_view folder, std::size_t entries) {
  Existing(folder, true).hang_after = entries;
}

void MemoryFileSystem::NeverAnswerEntry(std::string_view folder) {
  Existing(folder, true).hang_entry = true;
}

// Affects new calls only, since a search already open keeps the hang point it was made with.
void MemoryFileSystem::AnswerAgain(std::string_view folder) {
  Node& node = Existing(folder, true);
  node.hang_after.reset();
  node.hang_entry = false;
}

void MemoryFileSystem::RemoveFolderAfter(Call call, std::size_t k, std::string folder) {
  // A count of 0 is raised to 1, as AfterCall decrements before it compares with 0 and would
  // otherwise miss it.
  removals_.push_back(PendingRemoval{call, std::max<std::size_t>(k, 1), std::move(folder)});
}

void MemoryFileSystem::SetChangeHook(std::function<void(const std::string&, bool)> hook) {
  changed_ = std::move(hook);
}

void MemoryFileSystem::SetAfterCall(std::function<void(Call, const std::string&)> hook) {
  after_call_ = std::move(hook);
}

std::size_t MemoryFileSystem::FindFirstCalls(std::string_view folder) const {
  const ResolvedPath r = ResolvePath(folder, Context());
  if (r.error != ERROR_SUCCESS) return 0;
  // Searches are counted by resolved folder ignoring case, and a folder that does not exist is
  // counted too.
  for (const auto& [searched, count] : folder_searches_)
    if (SameName(searched, r.full)) return count;
  return 0;
}

void MemoryFileSystem::ResetCounters() {
  find_first_calls_ = 0;
  set_current_calls_ = 0;
  folder_searches_.clear();
}

// ---- The file-system services ---------------------------------------------

std::uint32_t MemoryFileSystem::GetLogicalDrives() {
  // Bit 0 stands for A:, so a lone C: gives 4. A drive without a medium is still listed.
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < drives_.size(); ++i)
    if (drives_[i] != nullptr) mask |= std::uint32_t{1} << i;
  return mask;
}

unsigned MemoryFileSystem::GetDriveType(const std::string& root) {
  // An empty root asks about the volume of the current folder.
  const std::string text = root.empty() ? RootOf(current_) : root;
  const std::string normal = RootOf(text);
  // Only a root names a drive; "C:" stands for "C:\".
  if (normal.empty() || !(SameName(text, normal) || SameName(text + '\\', normal)))
    return DRIVE_NO_ROOT_DIR;
  const Volume* volume = FindVolume(normal);
  return volume != nullptr ? volume->type : DRIVE_NO_ROOT_DIR;
}

std::uint32_t MemoryFileSystem::GetFileAttributes(const std::string& path, std::uint32_t& error) {
  // The latency comes before the path is even looked at, so a malformed path takes as long as a
  // good one.
  if ((error = Pace{latency_, time_limit_}.Answer()) != 0) return INVALID_FILE_ATTRIBUTES;
  const ResolvedPath r = ResolvePath(path, ServiceContext());
  error = r.error;
  if (error != ERROR_SUCCESS) return INVALID_FILE_ATTRIBUTES;
  const Found f = Walk(r.full);
  error = f.error;
  if (error != ERROR_SUCCESS) return INVALID_FILE_ATTRIBUTES;
  // A trailing separator names a folder.
  if (!f.node->IsFolder() && (path.back() == '\\' || path.back() == '/')) {
    error = ERROR_INVALID_NAME;
    return INVALID_FILE_ATTRIBUTES;
  }
  return f.node->attributes;
}

// Runs its checks in a lambda, so that every early return still goes through AfterCall. The order
// of the checks decides which error wins when several apply: the volume, the folder, the length, a
// hang, a denied search and then a failure ordered for entry 0.
std::unique_ptr<FindSearch> MemoryFileSystem::FindFirstFile(const std::string& pattern,
                                                            FindData& first, std::uint32_t& error) {
  ++find_first_calls_;
  std::unique_ptr<FindSearch> search;
  error = [&]() -> std::uint32_t {
    if (pattern.empty()) return ERROR_PATH_NOT_FOUND;
    std::string folder, name;
    SplitPattern(pattern, folder, name);
    // A pattern without a folder part searches the current folder.
    std::string full = current_;
    if (!folder.empty()) {
      const ResolvedPath r = ResolvePath(folder, ServiceContext());
      if (r.error != ERROR_SUCCESS) return r.error;
      full = r.full;
    }
    auto counted = std::find_if(folder_searches_.begin(), folder_searches_.end(),
                                [&](const auto& entry) { return SameName(entry.first, full); });
    if (counted == folder_searches_.end())
      folder_searches_.emplace_back(full, 1);
    else
      ++counted->second;

    const Found f = Walk(full);
    // Only a missing medium and an unknown share keep their own error. Walk's ERROR_FILE_NOT_FOUND
    // for the last name becomes ERROR_PATH_NOT_FOUND, because here that name is the folder to
    // search and not the entry sought.
    if (f.error == ERROR_NOT_READY || f.error == ERROR_BAD_NETPATH) return f.error;
    if (f.error != ERROR_SUCCESS || !f.node->IsFolder()) return ERROR_PATH_NOT_FOUND;
    // Counts the folder, one separator and the name: with MAX_PATH at 260, a folder of 250
    // characters leaves room for a name of 9.
    if (full.size() + 1 + name.size() > MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
    const Node& node = *f.node;
    const Pace pace{latency_, time_limit_};
    // Without a hang point this is the largest size_t, which no entry index reaches.
    const std::size_t hang_at = node.hang_after.value_or(std::string::npos);
    if (const std::uint32_t gave_up = pace.Answer(hang_at != 0); gave_up != 0) return gave_up;
    if (node.deny_search) return ERROR_ACCESS_DENIED;
    // An unset fail_after does not equal 0, so only an ordered failure ends here.
    if (node.fail_after == std::size_t{0}) return node.fail_error;
    // A plain name is read as the attribute query reads it.
    if (name.find_first_of("*?") == std::string::npos) name = std::string(NameWithoutEnd(name));
    if (name.empty()) return ERROR_FILE_NOT_FOUND;

    std::vector<FindData> entries;
    const auto offer = [&](std::uint32_t attributes, std::uint64_t size, std::uint32_t time,
                           const std::string& entry) {
      if (MatchesPattern(entry, name)) entries.push_back(FindData{attributes, size, time, entry});
    };
    // A volume's root has no "." and "..". In any other folder they go through the pattern like
    // the rest, so "*" finds something even when the folder is empty.
    if (node.parent != nullptr) {
      offer(FILE_ATTRIBUTE_DIRECTORY, 0, node.time, ".");
      offer(FILE_ATTRIBUTE_DIRECTORY, 0, node.time, "..");
    }
    // On a volume that tells case apart a plain name that exists as written
    // is the one entry, as the attribute query finds it.
    const Node* exact = case_sensitive_ && name.find_first_of("*?") == std::string::npos
                            ? node.Child(name, Lookup::Exact)
                            : nullptr;
    for (const auto& child : node.children)
      if (exact == nullptr || child.get() == exact)
        offer(child->attributes, child->IsFolder() ? 0 : child->size, child->time, child->name);
    if (entries.empty()) return ERROR_FILE_NOT_FOUND;

    // The first entry also stays in the list at index 0, which is why the search starts at 1.
    first = entries.front();
    // The limits and the error are copied into the search, so faults ordered later do not change
    // one already running.
    search = std::make_unique<MemorySearch>(std::move(entries),
                                            node.fail_after.value_or(std::string::npos),
                                            node.fail_error, open_searches_, pace, hang_at);
    return ERROR_SUCCESS;
  }();
  // Runs after the entries were copied, so a removal due now deletes the folder under an open
  // search without disturbing it.
  AfterCall(Call::FindFirstFile, pattern);
  return search;
}

// Gives the path with each name spelled as stored, and from the first missing name on as it was
// asked. With only "C:\Docs" stored, "C:\docs\New" becomes "C:\Docs\New". Empty when the volumes
// ignore case, when the path is bad or when there is no such volume.
std::string MemoryFileSystem::StoredSpelling(const std::string& path) {
  if (!case_sensitive_) return {};
  const ResolvedPath r = ResolvePath(path, ServiceContext());
  if (r.error != ERROR_SUCCESS) return {};
  const std::string root = RootOf(r.full);
  Volume* volume = FindVolume(root);
  if (volume == nullptr) return {};
  std::string stored = volume->root;
  const Node* node = &volume->top;
  for (const std::string& name : NamesAfterRoot(r.full, root.size())) {
    const Node* child = node != nullptr ? node->Child(name, Lookup::ExactFirst) : nullptr;
    // The root brings its own separator, so one is added only from the second name on.
    if (stored.back() != '\\') stored += '\\';
    stored += child != nullptr ? child->name : name;
    node = child;
  }
  return stored;
}

std::uint32_t MemoryFileSystem::SetCurrentDirectory(const std::string& path) {
  ++set_current_calls_;
  const std::uint32_t result = [&]() -> std::uint32_t {
    if (const std::uint32_t gave_up = Pace{latency_, time_limit_}.Answer(); gave_up != 0)
      return gave_up;
    const ResolvedPath r = ResolvePath(path, ServiceContext());
    if (r.error != ERROR_SUCCESS) return r.error;
    const Found f = Walk(r.full);
    if (f.error != ERROR_SUCCESS) return f.error;
    if (!f.node->IsFolder()) return ERROR_DIRECTORY;
    // Gives up after the time limit and leaves the current folder as it was. Unlike deny_entry,
    // this concerns the folder itself and not those below it.
    if (f.node->hang_entry) return Pace{latency_, time_limit_}.Answer(false);
    for (const Node* n = f.node; n != nullptr; n = n->parent)
      if (n->deny_entry) return ERROR_ACCESS_DENIED;
    // Set only after every check has passed, so a failed call keeps the old current folder.
    current_ = r.full;
    // Shares have no letter to remember a folder for.
    if (OnDrive(current_)) f.volume->remembered = current_;
    return ERROR_SUCCESS;
  }();
  AfterCall(Call::SetCurrentDirectory, path);
  return result;
}

// Denied folders are kept from the base class's query and marked false, and they do not count as
// unanswered, since a refusal is an answer.
std::vector<bool> MemoryFileSystem::HaveSubFolders(const std::vector<std::string>& folders,
                                                   std::uint32_t exclude,
                                                   std::vector<bool>* unanswered) {
  std::vector<std::string> open;
  for (const std::string& folder : folders)
    if (!EntryDenied(folder)) open.push_back(folder);
  std::vector<bool> open_unanswered;
  const std::vector<bool> marks = FileSystem::HaveSubFolders(open, exclude, &open_unanswered);
  std::vector<bool> found;
  if (unanswered != nullptr) unanswered->clear();
  // Counts through the shorter list of folders that were asked. For A, a denied B and C, the marks
  // are those of A and C: B gets false without moving k, and C reads marks[1].
  std::size_t k = 0;
  for (const std::string& folder : folders) {
    const bool denied = EntryDenied(folder);
    found.push_back(!denied && marks[k]);
    if (unanswered != nullptr) unanswered->push_back(!denied && open_unanswered[k]);
    if (!denied) ++k;
  }
  return found;
}

// ---- Helpers --------------------------------------------------------------

bool MemoryFileSystem::EntryDenied(const std::string& path) {
  const ResolvedPath r = ResolvePath(path, ServiceContext());
  // A path that is bad or leads nowhere is not called denied; it is passed on to the base class's
  // query like the others.
  if (r.error != ERROR_SUCCESS) return false;
  const Found f = Walk(r.full);
  if (f.error != ERROR_SUCCESS) return false;
  for (const Node* n = f.node; n != nullptr; n = n->parent)
    if (n->deny_entry) return true;
  return false;
}

PathContext MemoryFileSystem::Context() const {
  // The function calls back into this object, so a context must not outlive it.
  return PathContext{current_, [this](char drive) { return DriveDir(drive); }};
}

PathContext MemoryFileSystem::ServiceContext() const {
  // The file-system services read a name's final dots and blanks the
  // platform's way; building takes names as they are written, as a test may
  // want a name the platform's services cannot make ("...").
  PathContext ctx = Context();
  ctx.trim_name_ends = true;
  return ctx;
}

MemoryFileSystem::Volume* MemoryFileSystem::FindVolume(std::string_view root) {
  // Null for a letter without a drive; callers have to check.
  if (OnDrive(root)) return drives_[static_cast<std::size_t>(UpperLetter(root[0]) - 'A')].get();
  for (const auto& share : shares_)
    if (SameName(share->root, root)) return share.get();
  return nullptr;
}

// Follows a resolved path down from its volume; a bare root has no names and gives the volume's
// top. With need_medium false an empty drive's tree can still be reached, which building and
// Existing use.
MemoryFileSystem::Found MemoryFileSystem::Walk(const std::string& full, bool need_medium) {
  const std::string root = RootOf(full);
  Found f;
  f.volume = FindVolume(root);
  if (f.volume == nullptr) {
    f.error = OnDrive(root) ? ERROR_PATH_NOT_FOUND : ERROR_BAD_NETPATH;
    return f;
  }
  if (need_medium && !f.volume->medium) {
    f.error = ERROR_NOT_READY;
    return f;
  }
  Node* node = &f.volume->top;
  const std::vector<std::string> names = NamesAfterRoot(full, root.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    Node* child =
        node->Child(names[i], case_sensitive_ ? Lookup::ExactFirst : Lookup::IgnoringCase);
    // A missing last name is ERROR_FILE_NOT_FOUND. A missing name before it, or a file standing
    // where a folder is needed, is ERROR_PATH_NOT_FOUND: for "C:\A\B" that is the case when A is
    // absent or a file.
    if (child == nullptr || (!last && !child->IsFolder())) {
      f.error = last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
      return f;
    }
    node = child;
  }
  f.node = node;
  return f;
}

std::string MemoryFileSystem::Resolve(std::string_view path) const {
  const ResolvedPath r = ResolvePath(path, Context());
  if (r.error != ERROR_SUCCESS) throw std::invalid_argument("bad path: " + std::string(path));
  return r.full;
}

// Finds the node at path and makes what is missing on the way: folders for all names but the last,
// which becomes a file or a folder as asked.
MemoryFileSystem::Node& MemoryFileSystem::Build(std::string_view path, bool folder) {
  const std::string full = Resolve(path);
  const std::string root = RootOf(full);
  Volume* volume = FindVolume(root);
  if (volume == nullptr) throw std::invalid_argument("no volume for " + full);
  Node* node = &volume->top;
  const std::vector<std::string> names = NamesAfterRoot(full, root.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    Node* child = node->Child(names[i], case_sensitive_ ? Lookup::Exact : Lookup::IgnoringCase);
    if (child == nullptr) {
      child = &node->Add(names[i]);
      // Add makes folders, so the last name of a file is turned into one here.
      if (last && !folder) child->attributes = FILE_ATTRIBUTE_ARCHIVE;
    } else if (child->IsFolder() != (folder || !last)) {
      // Every name before the last must be a folder, and the last of the kind asked for. When this
      // throws nothing has been added yet, since below a newly made node everything is new and
      // cannot clash.
      throw std::invalid_argument("a file and a folder of one name: " + full);
    }
    node = child;
  }
  if (!folder && node->parent == nullptr) throw std::invalid_argument("a root is no file");
  return *node;
}

// For calls that need an entry to be there already: it makes nothing, and with folder set it
// refuses files too.
MemoryFileSystem::Node& MemoryFileSystem::Existing(std::string_view path, bool folder) {
  const Found f = Walk(Resolve(path), false);
  if (f.node == nullptr || (folder && !f.node->IsFolder()))
    throw std::invalid_argument("no such entry: " + std::string(path));
  return *f.node;
}

void MemoryFileSystem::AfterCall(Call call, const std::string& argument) {
  // Gathered first and removed after the loop: RemoveFolder reports a change, and a reaction that
  // queued another removal would alter removals_ under the iterator.
  std::vector<std::string> due;
  for (auto it = removals_.begin(); it != removals_.end();) {
    // Only calls of the same kind count down, so a removal ordered with k = 2 for FindFirstFile
    // comes due at the end of the second one, failed calls included.
    if (it->call == call && --it->remaining == 0) {
      due.push_back(std::move(it->folder));
      it = removals_.erase(it);
    } else {
      ++it;
    }
  }
  // A folder that is gone by now is passed over, as RemoveFolder then just returns false. The hook
  // comes last and sees the tree after the removals.
  for (const std::string& folder : due) RemoveFolder(folder);
  if (after_call_) after_call_(call, argument);
}

}  // namespace dv
