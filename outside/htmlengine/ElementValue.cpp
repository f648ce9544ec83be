#include "outside/htmlengine/ElementValue.h"

#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/ValueRecord.h"

namespace htmlengine {
namespace {

bool IsCheckable(const Element& element) {
  if (element.Tag() != "input") return false;
  const std::wstring* type = element.Attribute("type");
  if (!type) return false;
  std::wstring lower = AsciiLower(*type);
  return lower == L"checkbox" || lower == L"radio";
}

bool IsChecked(const Element& element) {
  if (const auto& edited = element.EditedValue()) return *edited == L"1";
  return element.Attribute("checked") != nullptr;
}

void CollectOptions(const Element& element, std::vector<Element*>& out) {
  element.VisitDescendants([&](Element& node) {
    if (node.Tag() == "option") out.push_back(&node);
    return false;
  });
}

std::wstring OptionValue(const Element& option) {
  if (const std::wstring* value = option.Attribute("value")) return *value;
  return std::wstring(Trim(option.TextContent()));
}

}  // namespace

Element* ElementValue::SelectedOption(const Element& select) {
  std::vector<Element*> options;
  CollectOptions(select, options);
  Element* chosen = nullptr;
  for (Element* option : options)
    if (option->EditedValue() ? *option->EditedValue() == L"1" : option->Attribute("selected") != nullptr)
      chosen = option;
  if (!chosen && !options.empty()) chosen = options.front();
  return chosen;
}

void ElementValue::Get(const Element& element, EngineValue& out) {
  const std::string& tag = element.Tag();
  if (IsCheckable(element)) {
    ValueRecord::IntDataSet(&out, IsChecked(element) ? 1 : 0, ENGINE_VALUE_BOOL);
  } else if (tag == "input") {
    if (const auto& edited = element.EditedValue()) ValueRecord::SetString(out, *edited);
    else if (const std::wstring* attribute = element.Attribute("value")) ValueRecord::SetString(out, *attribute);
    else ValueRecord::SetString(out, L"");
  } else if (tag == "select") {
    Element* option = SelectedOption(element);
    ValueRecord::SetString(out, option ? OptionValue(*option) : std::wstring());
  } else if (tag == "textarea") {
    ValueRecord::SetString(out, element.EditedValue() ? *element.EditedValue() : element.TextContent());
  } else {
    ValueRecord::SetString(out, element.TextContent());
  }
}

void ElementValue::Set(Element& element, const EngineValue& value) {
  const std::string& tag = element.Tag();
  if (IsCheckable(element)) {
    bool on = value.type == ENGINE_VALUE_STRING ? (ValueRecord::Text(value) == L"true" || ValueRecord::Text(value) == L"1")
                                                : value.number != 0;
    element.SetEditedValue(on ? L"1" : L"0");
  } else if (tag == "input" || tag == "textarea") {
    element.SetEditedValue(ValueRecord::Text(value));
  } else if (tag == "select") {
    std::vector<Element*> options;
    CollectOptions(element, options);
    std::wstring wanted = ValueRecord::Text(value);
    Element* match = nullptr;
    for (Element* option : options)
      if (!match && OptionValue(*option) == wanted) match = option;
    if (!match) return;  // no such option: the choice stays
    for (Element* option : options) option->SetEditedValue(option == match ? L"1" : L"0");
  } else {
    element.SetTextContent(value.type == ENGINE_VALUE_UNDEFINED ? std::wstring() : ValueRecord::Text(value));
  }
}

}  // namespace htmlengine
