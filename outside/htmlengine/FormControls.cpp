#include "outside/htmlengine/FormControls.h"

#include <algorithm>
#include <cstdlib>

#include "outside/htmlengine/TextConvert.h"

namespace htmlengine {
namespace {

bool InputOfType(const Element& element, std::wstring_view wanted) {
  if (element.Tag() != "input") return false;
  const std::wstring* type = element.Attribute("type");
  return type && AsciiLower(*type) == wanted;
}

// The group's scope: the nearest enclosing form, else the top of the tree.
Element& GroupScope(Element& radio) {
  Element* at = &radio;
  while (at->Parent()) {
    at = at->Parent();
    if (at->Tag() == "form") break;
  }
  return *at;
}

void UncheckGroupOf(Element& radio) {
  const std::wstring* name = radio.Attribute("name");
  if (!name || name->empty()) return;  // a nameless radio is a group of its own
  std::wstring group = *name;
  std::vector<Element*> others;
  GroupScope(radio).VisitDescendants([&](Element& node) {
    if (&node != &radio && FormControls::IsRadio(node) && node.Attribute("checked")) {
      const std::wstring* other = node.Attribute("name");
      if (other && *other == group) others.push_back(&node);
    }
    return false;
  });
  for (Element* other : others) other->RemoveAttribute("checked");
}

}  // namespace

bool FormControls::IsCheckBox(const Element& element) { return InputOfType(element, L"checkbox"); }

bool FormControls::IsRadio(const Element& element) { return InputOfType(element, L"radio"); }

bool FormControls::IsChecked(const Element& element) { return element.Attribute("checked") != nullptr; }

void FormControls::SetChecked(Element& element, bool checked) {
  if (checked && IsRadio(element)) UncheckGroupOf(element);
  if (checked == IsChecked(element)) return;
  if (checked) element.SetAttribute("checked", L"checked");
  else element.RemoveAttribute("checked");
}

bool FormControls::Activate(Element& element) {
  if (!IsCheckable(element) || IsDisabled(element)) return false;
  bool next = IsRadio(element) ? true : !IsChecked(element);
  if (next == IsChecked(element)) return false;
  SetChecked(element, next);
  return true;
}

bool FormControls::IsListBox(const Element& select) { return IsSelect(select) && VisibleRows(select) > 1; }

int FormControls::VisibleRows(const Element& select) {
  const std::wstring* size = select.Attribute("size");
  return size ? std::max(1, _wtoi(size->c_str())) : 1;
}

std::vector<Element*> FormControls::Options(const Element& select) {
  std::vector<Element*> options;
  select.VisitDescendants([&](Element& node) {
    if (node.Tag() == "option") options.push_back(&node);
    return false;
  });
  return options;
}

Element* FormControls::EnclosingSelect(Element* target) {
  for (Element* at = target; at; at = at->Parent())
    if (IsSelect(*at)) return at;
  return nullptr;
}

int FormControls::FirstShownRow(const Element& select) {
  int count = static_cast<int>(Options(select).size()), rows = VisibleRows(select);
  return std::clamp(SelectedIndex(select) - rows + 1, 0, std::max(0, count - rows));
}

int FormControls::SelectedIndex(const Element& select) {
  if (!IsSelect(select)) return -1;
  std::vector<Element*> options = Options(select);
  if (options.empty()) return -1;
  int chosen = 0;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i]->Attribute("selected")) chosen = static_cast<int>(i);
  return chosen;
}

bool FormControls::Choose(Element& select, int index) {
  std::vector<Element*> options = Options(select);
  if (index < 0 || index >= static_cast<int>(options.size())) return false;
  bool changed = SelectedIndex(select) != index;
  for (size_t i = 0; i < options.size(); ++i) {
    bool wanted = static_cast<int>(i) == index;
    if (wanted && !options[i]->Attribute("selected")) options[i]->SetAttribute("selected", L"selected");
    else if (!wanted && options[i]->Attribute("selected")) options[i]->RemoveAttribute("selected");
  }
  return changed;
}

}  // namespace htmlengine
