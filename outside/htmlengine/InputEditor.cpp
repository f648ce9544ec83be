#include "outside/htmlengine/InputEditor.h"

#include <algorithm>

#include "outside/htmlengine/Clipboard.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/TextConvert.h"

namespace htmlengine {

bool InputEditor::IsTextInput(const Element& element) {
  if (element.Tag() == "textarea") return true;
  if (element.Tag() != "input") return false;
  const std::wstring* type = element.Attribute("type");
  if (!type) return true;
  std::wstring lower = AsciiLower(*type);
  return lower.empty() || lower == L"text" || lower == L"password" || lower == L"email" || lower == L"number" ||
         lower == L"search" || lower == L"tel" || lower == L"url";
}

bool InputEditor::IsPassword(const Element& element) {
  const std::wstring* type = element.Attribute("type");
  return type && AsciiLower(*type) == L"password";
}

std::wstring InputEditor::ValueOf(const Element& element) {
  if (const auto& edited = element.EditedValue()) return *edited;
  if (IsTextArea(element)) return element.TextContent();
  const std::wstring* attribute = element.Attribute("value");
  return attribute ? *attribute : std::wstring();
}

std::wstring InputEditor::ShownText(const Element& element) {
  std::wstring value = ValueOf(element);
  return IsPassword(element) ? std::wstring(value.size(), kPasswordDot) : value;
}

std::wstring InputEditor::Value() const { return element_ ? ValueOf(*element_) : std::wstring(); }

void InputEditor::Focus(Element* element, size_t caret) {
  if (element != element_.Get()) scrollX_ = scrollY_ = 0;
  element_ = Ref<Element>(element);
  caret_ = anchor_ = std::min(caret, Value().size());
}

void InputEditor::SelectAll() {
  anchor_ = 0;
  caret_ = Value().size();
}

void InputEditor::MoveTo(size_t position, bool extend) {
  caret_ = std::min(position, Value().size());
  if (!extend) anchor_ = caret_;
}

void InputEditor::Replace(size_t from, size_t to, std::wstring_view text) {
  std::wstring value = Value();
  from = std::min(from, value.size());
  to = std::clamp(to, from, value.size());
  value.replace(from, to - from, text);
  caret_ = anchor_ = from + text.size();
  element_->SetEditedValue(std::move(value));
}

std::wstring InputEditor::Accepted(std::wstring_view text) const {
  bool multiLine = element_ && IsTextArea(*element_);
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\r') {
      if (i + 1 < text.size() && text[i + 1] == L'\n') continue;  // CR LF is one break
      c = L'\n';
    }
    if (c == L'\n') out += multiLine ? L'\n' : L' ';
    else if (c == L'\t') out += L' ';
    else if (c >= L' ' && c != 0x7F) out += c;
  }
  return out;
}

bool InputEditor::CopySelection(HWND window) const {
  // A password is never handed out: not to the clipboard either.
  if (!element_ || IsPassword(*element_) || SelectionStart() == SelectionEnd()) return false;
  std::wstring value = Value();
  std::wstring_view selected = std::wstring_view(value).substr(SelectionStart(), SelectionEnd() - SelectionStart());
  if (!IsTextArea(*element_)) return Clipboard::WriteText(window, selected);
  // Other programs expect CR LF between lines.
  std::wstring text;
  text.reserve(selected.size());
  for (wchar_t c : selected) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  return Clipboard::WriteText(window, text);
}

