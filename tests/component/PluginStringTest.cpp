// CPluginString: setting and reading text, direct buffer writes, copy on write, the text
// operations, formatting, and the clamped substrings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "component/PluginString.h"

using namespace ludorax;

namespace {

VelPtr<IVelString> Text(const wchar_t* text) {
  VelPtr<IVelString> s;
  EXPECT_EQ(MakePluginString(text, s.Put()), S_OK);
  return s;
}

std::wstring Of(IVelString* s) { return std::wstring(s->GetString(), static_cast<size_t>(s->GetLength())); }

TEST(PluginString, SetsAndConvertsText) {
  VelPtr<IVelString> s = Text(nullptr);
  EXPECT_TRUE(s->IsEmpty());
  EXPECT_EQ(s->GetId(), kClassPluginString);
  EXPECT_EQ(s->SetString(L"Ludorax"), S_OK);
  EXPECT_EQ(Of(s.Get()), L"Ludorax");
  EXPECT_EQ(s->SetString(nullptr), E_INVALIDARG);
  EXPECT_EQ(s->SetStringA(nullptr), E_INVALIDARG);
  EXPECT_EQ(Of(s.Get()), L"Ludorax");
  EXPECT_EQ(s->SetStringA("ansi text"), S_OK);
  EXPECT_EQ(Of(s.Get()), L"ansi text");
  // Its own text as the source.
  EXPECT_EQ(s->SetString(s->GetString() + 5), S_OK);
  EXPECT_EQ(Of(s.Get()), L"text");

  VelPtr<IVelString> a;
  ASSERT_EQ(MakePluginStringA("from 8 bits", a.Put()), S_OK);
  EXPECT_EQ(Of(a.Get()), L"from 8 bits");
  s->Empty();
  EXPECT_TRUE(s->IsEmpty());
  EXPECT_STREQ(s->GetString(), L"");
}

TEST(PluginString, DirectBufferWritesAndLengths) {
  VelPtr<IVelString> s = Text(L"ab");
  wchar_t* buffer = s->GetBufferSetLength(10);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(s->GetLength(), 2);  // the length stays until released
  wcscpy(buffer, L"written");
  EXPECT_EQ(s->ReleaseBuffer(), S_OK);
  EXPECT_EQ(Of(s.Get()), L"written");
  EXPECT_EQ(s->ReleaseBufferSetLength(3), S_OK);
  EXPECT_EQ(Of(s.Get()), L"wri");
  EXPECT_EQ(s->SetLength(5), S_OK);  // within the capacity of 10
  EXPECT_EQ(s->GetLength(), 5);

  // Refused instead of writing.
  EXPECT_EQ(s->GetBufferSetLength(-1), nullptr);
  EXPECT_EQ(s->ReleaseBufferSetLength(-1), E_INVALIDARG);
  EXPECT_EQ(s->SetLength(-1), E_INVALIDARG);
  EXPECT_EQ(s->SetLength(11), E_INVALIDARG);
  EXPECT_EQ(s->GetLength(), 5);

  EXPECT_EQ(s->ReleaseBufferSetLength(40), S_OK);  // grows to fit
  EXPECT_EQ(s->GetLength(), 40);
  EXPECT_EQ(s->GetString()[40], L'\0');
}

TEST(PluginString, CopiesASharedBufferBeforeWriting) {
  VelPtr<IVelString> original = Text(L"shared text");
  VelPtr<IVelString> copy;
  ASSERT_EQ(MakePluginStringFromCString(original.Get(), copy.Put()), S_OK);
  EXPECT_EQ(copy->GetString(), original->GetString());  // one buffer
  EXPECT_EQ(copy->MakeUpper(), S_OK);
  EXPECT_EQ(Of(copy.Get()), L"SHARED TEXT");
  EXPECT_EQ(Of(original.Get()), L"shared text");
  wchar_t* buffer = original->GetBuffer();
  buffer[0] = L'S';
  EXPECT_EQ(Of(original.Get()), L"Shared text");
  EXPECT_EQ(Of(copy.Get()), L"SHARED TEXT");
}

TEST(PluginString, EditsInPlace) {
  struct Case {
    const char* name;
    const wchar_t* text;
    std::function<int(IVelString*)> edit;
    const wchar_t* expected;
    int result;
  } cases[] = {
      {"upper", L"MiXed 1", [](IVelString* s) { return static_cast<int>(s->MakeUpper()); }, L"MIXED 1", S_OK},
      {"lower", L"MiXed 1", [](IVelString* s) { return static_cast<int>(s->MakeLower()); }, L"mixed 1", S_OK},
      {"reverse", L"abc", [](IVelString* s) { return static_cast<int>(s->MakeReverse()); }, L"cba", S_OK},
      {"replace char", L"a-b-c", [](IVelString* s) { return s->ReplaceChar(L'-', L'+'); }, L"a+b+c", 2},
      {"replace none", L"abc", [](IVelString* s) { return s->ReplaceChar(L'x', L'y'); }, L"abc", 0},
      {"replace text", L"one two one", [](IVelString* s) { return s->Replace(L"one", L"1"); }, L"1 two 1", 2},
      {"replace growing", L"aXa", [](IVelString* s) { return s->Replace(L"a", L"aa"); }, L"aaXaa", 2},
      {"replace to nothing", L"a-b", [](IVelString* s) { return s->Replace(L"-", nullptr); }, L"ab", 1},
      {"replace empty", L"abc", [](IVelString* s) { return s->Replace(L"", L"x"); }, L"abc", 0},
      {"trim", L" \t mid dle \r\n", [](IVelString* s) { return static_cast<int>(s->Trim()); }, L"mid dle", S_OK},
      {"trim left", L"  x  ", [](IVelString* s) { return static_cast<int>(s->TrimLeft()); }, L"x  ", S_OK},
      {"trim right", L"  x  ", [](IVelString* s) { return static_cast<int>(s->TrimRight()); }, L"  x", S_OK},
      {"trim blanks only", L"   ", [](IVelString* s) { return static_cast<int>(s->Trim()); }, L"", S_OK},
  };
  for (const Case& c : cases) {
    VelPtr<IVelString> s = Text(c.text);
    EXPECT_EQ(c.edit(s.Get()), c.result) << c.name;
    EXPECT_EQ(Of(s.Get()), c.expected) << c.name;
    EXPECT_EQ(s->GetString()[s->GetLength()], L'\0') << c.name;
  }
}

TEST(PluginString, Compares) {
  VelPtr<IVelString> s = Text(L"Beta");
  struct Case {
    const wchar_t* other;
    int exact;
    int noCase;  // sign
  } cases[] = {
      {L"Beta", 0, 0}, {L"beta", -1, 0}, {L"Alpha", 1, 1}, {L"Gamma", -1, -1}, {L"Bet", 1, 1}, {L"", 1, 1},
      {nullptr, 1, 1},  // NULL sorts before every text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s->Compare(c.other), c.exact) << (c.other ? c.other : L"(null)");
    const int noCase = s->CompareNoCase(c.other);
    EXPECT_EQ((noCase > 0) - (noCase < 0), c.noCase) << (c.other ? c.other : L"(null)");
  }
}

TEST(PluginString, FormatsWideAndNarrowArguments) {
  VelPtr<IVelString> s = Text(nullptr);
  EXPECT_EQ(s->Format(L"%ls|%hs|%d|%u|%05.1f", L"wide", "narrow", -7, 4000000000u, 2.5), S_OK);
  EXPECT_EQ(Of(s.Get()), L"wide|narrow|-7|4000000000|002.5");
  const std::wstring longText(5000, L'x');
  EXPECT_EQ(s->Format(L"[%ls]", longText.c_str()), S_OK);
  EXPECT_EQ(s->GetLength(), 5002);
  EXPECT_EQ(s->Format(nullptr), E_INVALIDARG);
  EXPECT_EQ(s->GetLength(), 5002);
}

TEST(PluginString, SubstringsAreClampedNewStrings) {
  VelPtr<IVelString> s = Text(L"Hello");
  struct Case {
    const char* name;
    std::function<HRESULT(IVelString**)> take;
    const wchar_t* expected;
  } cases[] = {
      {"left", [&](IVelString** o) { return s->Left(2, o); }, L"He"},
      {"left beyond", [&](IVelString** o) { return s->Left(100, o); }, L"Hello"},
      {"left negative", [&](IVelString** o) { return s->Left(-3, o); }, L""},
      {"right", [&](IVelString** o) { return s->Right(3, o); }, L"llo"},
      {"right beyond", [&](IVelString** o) { return s->Right(9, o); }, L"Hello"},
      {"mid", [&](IVelString** o) { return s->Mid(1, 3, o); }, L"ell"},
      {"mid to the end", [&](IVelString** o) { return s->Mid(3, 100, o); }, L"lo"},
      {"mid negative position", [&](IVelString** o) { return s->Mid(-2, 2, o); }, L"He"},
      {"mid past the end", [&](IVelString** o) { return s->Mid(9, 2, o); }, L""},
  };
  for (const Case& c : cases) {
    VelPtr<IVelString> part;
    ASSERT_EQ(c.take(part.Put()), S_OK) << c.name;
    EXPECT_EQ(Of(part.Get()), c.expected) << c.name;
    EXPECT_NE(part.Get(), s.Get()) << c.name;
  }
  EXPECT_EQ(Of(s.Get()), L"Hello");
  EXPECT_EQ(s->Left(1, nullptr), E_INVALIDARG);
}

}  // namespace
