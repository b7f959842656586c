// Rows dragged out of the native list onto other programs: the data object
// read as another program reads it (CF_HDROP through DragQueryFile, the
// paths as text), the list view's own begin-drag past the drag distance
// starting the drag of the row the press chose (dropped on a window of the
// test that takes files, as another program's would), and no window of
// ours taking a drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "platform/controls/ListView.h"
#include "platform/win32/Win32DragOut.h"
// After the Windows headers.
#include <ole2.h>

namespace dv {
namespace {

struct Medium {
  STGMEDIUM medium{};
  HRESULT result = E_FAIL;
  Medium(IDataObject& data, CLIPFORMAT format) {
    FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    result = data.GetData(&asked, &medium);
  }
  ~Medium() {
    if (SUCCEEDED(result)) ::ReleaseStgMedium(&medium);
  }
  Medium(const Medium&) = delete;
  Medium& operator=(const Medium&) = delete;
};

// The files a drop of data names, as a program that takes files reads them.
std::vector<std::wstring> DroppedFiles(IDataObject& data) {
  std::vector<std::wstring> files;
  const Medium drop(data, CF_HDROP);
  if (FAILED(drop.result)) return files;
  auto* handle = static_cast<HDROP>(drop.medium.hGlobal);
  const UINT count = ::DragQueryFileW(handle, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    wchar_t name[MAX_PATH] = {};
    ::DragQueryFileW(handle, i, name, MAX_PATH);
    files.emplace_back(name);
  }
  return files;
}

template <class Char>
std::basic_string<Char> TextOf(IDataObject& data, CLIPFORMAT format) {
  const Medium text(data, format);
  if (FAILED(text.result)) return {};
  const auto* at = static_cast<const Char*>(::GlobalLock(text.medium.hGlobal));
  std::basic_string<Char> out =
      at != nullptr ? std::basic_string<Char>(at) : std::basic_string<Char>();
  ::GlobalUnlock(text.medium.hGlobal);
  return out;
}

TEST(DraggedFilesTest, OtherProgramsReadTheFilesAndTheirPaths) {
  // "café" in code page 1252.
  const auto data = MakeDraggedFiles({"C:\\tmp\\play\\file one.txt", "C:\\tmp\\caf\xe9"});
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(DroppedFiles(*data),
            (std::vector<std::wstring>{L"C:\\tmp\\play\\file one.txt", L"C:\\tmp\\caf\u00e9"}));
  EXPECT_EQ(TextOf<wchar_t>(*data, CF_UNICODETEXT),
            L"C:\\tmp\\play\\file one.txt\r\nC:\\tmp\\caf\u00e9");
  EXPECT_EQ(TextOf<char>(*data, CF_TEXT), "C:\\tmp\\play\\file one.txt\r\nC:\\tmp\\caf\xe9");

  // Asked what it offers, it names those three formats, and no other.
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  std::vector<CLIPFORMAT> offered;
  FORMATETC format{};
  while (formats->Next(1, &format, nullptr) == S_OK) offered.push_back(format.cfFormat);
  formats->Release();
  EXPECT_EQ(offered, (std::vector<CLIPFORMAT>{CF_HDROP, CF_UNICODETEXT, CF_TEXT}));
  FORMATETC bitmap{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_NE(data->QueryGetData(&bitmap), S_OK);
  FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->QueryGetData(&files), S_OK);
  // Nothing is written into it.
  STGMEDIUM medium{};
  EXPECT_NE(data->SetData(&files, &medium, FALSE), S_OK);
}

// A window of another program that takes dropped files: it records what it
// was offered.
class FileTaker final : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDropTarget))) {
      *out = static_cast<IDropTarget*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    offered = data != nullptr ? DroppedFiles(*data) : std::vector<std::wstring>{};
    allowed = *effect;
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    dropped = data != nullptr ? DroppedFiles(*data) : std::vector<std::wstring>{};
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }

  std::vector<std::wstring> offered;
  std::vector<std::wstring> dropped;
  DWORD allowed = 0;
};

