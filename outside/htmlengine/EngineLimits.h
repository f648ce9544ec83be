// The engine's fixed sizes and names, in one place.
#pragma once

#include <cstddef>

namespace htmlengine {

// Headless document handles: addresses inside one reserved range.
constexpr size_t kHeadlessRangeBytes = 64 * 1024;
constexpr size_t kHeadlessKeyStride = 16;

// Hidden properties of script objects (duktape's hidden-symbol prefix 0xFF).
constexpr const char* kHiddenElement = "\xFF" "element";
constexpr const char* kHiddenName = "\xFF" "name";
constexpr const char* kStashElementPrototype = "elementPrototype";
constexpr const char* kStashElementFinalizer = "elementFinalizer";
constexpr const char* kStashStyleHandler = "styleHandler";

}  // namespace htmlengine