bool InputEditor::OnKey(UINT key, bool shift, bool control, HWND window, const TextGeometry* geometry, int pageLines,
                        bool& changed) {
  changed = false;
  if (!element_) return false;
  size_t length = Value().size();
  bool multiLine = IsTextArea(*element_) && geometry && !geometry->Lines().empty();
  auto lineMove = [&](int lines) {
    size_t line = geometry->LineOf(caret_);
    long long target = static_cast<long long>(line) + lines;
    long long last = static_cast<long long>(geometry->Lines().size()) - 1;
    if (target < 0) return size_t{0};
    if (target > last) return length;
    return geometry->PositionAt(static_cast<size_t>(target), geometry->XOf(caret_));
  };
  switch (key) {
    case VK_LEFT:
      MoveTo(!shift && SelectionStart() != SelectionEnd() ? SelectionStart() : (caret_ ? caret_ - 1 : 0), shift);
      return true;
    case VK_RIGHT:
      MoveTo(!shift && SelectionStart() != SelectionEnd() ? SelectionEnd() : caret_ + 1, shift);
      return true;
    case VK_UP:
      if (!multiLine) return false;
      MoveTo(lineMove(-1), shift);
      return true;
    case VK_DOWN:
      if (!multiLine) return false;
      MoveTo(lineMove(1), shift);
      return true;
    case VK_PRIOR:
      if (!multiLine) return false;
      MoveTo(lineMove(-std::max(pageLines, 1)), shift);
      return true;
    case VK_NEXT:
      if (!multiLine) return false;
      MoveTo(lineMove(std::max(pageLines, 1)), shift);
      return true;
    case VK_HOME:
      if (multiLine && !control) MoveTo(geometry->Lines()[geometry->LineOf(caret_)].start, shift);
      else MoveTo(0, shift);
      return true;
    case VK_END:
      if (multiLine && !control) {
        const TextGeometry::Line& line = geometry->Lines()[geometry->LineOf(caret_)];
        MoveTo(line.start + line.length, shift);
      } else {
        MoveTo(length, shift);
      }
      return true;
    case VK_BACK:
      if (SelectionStart() != SelectionEnd()) Replace(SelectionStart(), SelectionEnd(), L"");
      else if (caret_ > 0) Replace(caret_ - 1, caret_, L"");
      else return true;
      changed = true;
      return true;
    case VK_DELETE:
      if (SelectionStart() != SelectionEnd()) Replace(SelectionStart(), SelectionEnd(), L"");
      else if (caret_ < length) Replace(caret_, caret_ + 1, L"");
      else return true;
      changed = true;
      return true;
    default: break;
  }
  if (!control) return false;
  switch (key) {
    case 'A': SelectAll(); return true;
    case 'C': CopySelection(window); return true;
    case 'X':
      if (CopySelection(window)) {
        Replace(SelectionStart(), SelectionEnd(), L"");
        changed = true;
      }
      return true;
    case 'V': {
      std::optional<std::wstring> pasted = Clipboard::ReadText(window);
      std::wstring text = pasted ? Accepted(*pasted) : std::wstring();
      if (text.empty()) return true;
      Replace(SelectionStart(), SelectionEnd(), text);
      changed = true;
      return true;
    }
    default: return false;
  }
}

bool InputEditor::OnChar(wchar_t character) {
  if (!element_) return false;
  // Enter types a line break in a text area; other control keys come as WM_KEYDOWN.
  if (character == L'\r' && IsTextArea(*element_)) character = L'\n';
  else if (character < L' ' || character == 0x7F) return false;
  Replace(SelectionStart(), SelectionEnd(), std::wstring_view(&character, 1));
  return true;
}

void InputEditor::KeepCaretVisible(const TextGeometry& geometry, int lineHeight, int viewWidth, int viewHeight) {
  if (!element_) return;
  int x = geometry.XOf(caret_);
  int width = std::max(viewWidth - kCaretWidth, 0);
  if (x - scrollX_ > width) scrollX_ = x - width;
  if (x < scrollX_) scrollX_ = x;
  if (!IsTextArea(*element_)) {
    scrollY_ = 0;
    return;
  }
  scrollX_ = 0;  // text areas wrap: nothing runs past the right edge
  int top = static_cast<int>(geometry.LineOf(caret_)) * lineHeight;
  if (top + lineHeight - scrollY_ > viewHeight) scrollY_ = top + lineHeight - viewHeight;
  if (top < scrollY_) scrollY_ = top;
  int contentHeight = static_cast<int>(geometry.Lines().size()) * lineHeight;
  scrollY_ = std::clamp(scrollY_, 0, std::max(0, contentHeight - viewHeight));
  if (top < scrollY_) scrollY_ = top;
}

}  // namespace htmlengine
