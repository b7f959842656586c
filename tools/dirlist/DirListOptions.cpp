// The command line of dirlist's listing mode.

#include "tools/dirlist/DirListOptions.h"

#include "tools/dirlist/DirListServices.h"

#include <array>
#include <charconv>
#include <string_view>

namespace dv {
namespace {

// Names match whole and in lower case only, so "Hidden" is unknown. ParseSet lists them in this
// order when it refuses a name, and the --help text repeats them: change both together.
constexpr std::array<std::pair<std::string_view, TFileAttr>, 7> kTypeNames = {{
    {"readonly", ftReadOnly},
    {"hidden", ftHidden},
    {"system", ftSystem},
    {"volumeid", ftVolumeID},
    {"directory", ftDirectory},
    {"archive", ftArchive},
    {"normal", ftNormal},
}};

constexpr std::array<std::pair<std::string_view, THeader>, 4> kHeaderNames = {{
    {"size", hdrSize},
    {"type", hdrType},
    {"datetime", hdrDateTime},
    {"attr", hdrAttr},
}};

// A comma-separated list of names into a set; an empty list is the empty set.
template <class E, std::size_t N>
ByteSet<E> ParseSet(const std::string& option, const std::string& list,
                    const std::array<std::pair<std::string_view, E>, N>& names) {
  ByteSet<E> set;
  // Without this the loop would look up an empty name and refuse it. So "--header=" asks for no
  // columns after the name, not for the default ones.
  if (list.empty()) return set;
  std::string_view rest(list);
  for (;;) {
    const auto comma = rest.find(',');
    // With no comma left, find gives npos and substr takes the whole rest. "size,attr" yields
    // "size", then "attr"; "size," yields "size", then an empty name, which is refused as unknown.
    const std::string_view name = rest.substr(0, comma);
    bool known = false;
    for (const auto& [text, member] : names) {
      if (text != name) continue;
      set.Include(member);
      known = true;
    }
    if (!known) {
      std::string choices;
      for (const auto& entry : names)
        choices += (choices.empty() ? "" : ", ") + std::string(entry.first);
      throw EDirListUsage(option + ": unknown name \"" + std::string(name) + "\" (one of " +
                          choices + ")");
    }
    if (comma == std::string_view::npos) return set;
    rest.remove_prefix(comma + 1);
  }
}

// The whole text must be one decimal number that fits an int. Empty text, a leading blank or "+",
// and overflow set ec; "2x" stops before end; "-1" parses but is below zero. Whether the column
// exists is checked only in RunListing, once the list has its columns.
int ParseColumn(const std::string& text) {
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0)
    throw EDirListUsage("--click: \"" + text + "\" is not a column number");
  return value;
}

}  // namespace

