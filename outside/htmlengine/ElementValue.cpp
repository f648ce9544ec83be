#include "outside/htmlengine/ElementValue.h"

#include <algorithm>

#include "outside/htmlengine/FormControls.h"
#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/ValueRecord.h"

namespace htmlengine {
namespace {

std::wstring OptionValue(const Element& option) {
  if (const std::wstring* value = option.Attribute("value")) return *value;
  return std::wstring(Trim(option.TextContent()));
}

}  // namespace

Element* ElementValue::SelectedOption(const Element& select) {
  std::vector<Element*> options = FormControls::Options(select);
  int index = FormControls::SelectedIndex(select);
  return index < 0 ? nullptr : options[static_cast<size_t>(index)];
}

void ElementValue::Get(const Element& element, EngineValue& out) {
  const std::string& tag = element.Tag();
  if (FormControls::IsCheckable(element)) {
    ValueRecord::IntDataSet(&out, FormControls::IsChecked(element) ? 1 : 0, ENGINE_VALUE_BOOL);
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
  if (FormControls::IsCheckable(element)) {
    bool on = value.type == ENGINE_VALUE_STRING ? (ValueRecord::Text(value) == L"true" || ValueRecord::Text(value) == L"1")
                                                : value.number != 0;
    FormControls::SetChecked(element, on);
  } else if (tag == "input" || tag == "textarea") {
    element.SetEditedValue(ValueRecord::Text(value));
  } else if (tag == "select") {
    std::vector<Element*> options = FormControls::Options(element);
    std::wstring wanted = ValueRecord::Text(value);
    auto match = std::find_if(options.begin(), options.end(), [&](Element* o) { return OptionValue(*o) == wanted; });
    if (match == options.end()) return;  // no such option: the choice stays
    FormControls::Choose(element, static_cast<int>(match - options.begin()));
  } else {
    element.SetTextContent(value.type == ENGINE_VALUE_UNDEFINED ? std::wstring() : ValueRecord::Text(value));
  }
}

}  // namespace htmlengine
