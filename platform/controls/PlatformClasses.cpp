// The published properties of the platform's own classes, in streaming order.

#include "platform/controls/PlatformClasses.h"

#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Graphics.h"
#include "platform/controls/ImgList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/published/ClassRegistry.h"

namespace dv {
namespace {

// Gives each colour constant with its identifier. The table is built anew on every call and serves
// both TFont's Color and TControl's Color, so an entry added here reaches fonts as well as every
// class that publishes the control's Color.
Idents ColorIdents() {
  return {{clBlack, "clBlack"},
          {clMaroon, "clMaroon"},
          {clGreen, "clGreen"},
          {clNavy, "clNavy"},
          {clGray, "clGray"},
          {clSilver, "clSilver"},
          {clRed, "clRed"},
          {clLime, "clLime"},
          {clBlue, "clBlue"},
          {clWhite, "clWhite"},
          {clScrollBar, "clScrollBar"},
          {clBackground, "clBackground"},
          {clActiveCaption, "clActiveCaption"},
          {clInactiveCaption, "clInactiveCaption"},
          {clMenu, "clMenu"},
          {clWindow, "clWindow"},
          {clWindowFrame, "clWindowFrame"},
          {clMenuText, "clMenuText"},
          {clWindowText, "clWindowText"},
          {clCaptionText, "clCaptionText"},
          {clHighlight, "clHighlight"},
          {clHighlightText, "clHighlightText"},
          {clBtnFace, "clBtnFace"},
          {clBtnShadow, "clBtnShadow"},
          {clGrayText, "clGrayText"},
          {clBtnText, "clBtnText"}};
}

// Values and names are paired explicitly here, so the order of the entries carries no meaning.
// Only DragCursor uses this table.
Idents CursorIdents() {
  return {{crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
          {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
          {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
          {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
          {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
          {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
          {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
          {crSizeAll, "crSizeAll"}};
}

// Only names are passed, so a name's place in the list is what ties it to its enumerator: alNone
// first, alClient sixth. A new or moved enumerator has to take the same place here. The other
// Members lists below work the same way.
Idents AlignIdents() {
  return Members({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
}

}  // namespace

// Registers ancestors before descendants: TControl, then TWinControl, then TForm, TStatusBar and
// TEdit. The order matters because a later class's Publish names a property by string alone and
// relies on an ancestor's table having declared it, with its accessors. The calls inside each
// table also set the streaming order, so moving one changes the order in which that class's
// properties are written.
void RegisterPlatformClasses() {
  // A constant initial value is in place before any start-up initialiser runs, so the flag can be
  // relied on whichever source file's statics come first and call in here.
  static bool done = false;
  if (done) return;
  // Set before the first registration and not after the last, so that a call arriving while the
  // tables are being filled returns at once and does not register the classes twice.
  done = true;

  RegisterClass<TFont, TPersistent>("TFont", [](PropertyTable<TFont>& t) {
    t.Integer("Color", &TFont::Color, &TFont::SetColor).Idents(ColorIdents());
    t.Integer("Height", &TFont::Height, &TFont::SetHeight);
    // Unlike the other strings in these tables, Name is marked as having no default.
    t.String("Name", &TFont::Name, &TFont::SetName).NoDefault();
    t.SetOf("Style", &TFont::Style, &TFont::SetStyle,
            Members({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
  });

  // Position and size are published by every control; the rest is declared
  // here for each class to publish with its own defaults.
  RegisterClass<TControl, TComponent>("TControl", [](PropertyTable<TControl>& t) {
    // These four lack the Unpublished mark that ends every later entry of this table, which is why
    // no descendant has to publish them again.
    t.Integer("Left", &TControl::Left, &TControl::SetLeft);
    t.Integer("Top", &TControl::Top, &TControl::SetTop);
    t.Integer("Width", &TControl::Width, &TControl::SetWidth);
    t.Integer("Height", &TControl::Height, &TControl::SetHeight);
    t.Enumeration("Align", &TControl::Align, &TControl::SetAlign, AlignIdents())
        .Default(alNone)
        .Unpublished();
    // Whether the colour is stored depends on ParentColor, not on the colour itself: a control
    // that follows its parent leaves Color out whatever its present value, so that a copy of the
    // parent's colour is not fixed as its own. Font, ShowHint and, in TWinControl, Ctl3D are tied
    // to their Parent flags in the same way.
    t.Integer("Color", &TControl::Color, &TControl::SetColor)
        .Idents(ColorIdents())
        .Stored([](const TControl& c) { return !c.ParentColor(); })
        .Unpublished();
    t.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true).Unpublished();
    // There is a getter only: it returns the control's own TFont by reference, and the font's
    // properties are set on that object in place.
    t.Object("Font", [](TControl& c) -> TFont& { return c.Font(); })
        .Stored([](const TControl& c) { return !c.ParentFont(); })
        .Unpublished();
    t.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
        .Default(true)
        .Unpublished();
    t.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
        .Default(true)
        .Unpublished();
    t.Boolean("Visible", &TControl::Visible, &TControl::SetVisible).Default(true).Unpublished();
    // The lambdas convert between TCursor and the int that this entry works with. The identifiers
    // then let a value such as crDrag go by its name.
    t.Integer(
         "DragCursor", [](const TControl& c) { return static_cast<int>(c.DragCursor()); },
         [](TControl& c, int value) { c.SetDragCursor(static_cast<TCursor>(value)); })
        .Idents(CursorIdents())
        .Default(crDrag)
        .Unpublished();
    t.Enumeration("DragMode", &TControl::DragMode, &TControl::SetDragMode,
                  Members({"dmManual", "dmAutomatic"}))
        .Default(dmManual)
        .Unpublished();
    t.String("Hint", &TControl::Hint, &TControl::SetHint).Unpublished();
    t.Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
        .Default(true)
        .Unpublished();
    t.Reference("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu).Unpublished();
    t.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
        .Stored([](const TControl& c) { return !c.ParentShowHint(); })
        .Unpublished();
    // An event is given as a pointer to the public member itself, with no getter or setter, so
    // assigning one through the table runs no code of the control.
    t.Event("OnClick", &TControl::OnClick).Unpublished();
    t.Event("OnDblClick", &TControl::OnDblClick).Unpublished();
    t.Event("OnDragDrop", &TControl::OnDragDrop).Unpublished();
    t.Event("OnDragOver", &TControl::OnDragOver).Unpublished();
    t.Event("OnEndDrag", &TControl::OnEndDrag).Unpublished();
    t.Event("OnMouseDown", &TControl::OnMouseDown).Unpublished();
    t.Event("OnMouseMove", &TControl::OnMouseMove).Unpublished();
    t.Event("OnMouseUp", &TControl::OnMouseUp).Unpublished();
    t.Event("OnStartDrag", &TControl::OnStartDrag).Unpublished();
  });

  RegisterClass<TWinControl, TControl>("TWinControl", [](PropertyTable<TWinControl>& t) {
    // The default of -1 lies outside the valid positions, which start at 0, so a control that has
    // a real place in the tab order differs from the default.
    t.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .Default(-1)
        .Unpublished();
    t.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
        .Default(true)
        .Unpublished();
    t.Enumeration("BorderStyle", &TWinControl::BorderStyle, &TWinControl::SetBorderStyle,
                  Members({"bsNone", "bsSingle"}))
        .Default(bsSingle)
        .Unpublished();
    t.Boolean("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
        .Stored([](const TWinControl& c) { return !c.ParentCtl3D(); })
        .Unpublished();
    t.Boolean("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D)
        .Default(true)
        .Unpublished();
    t.Event("OnEnter", &TWinControl::OnEnter).Unpublished();
    t.Event("OnExit", &TWinControl::OnExit).Unpublished();
    t.Event("OnKeyDown", &TWinControl::OnKeyDown).Unpublished();
    t.Event("OnKeyPress", &TWinControl::OnKeyPress).Unpublished();
    t.Event("OnKeyUp", &TWinControl::OnKeyUp).Unpublished();
  });

  RegisterClass<TForm, TWinControl>("TForm", [](PropertyTable<TForm>& t) {
    t.String("Caption", &TForm::Caption, &TForm::SetCaption);
    // The client size follows from the outer size, which is what is stored.
    t.Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight).Stored(false);
    t.Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth).Stored(false);
    // Publish takes up the entry declared in TControl, and Default then changes it for this class
    // only. TControl gives Color no default of its own.
    t.Publish("Color").Default(clBtnFace);
    t.Publish("Enabled");
    t.Publish("Font");
    // TControl's default for this flag is true. Here it is false, so a form with its own font
    // matches the default and one that follows a parent's font does not.
    t.Publish("ParentFont").Default(false);
    t.Enumeration(
         "Position", &TForm::Position, &TForm::SetPosition,
         Members({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                  "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}))
        .Default(poDesigned);
    t.Boolean("Scaled", &TForm::Scaled, &TForm::SetScaled).Default(true);
    // The reverse of TControl's default: for a form, being hidden is the ordinary state and being
    // visible is the one that differs.
    t.Publish("Visible").Default(false);
    t.Publish("OnClick");
    t.Publish("OnDblClick");
    t.Event("OnClose", &TForm::OnClose);
    t.Event("OnShow", &TForm::OnShow);
    t.Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
    t.Integer("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight);
  });

  RegisterClass<TStatusPanel, TPersistent>("TStatusPanel", [](PropertyTable<TStatusPanel>& t) {
    t.String("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
    // Must equal the initial width_ in TStatusPanel. If the field began at 60 while this stayed
    // 50, a panel set to 50 would count as default, be left out when stored, and come back 60
    // wide.
    t.Integer("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).Default(50);
  });

  RegisterClass<TStatusBar, TWinControl>("TStatusBar", [](PropertyTable<TStatusBar>& t) {
    // Align, Color and the height of 19 are set in TStatusBar's constructor; the defaults here
    // repeat the first two and must change together with it.
    t.Publish("Align").Default(alBottom);
    t.Publish("Color").Default(clBtnFace);
    t.Publish("Enabled");
    t.Publish("Font");
    t.Collection("Panels", [](TStatusBar& s) -> TStatusPanels& { return s.Panels(); });
    t.Publish("ParentColor").Default(false);
    t.Publish("ParentFont");
    t.Boolean("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
    t.String("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
    t.Publish("Visible");
    t.Publish("OnClick");
    t.Publish("OnDblClick");
  });

  RegisterClass<TLabel, TControl>("TLabel", [](PropertyTable<TLabel>& t) {
    t.Publish("Align");
    t.String("Caption", &TLabel::Caption, &TLabel::SetCaption);
    t.Publish("Color");
    t.Publish("Enabled");
    t.Publish("Font");
    t.Publish("ParentColor");
    t.Publish("ParentFont");
    t.Publish("Visible");
    t.Publish("OnClick");
    t.Publish("OnDblClick");
  });

  RegisterClass<TEdit, TWinControl>("TEdit", [](PropertyTable<TEdit>& t) {
    t.Publish("Align");
    // Repeats the clWindow that TEdit's constructor sets, so an untouched edit box counts as
    // having its default colour.
    t.Publish("Color").Default(clWindow);
    t.Publish("Enabled");
    t.Publish("Font");
    t.Publish("ParentColor").Default(false);
    t.Publish("ParentFont");
    t.Boolean("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
    t.Publish("TabOrder");
    t.Publish("TabStop");
    t.String("Text", &TEdit::Text, &TEdit::SetText);
    t.Publish("Visible");
    t.Event("OnChange", &TEdit::OnChange);
    t.Publish("OnClick");
    t.Publish("OnDblClick");
  });

  RegisterClass<TMenuItem, TComponent>("TMenuItem", [](PropertyTable<TMenuItem>& t) {
    t.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    t.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
    t.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    // The default 0 is scNone. The value is a plain number without identifiers: Ctrl+O is scCtrl,
    // 0x4000, plus the key code 0x4F, which makes 0x404F or 16463.
    t.Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(0);
    t.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    t.Event("OnClick", &TMenuItem::OnClick);
  });

  RegisterClass<TPopupMenu, TComponent>("TPopupMenu", [](PropertyTable<TPopupMenu>& t) {
    // Only the switch and the event are listed. The items are components of their own and join the
    // menu as its children, while PopupComponent and PopupPoint describe the last opening and are
    // not stored.
    t.Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    t.Event("OnPopup", &TPopupMenu::OnPopup);
  });

  RegisterClass<TIconOptions, TPersistent>("TIconOptions", [](PropertyTable<TIconOptions>& t) {
    t.Enumeration("Arrangement", &TIconOptions::Arrangement, &TIconOptions::SetArrangement,
                  Members({"iaTop", "iaLeft"}))
        .Default(iaTop);
    t.Boolean("AutoArrange", &TIconOptions::AutoArrange, &TIconOptions::SetAutoArrange)
        .Default(false);
    t.Boolean("WrapText", &TIconOptions::WrapText, &TIconOptions::SetWrapText).Default(true);
  });

  RegisterClass<TImageList, TComponent>("TImageList", [](PropertyTable<TImageList>& t) {
    // Height and Width are the size of one image, 16 by 16 by default. The pictures themselves are
    // not among the properties in this table.
    t.Integer("Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
    t.Boolean("ShareImages", &TImageList::ShareImages, &TImageList::SetShareImages).Default(false);
    t.Integer("Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
  });
}

namespace {
// Registered at start-up in every program that has a control.
const bool platform_classes_registered = (RegisterPlatformClasses(), true);
}  // namespace

}  // namespace dv
