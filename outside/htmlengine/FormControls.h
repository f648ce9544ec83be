// The state of the form controls that are not text: check boxes and radio buttons
// (their checked state is the "checked" attribute, so style sheets and the program
// see what the user sees) and the options of a <select> (the chosen one carries
// "selected"). Radio buttons of one name inside one form (or one document) form a
// group: checking one unchecks the others.
#pragma once

#include <vector>

#include "outside/htmlengine/Element.h"

namespace htmlengine {

class FormControls {
 public:
  static bool IsCheckBox(const Element& element);
  static bool IsRadio(const Element& element);
  static bool IsCheckable(const Element& element) { return IsCheckBox(element) || IsRadio(element); }
  static bool IsChecked(const Element& element);
  // Sets the state; a radio that becomes checked unchecks the rest of its group.
  static void SetChecked(Element& element, bool checked);
  // What a click or Space does: a check box flips, a radio becomes checked. True
  // when the state changed.
  static bool Activate(Element& element);

  static bool IsSelect(const Element& element) { return element.Tag() == "select"; }
  // The <select> a hit lands in (the element itself or an ancestor), or null.
  static Element* EnclosingSelect(Element* target);
  // A <select> shown as a list box (size above 1) rather than a drop-down.
  static bool IsListBox(const Element& select);
  // The rows a list box shows (its size; at least 1).
  static int VisibleRows(const Element& select);
  static std::vector<Element*> Options(const Element& select);
  // The chosen option's index: the last with "selected", else 0; -1 without options
  // (and for anything that is not a <select>).
  static int SelectedIndex(const Element& select);
  // The first row a list box shows: as far down as keeps the chosen row in view.
  static int FirstShownRow(const Element& select);
  // Chooses one option by index; true when the choice changed.
  static bool Choose(Element& select, int index);

  static bool IsDisabled(const Element& element) { return element.Attribute("disabled") != nullptr; }
};

}  // namespace htmlengine
