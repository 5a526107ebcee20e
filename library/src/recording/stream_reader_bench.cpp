// Decoding speed of both stream readers on a 20 MB recording read from a file, beside
// plainly reading the same file into memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "library/src/recording/stream_reader.h"

namespace {

namespace fs = std::filesystem;

// Lowest byte first, as the stream layout asks: 0x12345678 comes out as 78 56 34 12.
void put32(std::string& s, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}
// Writes seven bits at a time, low group first, with the top bit set on each byte but the last:
// 12345 becomes B9 60. Zero still takes one byte.
void put_varint(std::string& s, std::uint64_t v) {
  while (v >= 0x80) {
    s += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  s += static_cast<char>(v);
}
// The low three bits of a protobuf tag hold the wire type, here 2 for length-delimited data. The
// tag is itself a varint, so field 25 gives 202 and takes two bytes, CA 01.
void put_field(std::string& s, std::uint32_t field, const std::string& bytes) {
  put_varint(s, field << 3 | 2);
  put_varint(s, bytes.size());
  s += bytes;
}
void put_field(std::string& s, std::uint32_t field, std::uint64_t v) {
  put_varint(s, field << 3);
  put_varint(s, v);
}
// The byte 255 marks the long form, so a length of exactly 255 must use that form too; 300 is
// written FF 2C 01 00. Only 16 bits of length are stored, so n must stay below 65536.
void put_prefix(std::string& s, std::size_t n) {
  if (n < 0xFF) {
    s += static_cast<char>(n);
  } else {
    s += '\xFF';
    s += static_cast<char>(n & 0xFF);
    s += static_cast<char>(n >> 8);
    s += '\0';
  }
}
void put_packet(std::string& s, std::uint32_t type, const std::string& payload) {
  put32(s, static_cast<std::uint32_t>(payload.size()));
  put32(s, type);
  put32(s, 0);
  s += payload;
}

// Each nested message is built in full before it is added, because its length goes in front of it.
// A player takes about 60 bytes, so 14 of them push the message into the long prefix form.
std::string roster_payload(std::mt19937& rng) {
  std::string players;
  for (std::uint32_t i = 0; i < 14; ++i) {
    std::string p;
    put_field(p, 1, 100 + i);
    put_field(p, 2, std::string("\x21\x03\x00\x10\x20\x30\x40\x50\x60\x70\x80\x90", 12));
    put_field(p, 3, "Player_" + std::to_string(rng() % 100000));
    put_field(p, 4, i < 7 ? 1 : 2);
    put_field(p, 7, 500000000 + rng() % 100000000);
    put_field(p, 8, std::string("CLAN"));
    put_field(p, 10, i % 3 == 0 ? 77 : 0);
    put_field(p, 19, std::string("booster_a"));
    std::string marks;
    put_field(marks, 1, 2);
    put_field(p, 25, marks);
    put_field(players, 1, p);
  }
  std::string message;
  put_field(message, 1, players);
  std::string payload;
  put32(payload, 1);
  put32(payload, 54);
  put32(payload, 0);
  put_varint(payload, 12345);
  put_prefix(payload, message.size());
  return payload + message;
}

std::string base_player_create_payload() {
  // {"accountDatabaseIds": [...]} in protocol 2.
  const std::string key = "accountDatabaseIds";
  std::string pickle = "\x80\x02}(X";
  put32(pickle, static_cast<std::uint32_t>(key.size()));
  pickle += key + "](";
  for (int i = 0; i < 14; ++i) {
    pickle += 'J';
    put32(pickle, 500000000u + static_cast<std::uint32_t>(i));
  }
  pickle += "eu.";
  std::string payload(10, '\0');
  payload += '\x06';
  payload += "Author";
  payload += std::string(12, '\0');
  // The pickle is 102 bytes long, 29 up to the start of the ids, 14 * 5 for the ids and 3 to
  // close, so one length byte is enough.
  put_prefix(payload, pickle.size());
  return payload + pickle;
}

// Mostly small packets (positions, method calls), some medium ones, a few large ones
// and a roster update now and then: the shape of a battle's stream.
std::string make_recording(std::size_t target) {
  // A fixed seed gives the same recording on each run, so timings can be compared.
  std::mt19937 rng(7);
  std::string s;
  put32(s, 0x12345678);
  // The last four of these zeros are the header length word. Zero cannot equal 2 + n1 + n2, so the
  // readers expect the extra byte that is written after the two texts.
  s += std::string(8, '\0');
  // The readers skip the first text and keep the second as the header text. That one starts with
  // no digit, so the default set of arena-update methods applies, which includes the rosters'
  // method 54.
  for (const std::string text : {"1.0.0", "{\"arena\":\"map\"}"}) {
    s += static_cast<char>(text.size());
    s += text;
  }
  s += '\0';
  put_packet(s, 0, base_player_create_payload());
  std::size_t n = 0;
  while (s.size() < target) {
    // A packet averages near 260 bytes with this mix, so 20 MiB holds about 80,000 packets and 160
    // rosters, enough for the 100 that check_decoded asks for.
    const auto pick = rng() % 1000;
    if (pick < 2) {
      put_packet(s, 8, roster_payload(rng));
    } else if (pick < 500) {
      std::string payload;
      put32(payload, rng());
      put32(payload, 10 + rng() % 30);  // not an arena update
      payload += std::string(8 + rng() % 80, 'm');
      put_packet(s, 8, payload);
    } else if (pick < 950) {
      put_packet(s, 10, std::string(24 + rng() % 40, 'p'));
    } else if (pick < 995) {
      put_packet(s, 7, std::string(200 + rng() % 800, 'c'));
    } else {
      put_packet(s, 1, std::string(4096 + rng() % 60000, 'b'));
    }
    ++n;
  }
  return s;
}

// The file is written on the first call only, and the output stream is closed before the path is
// returned.
const fs::path& recording_file() {
  static const fs::path path = [] {
    fs::path p = fs::temp_directory_path() / "quillfen_bench_recording.wotreplay";
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    const std::string data = make_recording(20u << 20);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return p;
  }();
  return path;
}

void report(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(recording_file())));
}

