// dirlist's listing mode: one TFileListView, three labels for its counts.

#include "tools/dirlist/DirListRun.h"

#include "filelist/FileListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/RunTime.h"
#include "tools/dirlist/DirListErrors.h"
#include "tools/dirlist/DirListOutput.h"
#include "tools/dirlist/SearchErrors.h"

namespace dv {

int RunListing(const DirListOptions& options, const std::string& folder, std::ostream& out,
               std::ostream& err) {
  try {
    // The list takes the process's current folder as its own.
    if (!folder.empty()) ChDir(folder);
    // The list passes over a folder it cannot read; dirlist says why.
    const SearchErrors watch;
    TLabel folders(nullptr), files(nullptr), bytes(nullptr);
    TFileListView list(nullptr);
    // Each changed property would list the folder again: set them all while
    // the refresh is held (design mode without ShowAtDesign), then list once.
    list.SetDesigning(true);
    list.SetCaptDirNum(&folders);
    list.SetCaptFileNum(&files);
    list.SetCaptFileSize(&bytes);
    list.SetMask(options.Mask);
    list.SetFileType(options.FileType);
    list.SetHeader(options.Header);
    list.SetDisplaySizeasKB(options.DisplaySizeasKB);
    list.SetDesigning(false);
    list.UpdateFileList();
    if (const std::uint32_t error = watch.FirstError(); error != 0) throw EInOutError(error);

    for (const int column : options.Clicks) {
      if (column >= list.Columns().Count())
        throw EDirListUsage("--click " + std::to_string(column) + ": there are only " +
                            std::to_string(list.Columns().Count()) + " columns");
      list.ClickColumn(column);
    }

    const DirListCounts counts{folders.Caption(), files.Caption(), bytes.Caption()};
    switch (options.Format) {
      case DirListFormat::Table:
        WriteTable(list, counts, out);
        break;
      case DirListFormat::Tsv:
        WriteTsv(list, out);
        break;
      case DirListFormat::Totals:
        WriteTotals(counts, out);
        break;
    }
    return OutputWritten(out, err) ? 0 : 1;
  } catch (const EDirListUsage& e) {
    err << "dirlist: " << e.Message() << '\n';
    return 2;
  } catch (const Exception& e) {
    // The folder as it was typed, when it was.
    const std::string where = !options.Folder.empty() ? options.Folder
                              : !folder.empty()       ? folder
                                                      : GetCurrentDir();
    err << "dirlist: " << where << ": " << ErrorText(e, where) << '\n';
    return 1;
  }
}

}  // namespace dv
