#include "platform/win32/Win32DragOut.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "platform/controls/Drag.h"
#include "platform/controls/ListView.h"
#include "platform/win32/WindowsApi.h"
// After the Windows headers.
#include <ole2.h>
#include <shlobj.h>

namespace dv {
namespace {

// A text of the platform's code page in UTF-16.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// Movable global memory holding bytes; the receiver frees it (ReleaseStgMedium).
HGLOBAL GlobalCopy(const void* bytes, std::size_t size) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  void* at = ::GlobalLock(memory);
  if (at == nullptr) {
    ::GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(at, bytes, size);
  ::GlobalUnlock(memory);
  return memory;
}

constexpr CLIPFORMAT kOffered[] = {CF_HDROP, CF_UNICODETEXT, CF_TEXT};

bool Offers(const FORMATETC& format) {
  if ((format.tymed & TYMED_HGLOBAL) == 0 || format.dwAspect != DVASPECT_CONTENT ||
      format.lindex != -1)
    return false;
  for (const CLIPFORMAT offered : kOffered)
    if (format.cfFormat == offered) return true;
  return false;
}

class DraggedFiles final : public IDataObject {
 public:
  explicit DraggedFiles(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  DraggedFiles(const DraggedFiles&) = delete;
  DraggedFiles& operator=(const DraggedFiles&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDataObject))) {
      *out = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    if (!Offers(*format)) return DV_E_FORMATETC;
    HGLOBAL memory = Make(format->cfFormat);
    if (memory == nullptr) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (format == nullptr) return E_INVALIDARG;
    return Offers(*format) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out != nullptr) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC formats[std::size(kOffered)];
    for (std::size_t i = 0; i < std::size(kOffered); ++i)
      formats[i] = FORMATETC{kOffered[i], nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(std::size(formats)), formats, out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  ~DraggedFiles() = default;

  HGLOBAL Make(CLIPFORMAT format) const {
    if (format == CF_TEXT) {
      std::string text;
      for (const std::string& path : paths_) text += (text.empty() ? "" : "\r\n") + path;
      return GlobalCopy(text.c_str(), text.size() + 1);
    }
    std::wstring names;
    for (const std::string& path : paths_) {
      if (format == CF_UNICODETEXT && !names.empty()) names += L"\r\n";
      names += Wide(path);
      // The file list is a run of names, each ended, and the run ended too.
      if (format == CF_HDROP) names += L'\0';
    }
    if (format == CF_UNICODETEXT)
      return GlobalCopy(names.c_str(), (names.size() + 1) * sizeof(wchar_t));
    names += L'\0';
    const std::size_t size_of_names = names.size() * sizeof(wchar_t);
    std::string bytes(sizeof(DROPFILES) + size_of_names, '\0');
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, names.data(), size_of_names);
    return GlobalCopy(bytes.data(), bytes.size());
  }

  std::atomic<ULONG> refs_ = 1;
  const std::vector<std::string> paths_;
};

// The drag's source: it goes on while the left button is held, drops where
// it is let go, and Esc ends it; the system's cursors show what a drop does.
class DropSource final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDropSource))) {
      *out = static_cast<IDropSource*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack of the drag, which outlasts every use.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    if ((keys & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// OLE on the calling thread for the drag's scope.
class OleScope {
 public:
  OleScope() : ok_(SUCCEEDED(::OleInitialize(nullptr))) {}
  ~OleScope() {
    if (ok_) ::OleUninitialize();
  }
  OleScope(const OleScope&) = delete;
  OleScope& operator=(const OleScope&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace

std::unique_ptr<IDataObject, ComRelease> MakeDraggedFiles(std::vector<std::string> paths) {
  return std::unique_ptr<IDataObject, ComRelease>(new DraggedFiles(std::move(paths)));
}

bool DragOutOfList(TCustomListView& list) {
  // A drag within the form, asked for by the press, has the pointer.
  if (DragSourceControl() != nullptr) return false;
  std::vector<std::string> paths = list.DragOutPaths();
  if (paths.empty()) return false;
  const OleScope ole;
  if (!ole.Ok()) return false;
  const auto data = MakeDraggedFiles(std::move(paths));
  DropSource source;
  DWORD effect = DROPEFFECT_NONE;
  ::DoDragDrop(data.get(), &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  return true;
}

}  // namespace dv