class DragOutTest : public test::FrontEndTest {
 protected:
  DragOutTest() : list_(Add<TCustomListView>(0, 0, 380, 250)) {
    list_.SetViewStyle(vsReport);
    TListColumn* name = list_.Columns().Add();
    name->SetCaption("File Name");
    name->SetWidth(120);
    {
      auto hold = list_.Items().HoldUpdates();
      for (const char* caption : {"a.txt", "b.txt", "SUB"})
        list_.Items().Add()->SetCaption(caption);
    }
    list_.OnDragOut = [this](TObject*, std::vector<std::string>& Paths) {
      ++asked_;
      for (int i = 0; i < list_.Items().Count(); ++i)
        if (list_.Items().Item(i)->Selected())
          Paths.push_back("C:\\PLAY\\" + list_.Items().Item(i)->Caption());
    };
    form.Show();
    hwnd_ = Hwnd(list_);
    Pump();
  }

  LPARAM RowPoint(int row) const {
    RECT r{};
    ListView_GetItemRect(hwnd_, row, &r, LVIR_LABEL);
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  // A press on a row, the pointer moved down by distance with the button
  // held, then let go.
  void PressAndMove(int row, int distance) {
    const LPARAM at = RowPoint(row);
    ::SendMessageA(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    for (int step = 1; step <= 4; ++step)
      ::SendMessageA(hwnd_, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(LOWORD(at), HIWORD(at) + distance * step / 4));
    ::SendMessageA(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(LOWORD(at), HIWORD(at) + distance));
    Pump();
  }

  TCustomListView& list_;
  HWND hwnd_ = nullptr;
  int asked_ = 0;
};

TEST_F(DragOutTest, TheListsBeginDragDragsTheRowThePressChoseOntoAnotherProgram) {
  ASSERT_NE(hwnd_, nullptr);
  // Another program's window, all over the screen, under the pointer.
  ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
  const HWND other =
      ::CreateWindowExA(WS_EX_TOPMOST, "EDIT", "taker", WS_POPUP | WS_VISIBLE | ES_READONLY, -4000,
                        -4000, 8000, 8000, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  FileTaker taker;
  const HRESULT registered = ::RegisterDragDrop(other, &taker);
  // Away from the form, so that the drop falls on the other window.
  ::SetCursorPos(600, 500);
  POINT pointer{};
  ::GetCursorPos(&pointer);
  const bool under_pointer = ::WindowFromPoint(pointer) == other;

  PressAndMove(1, 4 * std::max(2, ::GetSystemMetrics(SM_CYDRAG)));
  if (SUCCEEDED(registered)) ::RevokeDragDrop(other);
  ::DestroyWindow(other);
  ::OleUninitialize();
  // The control heard of the press's row before the files were asked for.
  EXPECT_EQ(asked_, 1);
  ASSERT_EQ(list_.SelCount(), 1);
  EXPECT_EQ(list_.Selected(), list_.Items().Item(1));
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The other program was offered the file, to copy or link, never to
  // move, and took it where the button was let go.
  ASSERT_EQ(registered, S_OK);
  ASSERT_TRUE(under_pointer);
  EXPECT_EQ(taker.offered, std::vector<std::wstring>{L"C:\\PLAY\\b.txt"});
  EXPECT_EQ(taker.dropped, std::vector<std::wstring>{L"C:\\PLAY\\b.txt"});
  EXPECT_EQ(taker.allowed, static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_LINK));
}

TEST_F(DragOutTest, NoDragBelowTheDragDistanceNorWhenTheListOffersNothing) {
  PressAndMove(0, 1);
  EXPECT_EQ(asked_, 0);
  EXPECT_EQ(list_.Selected(), list_.Items().Item(0));
  // Without files to offer, a drag asks and starts nothing.
  list_.OnDragOut = [this](TObject*, std::vector<std::string>&) { ++asked_; };
  EXPECT_FALSE(DragOutOfList(list_));
  EXPECT_EQ(asked_, 1);
  list_.OnDragOut = nullptr;
  EXPECT_FALSE(DragOutOfList(list_));
}

TEST_F(DragOutTest, NoWindowOfOursTakesADrop) {
  for (const HWND hwnd : {hwnd_, Hwnd(form)})
    EXPECT_EQ(::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

}  // namespace
}  // namespace dv
