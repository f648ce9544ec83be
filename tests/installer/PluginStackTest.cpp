// The installer's string stack, for ANSI and Unicode installers: this side plays the
// installer, building and reading items as it does.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "installer/PluginStack.h"

namespace {

using ludorax::installer::kStackTextOffset;
using ludorax::installer::PluginStack;
using ludorax::installer::StackItem;

template <typename Char>
std::basic_string<Char> Text(const char* ascii) {
  return std::basic_string<Char>(ascii, ascii + std::strlen(ascii));
}

// The installer's own stack: items of string size characters.
template <typename Char>
class InstallerStack {
 public:
  explicit InstallerStack(int stringSize) : stringSize_(stringSize) {}
  ~InstallerStack() {
    while (top) Drop();
  }
  void Push(const std::basic_string<Char>& text) {
    auto* item = static_cast<StackItem<Char>*>(
        ::GlobalAlloc(GPTR, kStackTextOffset<Char> + static_cast<std::size_t>(stringSize_) * sizeof(Char)));
    std::memcpy(item->text, text.data(), std::min<std::size_t>(text.size(), stringSize_ - 1) * sizeof(Char));
    item->next = top;
    top = item;
  }
  std::basic_string<Char> Pop() {
    if (!top) return {};
    std::basic_string<Char> text(top->text);
    Drop();
    return text;
  }
  std::size_t TopBlockSize() const { return ::GlobalSize(top); }
  StackItem<Char>* top = nullptr;

 private:
  void Drop() {
    StackItem<Char>* next = top->next;
    ::GlobalFree(top);
    top = next;
  }
  int stringSize_;
};

template <typename Char>
class PluginStackTest : public ::testing::Test {};
using CharTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(PluginStackTest, CharTypes);

TYPED_TEST(PluginStackTest, PopsInScriptOrderAndPushesOnTop) {
  InstallerStack<TypeParam> installer(1024);
  // The script writes "first second third"; the installer pushes them last to first.
  installer.Push(Text<TypeParam>("third"));
  installer.Push(Text<TypeParam>("second"));
  installer.Push(Text<TypeParam>("first"));
  PluginStack<TypeParam> stack(&installer.top, 1024);
  EXPECT_EQ(stack.PopString(), L"first");
  EXPECT_EQ(stack.PopString(), L"second");

  stack.PushString(L"pushed-1");
  stack.PushInt(-42);
  EXPECT_EQ(installer.Pop(), Text<TypeParam>("-42"));
  EXPECT_EQ(installer.Pop(), Text<TypeParam>("pushed-1"));
  EXPECT_EQ(installer.Pop(), Text<TypeParam>("third"));
  EXPECT_EQ(installer.top, nullptr);
}

TYPED_TEST(PluginStackTest, EmptyOrMissingStackGivesEmptyValuesAndTakesNothing) {
  StackItem<TypeParam>* top = nullptr;
  PluginStack<TypeParam> empty(&top, 1024);
  EXPECT_EQ(empty.PopString(), L"");
  EXPECT_EQ(empty.PopInt(), 0);
  EXPECT_EQ(top, nullptr);

  PluginStack<TypeParam> none(nullptr, 1024);
  EXPECT_EQ(none.PopString(), L"");
  none.PushString(L"dropped");  // nowhere to push: no crash, nothing leaks into a stack
}

TYPED_TEST(PluginStackTest, PushedTextIsCutToTheStringSize) {
  struct Case {
    const char* name;
    int stringSize;
    std::size_t textLength;
    std::size_t expectedLength;
  };
  const Case cases[] = {
      {"standard size, long text", 1024, 3000, 1023},
      {"standard size, text that just fits", 1024, 1023, 1023},
      {"large-string installer keeps more", 8192, 3000, 3000},
      {"nonsense size falls back to the standard", 0, 3000, 1023},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallerStack<TypeParam> installer(c.stringSize > 0 ? c.stringSize : 1024);
    PluginStack<TypeParam> stack(&installer.top, c.stringSize);
    stack.PushString(std::wstring(c.textLength, L'x'));
    const std::size_t capacity = static_cast<std::size_t>(std::max(c.stringSize, 1024));
    EXPECT_GE(installer.TopBlockSize(), kStackTextOffset<TypeParam> + capacity * sizeof(TypeParam));
    EXPECT_EQ(installer.Pop().size(), c.expectedLength);
  }
}

TYPED_TEST(PluginStackTest, PopReadsNoFurtherThanTheStringSize) {
  // An item whose text fills its whole block with no terminator must not be over-read.
  StackItem<TypeParam>* top = static_cast<StackItem<TypeParam>*>(
      ::GlobalAlloc(GPTR, kStackTextOffset<TypeParam> + 16 * sizeof(TypeParam)));
  for (int i = 0; i < 16; ++i) top->text[i] = static_cast<TypeParam>('a' + i);
  PluginStack<TypeParam> stack(&top, 16);
  EXPECT_EQ(stack.PopString(), L"abcdefghijklmno");
  EXPECT_EQ(top, nullptr);
}

TYPED_TEST(PluginStackTest, IntegersAreReadLikeAtoi) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"42", 42}, {"  -17xyz", -17}, {"+8", 8}, {"", 0}, {"abc", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InstallerStack<TypeParam> installer(1024);
    installer.Push(Text<TypeParam>(c.text));
    PluginStack<TypeParam> stack(&installer.top, 1024);
    EXPECT_EQ(stack.PopInt(), c.expected);
  }
}

TEST(PluginStackWidth, PointerSizedValuesKeepTheirWidth) {
  InstallerStack<wchar_t> installer(1024);
  installer.Push(L"4294967298");
  PluginStack<wchar_t> stack(&installer.top, 1024);
  const INT_PTR value = stack.PopIntPtr();
  if (sizeof(INT_PTR) == 8) {
    EXPECT_EQ(static_cast<long long>(value), 4294967298LL);
  } else {
    EXPECT_EQ(value, INT_MAX);
  }
}

TEST(PluginStackWidth, UnicodeTextRoundTripsUnchanged) {
  InstallerStack<wchar_t> installer(1024);
  PluginStack<wchar_t> stack(&installer.top, 1024);
  stack.PushString(L"修复 ü");
  EXPECT_EQ(stack.PopString(), L"修复 ü");
}

TEST(PluginStackWidth, AnsiTextIsConvertedThroughTheCodePage) {
  // Characters of the system code page survive the trip both ways.
  const wchar_t sample[] = L"abc\u00e9";
  BOOL lost = FALSE;
  char ansi[16] = {};
  ::WideCharToMultiByte(CP_ACP, 0, sample, -1, ansi, sizeof ansi, nullptr, &lost);
  if (lost) GTEST_SKIP() << "the code page has no e-acute";
  InstallerStack<char> installer(1024);
  installer.Push(ansi);
  PluginStack<char> stack(&installer.top, 1024);
  EXPECT_EQ(stack.PopString(), sample);
  stack.PushString(sample);
  EXPECT_EQ(installer.Pop(), std::string(ansi));
}

}  // namespace
