#include "outside/htmlengine/InputEditor.h"

#include <algorithm>

#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/TextConvert.h"
#include "shared/Holders.h"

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

std::wstring InputEditor::ShownText(const Element& element) {
  std::wstring value;
  if (const auto& edited = element.EditedValue()) value = *edited;
  else if (const std::wstring* attribute = element.Attribute("value")) value = *attribute;
  return IsPassword(element) ? std::wstring(value.size(), kPasswordDot) : value;
}

std::wstring InputEditor::Value() const {
  if (!element_) return {};
  if (const auto& edited = element_->EditedValue()) return *edited;
  const std::wstring* attribute = element_->Attribute("value");
  return attribute ? *attribute : std::wstring();
}

void InputEditor::Focus(Element* element, size_t caret) {
  element_ = Ref<Element>(element);
  caret_ = anchor_ = std::min(caret, Value().size());
}

void InputEditor::MoveTo(size_t position, bool extend) {
  caret_ = std::min(position, Value().size());
  if (!extend) anchor_ = caret_;
}

void InputEditor::Replace(size_t from, size_t to, const std::wstring& text) {
  std::wstring value = Value();
  from = std::min(from, value.size());
  to = std::clamp(to, from, value.size());
  value.replace(from, to - from, text);
  caret_ = anchor_ = from + text.size();
  element_->SetEditedValue(std::move(value));
}

std::wstring InputEditor::ClipboardText(HWND window) const {
  std::wstring text;
  if (!::OpenClipboard(window)) return text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  // One line: line breaks pasted into a single-line input become spaces.
  std::replace_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; }, L' ');
  return text;
}

bool InputEditor::OnKey(UINT key, bool shift, bool control, HWND window, bool& changed) {
  changed = false;
  if (!element_) return false;
  size_t length = Value().size();
  switch (key) {
    case VK_LEFT:
      MoveTo(!shift && SelectionStart() != SelectionEnd() ? SelectionStart() : (caret_ ? caret_ - 1 : 0), shift);
      return true;
    case VK_RIGHT:
      MoveTo(!shift && SelectionStart() != SelectionEnd() ? SelectionEnd() : caret_ + 1, shift);
      return true;
    case VK_HOME: MoveTo(0, shift); return true;
    case VK_END: MoveTo(length, shift); return true;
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
  if (control && key == 'A') {
    anchor_ = 0;
    caret_ = length;
    return true;
  }
  if (control && key == 'V') {
    std::wstring text = ClipboardText(window);
    if (text.empty()) return true;
    Replace(SelectionStart(), SelectionEnd(), text);
    changed = true;
    return true;
  }
  return false;
}

bool InputEditor::OnChar(wchar_t character) {
  if (!element_ || character < L' ' || character == 0x7F) return false;  // control keys come as WM_KEYDOWN
  Replace(SelectionStart(), SelectionEnd(), std::wstring(1, character));
  return true;
}

}  // namespace htmlengine
