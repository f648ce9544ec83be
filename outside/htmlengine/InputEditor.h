// Editing of the focused text control (single-line inputs and multi-line text
// areas): caret, selection, typing, deletion, line breaks, copy, cut and paste
// through the clipboard, and how far the control's text is scrolled to keep the
// caret in view. The value lives in the element (its edited value); this holds
// only where the caret, the selection and the scroll are.
#pragma once

#include <windows.h>

#include <string>

#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/TextGeometry.h"

namespace htmlengine {

class InputEditor {
 public:
  static bool IsTextInput(const Element& element);
  static bool IsTextArea(const Element& element) { return element.Tag() == "textarea"; }
  static bool IsPassword(const Element& element);
  // The value: what was edited, else the page's ("value", or a text area's text).
  static std::wstring ValueOf(const Element& element);
  // The text as drawn: the value, or a dot per character for passwords.
  static std::wstring ShownText(const Element& element);

  // Starts editing a control (null stops); the caret goes to `caret` (clamped).
  void Focus(Element* element, size_t caret);
  Element* Focused() const { return element_.Get(); }
  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return std::min(caret_, anchor_); }
  size_t SelectionEnd() const { return std::max(caret_, anchor_); }
  void SelectAll();
  // How far the focused control's text is scrolled, in pixels.
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }

  // True when the key was an editing key; `changed` tells whether the value changed.
  // `geometry` is the control's text as shown (for moves between lines; may be null)
  // and `pageLines` how many lines it shows.
  bool OnKey(UINT key, bool shift, bool control, HWND window, const TextGeometry* geometry, int pageLines,
             bool& changed);
  // A typed character; true when it changed the value.
  bool OnChar(wchar_t character);
  // Scrolls so that the caret is inside a view of this size.
  void KeepCaretVisible(const TextGeometry& geometry, int lineHeight, int viewWidth, int viewHeight);

 private:
  std::wstring Value() const;
  void Replace(size_t from, size_t to, std::wstring_view text);
  void MoveTo(size_t position, bool extend);
  // What of a pasted or typed text the control keeps: a text area keeps line feeds
  // (from any line-break style), a single-line input turns them into spaces.
  std::wstring Accepted(std::wstring_view text) const;
  bool CopySelection(HWND window) const;

  Ref<Element> element_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
  int scrollX_ = 0;
  int scrollY_ = 0;
};

}  // namespace htmlengine
