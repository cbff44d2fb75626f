// What reading a save stream costs in memory, on the streams that cost the most per byte. Each
// stream is read in a child process, whose peak resident memory is reset just before the read,
// so the figure is the read's own and no other test is disturbed.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <streambuf>
#include <string>
#include <vector>

#include "persistence/binary_formatter.h"
#include "persistence/nrbf/byte_writer.h"
#include "persistence/nrbf/graph_json.h"
#include "persistence/nrbf/stream_reader.h"

namespace game {
namespace {

constexpr std::size_t kStreamBytes = 1u << 20;
constexpr double kGameFileBytes = 4u << 20;  // the largest save file the game reads

std::size_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::string(field).size() + 1)) * 1024;
  }
  return 0;
}

constexpr int kCannotMeasure = 3;

// How far `work`, run in a child process, raises the peak resident memory above what the child
// holds when it starts (the stream included). Nullopt when the child fails; the exit status
// kCannotMeasure when the system does not let a process reset its peak.
std::optional<std::size_t> PeakGrowth(const std::function<void()>& work, int* status = nullptr) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    malloc_trim(0);  // memory the parent freed must not hide what the read takes
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
    const std::size_t before = StatusBytes("VmHWM:");
    if (before > StatusBytes("VmRSS:") + (1u << 20)) _exit(kCannotMeasure);  // the parent's peak stayed
    work();
    const std::size_t growth = StatusBytes("VmHWM:") - before;
    const bool sent = write(pipeFds[1], &growth, sizeof growth) == sizeof growth;
    _exit(sent ? 0 : 1);
  }
  close(pipeFds[1]);
  std::size_t growth = 0;
  const bool got = read(pipeFds[0], &growth, sizeof growth) == sizeof growth;
  close(pipeFds[0]);
  int exit = 0;
  waitpid(child, &exit, 0);
  if (status) *status = WIFEXITED(exit) ? WEXITSTATUS(exit) : -1;
  if (!got || !WIFEXITED(exit) || WEXITSTATUS(exit) != 0) return std::nullopt;
  return growth;
}

// Drops everything written to it: the dump is made in full and kept nowhere.
class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Stream {
  std::vector<std::uint8_t> bytes;
  nrbf::ByteWriter w{bytes};

  Stream() {
    w.U8(0x00);  // header: root 1
    w.I32(1);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
  }
  std::size_t Left(std::size_t tail = 1) const { return kStreamBytes - bytes.size() - tail; }
  // The root: an object array of `length` slots, whose items the caller writes next.
  Stream& ObjectArray(std::int32_t length) {
    w.U8(0x10);
    w.I32(1);
    w.I32(length);
    return *this;
  }
  std::vector<std::uint8_t> End() {
    w.U8(0x0B);
    return std::move(bytes);
  }
};

std::vector<std::uint8_t> OneByteNulls() {
  Stream s;
  const auto n = static_cast<std::int32_t>(s.Left() - 9);
  s.ObjectArray(n);
  for (std::int32_t i = 0; i < n; ++i) s.w.U8(0x0A);
  return s.End();
}

std::vector<std::uint8_t> RunsOfOneNull() {
  Stream s;
  const auto n = static_cast<std::int32_t>((s.Left() - 9) / 2);
  s.ObjectArray(n);
  for (std::int32_t i = 0; i < n; ++i) s.w.U8(0x0D), s.w.U8(1);
  return s.End();
}

// A few bytes declare a million empty slots; a long string makes the stream large enough to be
// allowed that many.
std::vector<std::uint8_t> AMillionSlotsInOneRun() {
  Stream s;
  const std::int32_t slots = 1'000'000;
  s.ObjectArray(1).w.U8(0x09);
  s.w.I32(2);
  s.w.U8(0x10);
  s.w.I32(2);
  s.w.I32(slots);
  s.w.U8(0x0E);
  s.w.I32(slots);
  s.w.U8(0x06);
  s.w.I32(3);
  s.w.LengthPrefixed(std::string(s.Left() - 9, 'x'));
  return s.End();
}

// Empty strings written in place, each with an id of its own: 6 bytes an object.
std::vector<std::uint8_t> SmallObjectsInPlace() {
  Stream s;
  const auto n = static_cast<std::int32_t>((s.Left() - 9) / 6);
  s.ObjectArray(n);
  for (std::int32_t i = 0; i < n; ++i) {
    s.w.U8(0x06);
    s.w.I32(i + 2);
    s.w.U8(0);
  }
  return s.End();
}

// References to an object that comes after them: every one waits for the end record.
std::vector<std::uint8_t> ForwardReferences() {
  Stream s;
  const auto n = static_cast<std::int32_t>((s.Left() - 9 - 6) / 5);
  s.ObjectArray(n);
  for (std::int32_t i = 0; i < n; ++i) {
    s.w.U8(0x09);
    s.w.I32(2);
  }
  s.w.U8(0x06);
  s.w.I32(2);
  s.w.U8(0);
  return s.End();
}

// Instances of a class of 64 Boolean members, each instance a ClassWithId record of 73 bytes.
std::vector<std::uint8_t> ClassesOfOneByteMembers() {
  Stream s;
  constexpr int kMembers = 64;
  std::vector<std::uint8_t> layout;
  nrbf::ByteWriter l(layout);
  l.U8(0x04);
  l.I32(2);
  l.LengthPrefixed("Flags");
  l.I32(kMembers);
  for (int m = 0; m < kMembers; ++m) l.LengthPrefixed("f" + std::to_string(m));
  for (int m = 0; m < kMembers; ++m) l.U8(0);  // Primitive
  for (int m = 0; m < kMembers; ++m) l.U8(1);  // Boolean
  for (int m = 0; m < kMembers; ++m) l.U8(1);
  const auto n = static_cast<std::int32_t>((s.Left() - 9 - layout.size()) / (9 + kMembers));
  s.ObjectArray(n + 1);
  s.w.Bytes(layout.data(), layout.size());
  for (std::int32_t i = 0; i < n; ++i) {
    s.w.U8(0x01);
    s.w.I32(i + 3);
    s.w.I32(2);
    for (int m = 0; m < kMembers; ++m) s.w.U8(1);
  }
  return s.End();
}

