// The icons the windows draw for the shell's image indexes: a name with an
// emblem is its icon with the emblem drawn over it.
#include <QImage>
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/qt/QtIcons.h"
#include "platform/services/Services.h"
#include "platform/system/Shell.h"
#include "qt_test_support.h"

namespace dv::test {
namespace {

// A shell whose indexes stand for the names given.
class NamedIcons final : public Shell {
 public:
  explicit NamedIcons(std::vector<std::string> names) : names_(std::move(names)) {}
  ImageListHandle GetFileInfo(const std::string&, std::uint32_t, SHFILEINFO&, unsigned) override {
    return 0;
  }
  std::string IconName(int index) const override {
    return index >= 0 && index < static_cast<int>(names_.size()) ? names_[index] : std::string();
  }

 private:
  std::vector<std::string> names_;
};

TEST(QtIcons, ALinkIsItsTargetsIconWithTheEmblemInItsLowerLeft) {
  const std::string emblem = std::string(1, kEmblemSeparator) + std::string(kLinkEmblem);
  NamedIcons shell({"text-plain", "text-plain" + emblem, "folder", "folder" + emblem,
                    "no-such-icon-at-all", "no-such-icon-at-all" + emblem});
  const ScopedServices services(nullptr, &shell, nullptr, nullptr);
  IconCache icons;
  for (int plain : {0, 2, 4}) {
    SCOPED_TRACE(shell.IconName(plain));
    const IconKind kind = plain == 2 ? IconKind::Folder : IconKind::File;
    for (int size : {16, 32}) {
      const QImage bare = icons.Icon(plain, kind)
                              .pixmap(size, size)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
      const QImage marked = icons.Icon(plain + 1, kind)
                                .pixmap(size, size)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(marked.isNull());
      ASSERT_EQ(marked.size(), bare.size());
      // The upper half is the icon's own; the lower left quarter shows the emblem.
      const int h = marked.height(), w = marked.width();
      EXPECT_EQ(marked.copy(0, 0, w, h / 2), bare.copy(0, 0, w, h / 2));
      EXPECT_NE(marked.copy(0, h / 2, w / 2, h - h / 2), bare.copy(0, h / 2, w / 2, h - h / 2));
    }
  }
}

}  // namespace
}  // namespace dv::test
