// The engine's fixed sizes and names, in one place.
#pragma once

#include <cstddef>

namespace htmlengine {

// Headless document handles: addresses inside one reserved range.
constexpr size_t kHeadlessRangeBytes = 64 * 1024;
constexpr size_t kHeadlessKeyStride = 16;

// A page, script or style sheet larger than this is refused rather than read.
constexpr long long kMaxResourceBytes = 64ll * 1024 * 1024;
// How far into a page a <meta> charset is looked for.
constexpr size_t kCharsetSniffBytes = 2048;
// A picture with more pixels than this is not decoded (16384 x 16384).
constexpr long long kMaxImagePixels = 16384ll * 16384;

// Hidden properties of script objects (duktape's hidden-symbol prefix 0xFF).
constexpr const char* kHiddenElement = "\xFF" "element";
constexpr const char* kHiddenName = "\xFF" "name";
constexpr const char* kStashElementPrototype = "elementPrototype";
constexpr const char* kStashElementFinalizer = "elementFinalizer";
constexpr const char* kStashStyleHandler = "styleHandler";

}  // namespace htmlengine
