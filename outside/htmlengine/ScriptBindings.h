// The script-side DOM and the `view` bridge, installed into each page's heap.
// Native functions here never let a duktape error unwind through a C++ frame
// that owns objects: errors are raised only after the work's locals are gone.
#pragma once

#include <duktape.h>

#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/SciterApi.h"

namespace htmlengine {

class ScriptBindings {
 public:
  static void Install(duk_context* ctx);
  // Pushes an element object (null for no element); the object holds the element.
  static void PushElement(duk_context* ctx, Element* element);
  // The element behind the object at `index`, or null.
  static Element* GetElement(duk_context* ctx, duk_idx_t index);
  static void PushValue(duk_context* ctx, const EngineValue& value);
  // Reads the script value at `index` into an initialised record.
  static void ReadValue(duk_context* ctx, duk_idx_t index, EngineValue& out);
};

}  // namespace htmlengine