// Options and the folder may come in any order. A repeated --mask, --type or --header replaces the
// earlier value, while each --click adds one. --help does not stop the reading, so a bad argument
// after it still throws.
DirListOptions ParseDirListArgs(const std::vector<std::string>& args) {
  DirListOptions options;
  bool folder_given = false;
  bool format_given = false;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A lone "-" and an empty text are shorter than two characters and so count as folders, as
    // does everything after "--": "-- -x" names the folder "-x".
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      if (folder_given) throw EDirListUsage("only one folder can be listed (\"" + arg + "\")");
      // An empty text is what an unset variable gives a script: listing the
      // current folder for it would list the wrong place.
      if (arg.empty())
        throw EDirListUsage("an empty text names no folder (leave FOLDER out for the current one)");
      options.Folder = arg;
      folder_given = true;
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    // --name=value and --name value alike.
    std::string value;
    bool has_value = false;
    // Only the first "=" splits, so "--mask=a=b" gives the value "a=b". The name is cut out of arg
    // for the comparisons and messages below. "-h=x" has one dash, stays whole and ends as an
    // unknown option.
    if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      has_value = true;
    }
    // has_value, not an empty value, decides here, so "--mask=" gives an empty mask. Otherwise the
    // next argument is taken whatever it looks like ("--mask --tsv" makes "--tsv" the mask), and
    // ++i keeps the loop from reading it again. Call it once per option.
    const auto take_value = [&]() -> std::string {
      if (has_value) return value;
      if (i + 1 >= args.size()) throw EDirListUsage(arg + " needs a value");
      return args[++i];
    };
    const auto no_value = [&] {
      if (has_value) throw EDirListUsage(arg + " takes no value");
    };
    const auto set_format = [&](DirListFormat format) {
      no_value();
      // The same format twice is accepted; only two different ones clash. format_given is needed
      // because Format starts as Table, which would otherwise clash with the first option.
      if (format_given && options.Format != format)
        throw EDirListUsage("--tsv and --totals cannot be combined");
      options.Format = format;
      format_given = true;
    };

    if (arg == "--help" || arg == "-h") {
      no_value();
      options.Help = true;
    } else if (arg == "--mask") {
      options.Mask = take_value();
    } else if (arg == "--type") {
      options.FileType = ParseSet(arg, take_value(), kTypeNames);
    } else if (arg == "--header") {
      options.Header = ParseSet(arg, take_value(), kHeaderNames);
    } else if (arg == "--bytes") {
      no_value();
      options.DisplaySizeasKB = false;
    } else if (arg == "--click") {
      options.Clicks.push_back(ParseColumn(take_value()));
    } else if (arg == "--tsv") {
      set_format(DirListFormat::Tsv);
    } else if (arg == "--totals") {
      set_format(DirListFormat::Totals);
    } else {
      throw EDirListUsage("unknown option " + arg + " (see --help)");
    }
  }
  return options;
}

// The leading std::string makes each + join strings, since two char pointers cannot be added. The
// defaults named in the text are written out by hand and must follow those in DirListOptions.
std::string DirListUsage() {
  return std::string(
             "usage: dirlist [options] [FOLDER]\n"
             "       dirlist --drives\n"
             "       dirlist --tree [--hidden] [--system] [--unsorted] FOLDER\n"
             "\n"
             "Lists the entries of FOLDER (the current folder when it is left out) the way\n"
             "the file list shows them: name, size, type, date/time and attributes, then\n"
             "the number of folders, of files and the total size in bytes. ") +
         DirListServices::FolderHelp() +
         "\n"
         "Options:\n"
         "  --mask PATTERNS  search patterns separated by \";\" (default *.*)\n"
         "  --type LIST      the kinds of entries listed, comma-separated, from readonly,\n"
         "                   hidden, system, volumeid, directory, archive, normal\n"
         "                   (default directory,normal)\n"
         "  --header LIST    the columns after the name, comma-separated, from size,\n"
         "                   type, datetime, attr (default all four)\n"
         "  --bytes          sizes in bytes (default kilobytes of 1000 bytes)\n"
         "  --click N        click the header of column N (0 is the name) after the\n"
         "                   listing; repeat it for more clicks, applied in order\n"
         "  --tsv            print only the rows: the name, then each further text,\n"
         "                   tab-separated\n"
         "  --totals         print only the three counts, tab-separated\n"
         "  --help           show this text\n"
         "\n"
         "  --drives         list the drives as the directory tree shows them\n"
         "  --tree FOLDER    list the folders the tree shows under FOLDER\n"
         "                   (--hidden, --system: show hidden, system folders too;\n"
         "                   --unsorted: in the order the file system gives)\n"
         "\n"
         "Environment: DIRLIST_TIME_LIMIT=SECONDS gives up on a folder read or a\n"
         "status query that gets no answer in that time (default 10): the listing\n"
         "fails with \"Network path not responding\".\n"
         "\n"
         "Exit status: 0 on success, 1 when the folder cannot be listed, 2 for a bad\n"
         "command line.\n";
}

}  // namespace dv
