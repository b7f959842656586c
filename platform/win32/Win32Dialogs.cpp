#include "platform/win32/Win32Dialogs.h"

#include <array>

#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/win32/WindowsApi.h"

namespace dv {

std::string DialogCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    case mtCustom:
      break;
  }
  return {};
}

namespace {

UINT IconStyle(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return MB_ICONWARNING;
    case mtError:
      return MB_ICONERROR;
    case mtInformation:
      return MB_ICONINFORMATION;
    case mtConfirmation:
      return MB_ICONQUESTION;
    case mtCustom:
      break;
  }
  return 0;
}

struct ButtonSet {
  TMsgDlgButtons Buttons;
  UINT Style;
};

// From the smallest set up; the first that holds every button asked wins.
constexpr std::array<ButtonSet, 6> kSets = {{
    {mbOK, MB_OK},
    {mbOK | mbCancel, MB_OKCANCEL},
    {mbYes | mbNo, MB_YESNO},
    {mbRetry | mbCancel, MB_RETRYCANCEL},
    {mbYes | mbNo | mbCancel, MB_YESNOCANCEL},
    {mbAbort | mbRetry | mbIgnore, MB_ABORTRETRYIGNORE},
}};

// The buttons a box can offer: help is a flag of its own, "All" has no place.
TMsgDlgButtons Offered(TMsgDlgButtons buttons) {
  return buttons & ~static_cast<TMsgDlgButtons>(mbHelp | mbAll);
}

}  // namespace

unsigned MessageBoxStyle(TMsgDlgType type, TMsgDlgButtons buttons) {
  UINT style = IconStyle(type);
  if ((buttons & mbHelp) != 0) style |= MB_HELP;
  const TMsgDlgButtons wanted = Offered(buttons);
  if (__builtin_popcount(wanted) <= 1) return style | MB_OK;
  for (const ButtonSet& set : kSets)
    if ((wanted & ~set.Buttons) == 0) return style | set.Style;
  // A set the system does not have: the one with most of the buttons asked.
  const ButtonSet* best = &kSets[0];
  int most = 0;
  for (const ButtonSet& set : kSets) {
    const int shared = __builtin_popcount(wanted & set.Buttons);
    if (shared > most) {
      most = shared;
      best = &set;
    }
  }
  return style | best->Style;
}

int ModalResultOfBoxResult(int id, TMsgDlgButtons buttons) {
  const TMsgDlgButtons wanted = Offered(buttons);
  if (__builtin_popcount(wanted) == 1 && id == IDOK)
    return ModalResultOf(static_cast<TMsgDlgBtn>(wanted));
  switch (id) {
    case IDOK:
      return mrOk;
    case IDCANCEL:
      return mrCancel;
    case IDABORT:
      return mrAbort;
    case IDRETRY:
      return mrRetry;
    case IDIGNORE:
      return mrIgnore;
    case IDYES:
      return mrYes;
    case IDNO:
      return mrNo;
    default:
      return mrCancel;
  }
}

}  // namespace dv
