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

// A start tag's attributes past this many are left out when a page is parsed (the
// HTML parser's work grows with the square of their number).
constexpr size_t kMaxAttributesPerTag = 1000;
// An element with this many attributes keeps an index of them by name.
constexpr size_t kAttributeIndexFrom = 16;

// Elements nested deeper than this are neither laid out nor drawn (traced): layout and
// painting recurse once per level, and a script can nest elements without end.
constexpr int kMaxLayoutDepth = 256;

// Lengths beyond this many pixels either way are cut to it, so that sums of a few
// of them stay inside an int.
constexpr float kMaxCssPixels = 16777216.0f;

// A page script that runs longer than this (from native code into script until it
// returns, time spent in the window's own handlers not counted) is ended.
constexpr unsigned kScriptTimeLimitMs = 3000;
// What one page's script heap may hold; an allocation beyond it fails in the script.
constexpr size_t kScriptHeapLimitBytes = 128u * 1024 * 1024;

// Hidden properties of script objects (duktape's hidden-symbol prefix 0xFF).
constexpr const char* kHiddenElement = "\xFF" "element";
constexpr const char* kHiddenName = "\xFF" "name";
constexpr const char* kStashElementPrototype = "elementPrototype";
constexpr const char* kStashElementFinalizer = "elementFinalizer";
constexpr const char* kStashStyleHandler = "styleHandler";

}  // namespace htmlengine
