// Names that the user's code page cannot hold: the programs get UTF-8 from
// the system's ANSI calls where the system has it (their manifest asks for
// it), and elsewhere such a name goes by its short name. Either way every
// name is listed and can be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/FileSystem.h"
#include "platform/win32/Win32FileSystem.h"
#include "temp_folder.h"
#include "tools/dirlist/win32/ConsoleBuffer.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

// 日本.txt and the folder 日本 holding 中.txt, beside plain names; the
// entries of other names are removed by the test itself, in UTF-16.
class ForeignNamesTest : public testing::Test {
 protected:
  ForeignNamesTest() {
    t_.File("alpha.txt", 1);
    t_.File("omega.txt", 2);
    ::CreateDirectoryW(Wide(L"\u65e5\u672c").c_str(), nullptr);
    Touch(Wide(L"\u65e5\u672c.txt"));
    Touch(Wide(L"\u65e5\u672c\\\u4e2d.txt"));
  }
  ~ForeignNamesTest() override {
    ::DeleteFileW(Wide(L"\u65e5\u672c\\\u4e2d.txt").c_str());
    ::DeleteFileW(Wide(L"\u65e5\u672c.txt").c_str());
    ::RemoveDirectoryW(Wide(L"\u65e5\u672c").c_str());
  }
  // The full UTF-16 path of a name in the folder.
  std::wstring Wide(const std::wstring& name) const {
    const std::string root = t_.Root();
    return std::wstring(root.begin(), root.end()) + L"\\" + name;
  }
  static void Touch(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
  }

  test::TempFolder t_;
};

// In this process the code page is 1252: the names go by their short names,
// which open the same entries.
TEST_F(ForeignNamesTest, ANameTheCodePageCannotHoldGoesByItsShortName) {
  if (::GetACP() == CP_UTF8) GTEST_SKIP() << "the ANSI calls speak UTF-8 here";
  Win32FileSystem fs;
  std::vector<std::string> names;
  FindData data;
  std::uint32_t error = 0;
  const auto search = fs.FindFirstFile(t_.Path("*"), data, error);
  ASSERT_NE(search, nullptr);
  do names.push_back(data.Name);
  while (search->Next(data, error));
  ASSERT_EQ(names.size(), 6u);  // ".", "..", two plain names, the file and the folder
  for (const std::string& name : names) {
    EXPECT_EQ(name.find('?'), std::string::npos) << name;
    if (name == "." || name == "..") continue;
    std::uint32_t attributes_error = 0;
    EXPECT_NE(fs.GetFileAttributes(t_.Path(name), attributes_error), INVALID_FILE_ATTRIBUTES)
        << name << " error " << attributes_error;
  }
  // The folder opens by its short name and lists its file.
  for (const std::string& name : names) {
    if (name == "." || name == ".." || name.find(".TXT") != std::string::npos ||
        name.find(".txt") != std::string::npos)
      continue;
    std::vector<std::string> inside;
    const auto in = fs.FindFirstFile(t_.Path(name + "\\*.txt"), data, error);
    ASSERT_NE(in, nullptr) << name;
    do inside.push_back(data.Name);
    while (in->Next(data, error));
    ASSERT_EQ(inside.size(), 1u) << name;
    EXPECT_EQ(inside[0].find('?'), std::string::npos) << inside[0];
  }
}

// Where the code page is UTF-8, a character's bytes stay together on their
// way to the console, however the blocks fall.
TEST(ForeignNames, AConsoleBlockEndsOnAWholeCharacter) {
  const std::string text = "a\xe6\x97\xa5\xe6\x9c\xac.txt";  // a日本.txt
  const struct {
    std::size_t size;
    std::size_t whole;
  } kCases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 4}, {6, 4}, {7, 7}, {11, 11}};
  for (const auto& c : kCases)
    EXPECT_EQ(WholeCharacters(std::string_view(text).substr(0, c.size), CP_UTF8), c.whole)
        << c.size;
  EXPECT_EQ(WholeCharacters("\x82\xa0", 932), 2u);  // a double-byte character
  EXPECT_EQ(WholeCharacters("a\x82", 932), 1u);
}

#if defined(DIRVIEW_DIRLIST_EXE)

// Windows 10 version 1903 (build 18362) and later, and Wine (8 at least,
// whatever version of Windows it reports), give a program the UTF-8 code
// page its manifest asks for.
bool SystemHasUtf8CodePage() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  if (::GetProcAddress(ntdll, "wine_get_version") != nullptr) return true;
  using GetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto get_version = reinterpret_cast<GetVersionCall>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (get_version == nullptr || get_version(&version) != 0) return false;
  return version.dwMajorVersion > 10 ||
         (version.dwMajorVersion == 10 && version.dwBuildNumber >= 18362);
}

// What dirlist.exe writes to a pipe, run with its arguments.
std::string RunDirListExe(const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, 0)) return "(no pipe)";
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdOutput = write;
  start.hStdError = write;
  start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  const std::string exe = DIRVIEW_DIRLIST_EXE;
  std::wstring command = L"\"" + std::wstring(exe.begin(), exe.end()) + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &process);
  ::CloseHandle(write);
  std::string out;
  if (started) {
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
      out.append(buffer, got);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
  }
  ::CloseHandle(read);
  return started ? out : "(not started)";
}

// dirlist.exe asks for UTF-8 in its manifest: where the system gives it (as
// Wine does), the names are listed in their own letters, in the system's
// order, and a folder of such a name opens.
TEST_F(ForeignNamesTest, TheProgramsListAndOpenEveryNameInUtf8) {
  if (!SystemHasUtf8CodePage()) GTEST_SKIP() << "the system has no UTF-8 code page for programs";
  const std::string listed = RunDirListExe(L"--tsv \"" + Wide(L".") + L"\"");
  const std::size_t file = listed.find("\xe6\x97\xa5\xe6\x9c\xac.txt\t");
  const std::size_t alpha = listed.find("alpha.txt\t");
  const std::size_t omega = listed.find("omega.txt\t");
  ASSERT_NE(file, std::string::npos) << listed;
  ASSERT_NE(alpha, std::string::npos) << listed;
  // The system's order, as it compares the names in UTF-16.
  EXPECT_LT(alpha, omega);
  const int order = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, L"\u65e5\u672c.txt", -1,
                                     L"alpha.txt", -1);
  EXPECT_EQ(file < alpha, order == CSTR_LESS_THAN) << listed;
  const std::string inside = RunDirListExe(L"--tsv \"" + Wide(L"\u65e5\u672c") + L"\"");
  EXPECT_NE(inside.find("\xe4\xb8\xad.txt\t"), std::string::npos) << inside;
}

#endif

}  // namespace
}  // namespace dv
