// The stored form of a task at every offset, the saved form of each state, and the task
// component's own operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "component/DownloadConstants.h"
#include "component/DownloadData.h"
#include "component/DownloadTaskRecord.h"

using namespace ludorax;

namespace {

uint32_t U32At(const uint8_t* bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes + offset, 4);
  return value;
}

std::wstring TextAt(const uint8_t* bytes, size_t offset, size_t chars) {
  std::wstring text(chars, L'\0');
  std::memcpy(text.data(), bytes + offset, chars * 2);
  return text.substr(0, text.find(L'\0'));
}

tagDownloadData FilledTask() {
  tagDownloadData task{};
  task.callerId = 0x11111111;
  CopyTaskText(task.name, L"name");
  CopyTaskText(task.fileName, L"file.exe");
  task.percent = 42.9;
  task.state = kTaskDownloading;
  task.type = 3;
  CopyTaskText(task.fullPath, L"D:\\dl\\file.exe");
  CopyTaskText(task.note, L"note");
  CopyTaskText(task.url, L"http://host/file.exe");
  task.size = 0x22222222;
  task.fileTime = 0x33333333;
  task.listTime = 0x44444444;
  task.startTime = 0x55555555;
  task.extraId1 = 0x66666666;
  task.extraId2 = 0x77777777;
  task.extraWord = 0x12345678;  // stored as 16 bits
  CopyTaskText(task.pageText, L"page");
  CopyTaskText(task.expectedMd5, L"0123456789abcdef0123456789abcdef");
  task.category = 8;
  task.speed = 99;  // not stored
  return task;
}

TEST(DownloadTaskRecord, EveryFieldAtItsOffset) {
  DownloadTaskRecord record;
  std::memset(&record, 0xCC, sizeof record);
  PackTaskRecord(FilledTask(), SavedStateOf(kTaskDownloading), &record);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  const struct {
    size_t offset;
    uint32_t value;
  } numbers[] = {
      {0, 0x11111111},    {1044, 42},         {1048, kTaskPaused}, {1052, 3},          {3824, 0x22222222},
      {3828, 0x33333333}, {3832, 0x44444444}, {3836, 0x55555555},  {4116, 0x66666666}, {4120, 0x77777777},
      {7224, 8},
  };
  for (const auto& n : numbers) EXPECT_EQ(U32At(bytes, n.offset), n.value) << n.offset;
  EXPECT_EQ(bytes[4124] | (bytes[4125] << 8), 0x5678);
  const struct {
    size_t offset;
    size_t chars;
    const wchar_t* text;
  } texts[] = {
      {4, 260, L"name"},        {524, 260, L"file.exe"}, {1056, 260, L"D:\\dl\\file.exe"},
      {1576, 100, L"note"},     {1776, 1024, L"http://host/file.exe"},
      {4132, 1024, L"page"},    {6704, 260, L"0123456789abcdef0123456789abcdef"},
  };
  for (const auto& t : texts) EXPECT_EQ(TextAt(bytes, t.offset, t.chars), t.text) << t.offset;
  const struct {
    size_t from;
    size_t to;
  } zeros[] = {{3840, 4116}, {4126, 4132}, {6180, 6704}};
  for (const auto& z : zeros) {
    for (size_t i = z.from; i < z.to; ++i) ASSERT_EQ(bytes[i], 0) << i;
  }

  tagDownloadData back{};
  UnpackTaskRecord(record, &back);
  const tagDownloadData task = FilledTask();
  EXPECT_EQ(back.callerId, task.callerId);
  EXPECT_EQ(back.percent, 42.0);
  EXPECT_EQ(back.state, kTaskPaused);
  EXPECT_EQ(back.size, task.size);
  EXPECT_EQ(back.extraWord, 0x5678u);
  EXPECT_EQ(back.persist, 1u);
  EXPECT_STREQ(back.url, task.url);
  EXPECT_STREQ(back.expectedMd5, task.expectedMd5);
  EXPECT_EQ(back.category, 8u);
}

TEST(DownloadTaskRecord, UnterminatedStoredTextsStopAtTheirField) {
  DownloadTaskRecord record{};
  for (wchar_t& c : record.note) c = L'n';
  for (wchar_t& c : record.url) c = L'u';
  tagDownloadData task{};
  UnpackTaskRecord(record, &task);
  EXPECT_EQ(std::wstring(task.note), std::wstring(99, L'n'));
  EXPECT_EQ(std::wstring(task.url), std::wstring(1023, L'u'));
}

TEST(DownloadTaskRecord, SavedStateOfEachState) {
  const uint32_t saved[15] = {0, 5, 5, 5, 5, 5, 11, 5, 5, 11, 11, 11, 5, 5, 5};
  for (uint32_t state = 0; state < 15; ++state) EXPECT_EQ(SavedStateOf(state), saved[state]) << state;
  EXPECT_EQ(SavedStateOf(1000), 5u);
}

TEST(DownloadData, OperationsKeepTheirFields) {
  VelPtr<CDownloadData> task = CDownloadData::New();
  EXPECT_EQ(task->GetType(), 1u);  // a new task's type
  EXPECT_EQ(task->GetId(), 59u);

  EXPECT_EQ(task->SetSizeText(3000000000u), 3000000000u);
  EXPECT_STREQ(task->GetSizeText(), L"3000000000");  // 2 GiB and more are no negative numbers

  EXPECT_EQ(task->GetStartTime(), 0u);
  task->SetStartTimeIfUnset(100);
  task->SetStartTimeIfUnset(200);
  EXPECT_EQ(task->GetStartTime(), 100u);
  const uint32_t listed = task->GetAddTime();
  EXPECT_NE(listed, 0u);
  EXPECT_EQ(task->GetAddTime(), listed);

  task->Data().speed = 512;
  task->SetState(kTaskPaused);
  EXPECT_EQ(task->GetSpeed(), 0u);
  task->SetState(kTaskDownloading);
  EXPECT_EQ(task->GetSpeed(), 512u);

  const std::wstring longNote(300, L'x');
  EXPECT_TRUE(task->SetNote(longNote.c_str()));
  EXPECT_EQ(std::wstring(task->GetNote()), std::wstring(99, L'x'));
  EXPECT_EQ(task->GetNote2(), task->GetNote());
  EXPECT_STREQ(task->SetPageText(L"page"), L"page");
  EXPECT_STREQ(task->SetPageText(nullptr), L"page");
  EXPECT_STREQ(task->SetFileName(L"a.exe"), L"a.exe");
  EXPECT_EQ(task->Reserved1(), 0u);
  EXPECT_EQ(task->Reserved2(), 0u);
  EXPECT_TRUE(task->Reserved3());
}

}  // namespace