// One class record of 150,000 members with names of up to three bytes, all null.
std::vector<std::uint8_t> OneClassOfManyMembers() {
  Stream s;
  const std::int32_t n = 150'000;
  s.w.U8(0x04);
  s.w.I32(1);
  s.w.LengthPrefixed("Wide");
  s.w.I32(n);
  for (std::int32_t i = 0; i < n; ++i) {
    std::string name;
    for (std::int32_t v = i; v > 0 || name.empty(); v /= 90) name.push_back(static_cast<char>('!' + v % 90));
    s.w.LengthPrefixed(name);
  }
  for (std::int32_t i = 0; i < n; ++i) s.w.U8(2);     // Object
  for (std::int32_t i = 0; i < n; ++i) s.w.U8(0x0A);  // null
  return s.End();
}

std::vector<std::uint8_t> OneByteChars() {
  Stream s;
  const auto n = static_cast<std::int32_t>(s.Left() - 10);
  s.w.U8(0x0F);
  s.w.I32(1);
  s.w.I32(n);
  s.w.U8(3);  // Char
  for (std::int32_t i = 0; i < n; ++i) s.w.U8('a');
  return s.End();
}

// An Int32 array that claims two billion items before 4 MiB of them.
std::vector<std::uint8_t> ArrayLongerThanTheStream() {
  Stream s;
  s.w.U8(0x0F);
  s.w.I32(1);
  s.w.I32(0x7FFFFFF0);
  s.w.U8(8);
  s.bytes.resize(kStreamBytes - 1, 0);
  return s.End();
}

// Save files the game reads back, of as many small entries as fit: what the game itself keeps
// costs the most per byte in these.
std::vector<std::uint8_t> RestaurantOfManyEntries() {
  RestaurantDataMap map;
  for (int i = 0; i < 16'000; ++i) map.Add("k" + std::to_string(i), RestaurantPlacedItems(0));
  return BinaryFormatter().Serialize(map).bytes;
}

std::vector<std::uint8_t> PurchasesOfManyEmptySubCategories() {
  PurchasedCategory purchases;
  for (int i = 0; i < 18'000; ++i) purchases.purchasedCategories.Add(i, PurchasedSubCategory{});
  return BinaryFormatter().Serialize(purchases).bytes;
}

TEST(SaveStreamMemoryTest, ReadingDumpingAndDecodingStayWithinSixteenTimesTheStream) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer keeps freed memory and shadows all of it";
#endif
  int status = 0;
  if (!PeakGrowth([] {}, &status) && status == kCannotMeasure) GTEST_SKIP() << "the peak memory cannot be reset here";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> (*make)();
    bool valid;        // a whole stream
    bool dump;         // also made into JSON (which is written as it goes, so a few cases will do)
    bool record;       // a record of the game, read by the game
  };
  const Case cases[] = {
      {"one-byte nulls", OneByteNulls, true, true, false},
      {"runs of one null", RunsOfOneNull, true, false, false},
      {"a million slots in one run", AMillionSlotsInOneRun, true, true, false},
      {"small objects in place", SmallObjectsInPlace, true, true, false},
      {"forward references", ForwardReferences, true, false, false},
      {"classes of one-byte members", ClassesOfOneByteMembers, true, false, false},
      {"one class of many members", OneClassOfManyMembers, true, false, false},
      {"one-byte chars", OneByteChars, true, false, false},
      {"array longer than the stream", ArrayLongerThanTheStream, false, false, false},
      {"restaurant of many entries", RestaurantOfManyEntries, true, true, true},
      {"purchases of many empty sub-categories", PurchasesOfManyEmptySubCategories, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = c.make();
    ASSERT_LE(bytes.size(), kStreamBytes);
    ASSERT_GT(bytes.size(), kStreamBytes * 3 / 4);

    std::vector<std::optional<std::size_t>> growths;
    // As `diner-save dump` does: the graph, then its JSON.
    growths.push_back(PeakGrowth([&] {
      auto read = nrbf::ReadStream(bytes);
      if (read.ok() != c.valid) _exit(2);
      if (!read.ok() || !c.dump) return;
      Discard discard;
      std::ostream out(&discard);
      nrbf::WriteGraphJson(*read.graph, out);
    }));
    // As the game and `diner-save check` do.
    if (c.record) {
      growths.push_back(PeakGrowth([&] {
        if (!BinaryFormatter().Deserialize(bytes).object) _exit(2);
      }));
    }
    for (const auto& growth : growths) {
      ASSERT_TRUE(growth) << "the child failed";
      EXPECT_LE(*growth, 16 * bytes.size()) << *growth / static_cast<double>(bytes.size()) << " bytes a byte";
      // At this rate the largest file the game reads takes, with the file itself, no more than
      // 64 MB (the fixed part of the growth only makes the figure larger).
      if (c.record) {
        EXPECT_LE((*growth + bytes.size()) / static_cast<double>(bytes.size()) * kGameFileBytes, 64e6);
      }
    }
  }
}

}  // namespace
}  // namespace game
