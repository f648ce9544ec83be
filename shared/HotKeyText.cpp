#include "shared/HotKeyText.h"

#include <string>
#include <vector>

#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr UINT kControlCode = 17;
constexpr UINT kAltCode = 18;

struct NamedKey {
  const wchar_t* name;
  UINT code;
};
constexpr NamedKey kNamedKeys[] = {
    {L"Ctrl", 17},      {L"Alt", 18},       {L"Esc", 27},       {L"Space", 32},     {L"End", 35},
    {L"Home", 36},      {L"Left", 37},      {L"Up", 38},        {L"Right", 39},     {L"Down", 40},
    {L"Ins", 45},       {L"Del", 46},       {L"NUMPAD0", 96},   {L"NUMPAD1", 97},   {L"NUMPAD2", 98},
    {L"NUMPAD3", 99},   {L"NUMPAD4", 100},  {L"NUMPAD5", 101},  {L"NUMPAD6", 102},  {L"NUMPAD7", 103},
    {L"NUMPAD8", 104},  {L"NUMPAD9", 105},  {L"NUMPAD/", 111},  {L"NUMPAD.", 110},  {L"F1", 112},
    {L"F2", 113},       {L"F3", 114},       {L"F4", 115},       {L"F5", 116},       {L"F6", 117},
    {L"F7", 118},       {L"F8", 119},       {L"F9", 120},       {L"F10", 121},      {L"F11", 122},
    {L"F12", 123},
};

UINT PieceCode(const std::wstring& piece) {
  for (const NamedKey& k : kNamedKeys) {
    if (piece == k.name) return k.code;
  }
  if (piece.empty()) return 0;
  // A lower-case letter's character code is a function key's (r is F3): use the letter key.
  if (piece[0] >= L'a' && piece[0] <= L'z') return UINT(piece[0] - L'a' + L'A');
  std::string ansi = WideToAnsi(std::wstring_view(piece).substr(0, 1));
  return ansi.empty() ? 0 : UINT(static_cast<unsigned char>(ansi[0]));
}

}  // namespace

ParsedHotKey ParseHotKeyText(std::wstring_view text) {
  ParsedHotKey parsed;
  if (text.empty()) return parsed;
  std::vector<std::wstring> pieces;
  SplitWString(text, L"+", pieces);
  for (const std::wstring& piece : pieces) {
    UINT code = PieceCode(piece);
    if (code == kControlCode) {
      parsed.modifiers |= MOD_CONTROL;
    } else if (code == kAltCode) {
      parsed.modifiers |= MOD_ALT;
    } else {
      parsed.key = code;
    }
  }
  return parsed;
}

}  // namespace ludorax