// The baseline: the file's bytes into a buffer of its size, nothing else.
void BM_PlainRead(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(recording_file(), std::ios::binary);
    std::vector<char> bytes(static_cast<std::size_t>(fs::file_size(recording_file())));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) state.SkipWithError("short read");
    benchmark::DoNotOptimize(bytes.data());
  }
  report(state);
}

// Each reader must have decoded what the export uses: the login and every roster.
void check_decoded(benchmark::State& state, const quillfen::recording::Result<quillfen::recording::DecodedStream>& s) {
  // A failed stream has no value to look at, and the caller has already reported it.
  if (!s) return;
  std::size_t players = 0;
  for (const auto& update : s->arena_updates) {
    if (update.roster && update.roster->players) players += update.roster->players->size();
  }
  if (s->logins.size() != 1 || s->arena_updates.size() < 100 || players != 14 * s->arena_updates.size()) {
    state.SkipWithError("the recording was not decoded in full");
  }
}

void BM_StrictReader(benchmark::State& state) {
  for (auto _ : state) {
    auto stream = quillfen::recording::read_recording_strict(recording_file());
    if (!stream) state.SkipWithError(stream.error().c_str());
    check_decoded(state, stream);
    benchmark::DoNotOptimize(stream);
  }
  report(state);
}

void BM_LenientReader(benchmark::State& state) {
  for (auto _ : state) {
    auto stream = quillfen::recording::read_recording_lenient(recording_file());
    if (!stream) state.SkipWithError(stream.error().c_str());
    check_decoded(state, stream);
    benchmark::DoNotOptimize(stream);
  }
  report(state);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrictReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LenientReader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Builds the file now, so that no benchmark's time includes generating it.
  recording_file();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  fs::remove(recording_file(), ec);
  return 0;
}
