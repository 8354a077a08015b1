// packed.cpp -- base64, and zlib, gzip and zstd data unpacked with a limit.
#include "tools/convert/packed.h"

#include <zlib.h>
#include <zstd.h>

#include <array>
#include <memory>

namespace tilka::convert {

namespace {

// The limit is tested before a chunk is appended, so the result stays within it and at most one
// such buffer is unpacked beyond it.
constexpr std::size_t kChunk = 1 << 16;

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string TooLong(std::size_t limit) {
  return "unpacks to more than the " + std::to_string(limit) + " bytes expected";
}

// zlib and gzip data (several gzip members one after another, as gzip writes them).
Unpacked Inflate(std::string_view data, std::size_t limit) {
  Unpacked out;
  z_stream z{};
  // 15 + 32: a zlib or a gzip header, told by the data.
  if (inflateInit2(&z, 15 + 32) != Z_OK) return {{}, "out of memory"};
  // inflate reads through this pointer without writing, so dropping const is harmless. The cast of
  // the size loses nothing because Unpack has refused data longer than 0x7FFFFFFF bytes.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  std::array<char, kChunk> buffer;
  int status = Z_OK;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = uInt(buffer.size());
    status = inflate(&z, Z_NO_FLUSH);
    const std::size_t got = buffer.size() - z.avail_out;
    // A result of exactly `limit` bytes passes. The loop is left with break rather than return, so
    // that inflateEnd still frees the stream.
    if (out.bytes.size() + got > limit) {
      out.error = TooLong(limit);
      break;
    }
    out.bytes.append(buffer.data(), got);
    if (status == Z_STREAM_END) {
      // Input left after a stream's end is read as another member. The reset keeps the input
      // position, so trailing bytes that begin no valid header make the next call fail and the
      // whole data is refused.
      if (z.avail_in == 0) break;
      if (inflateReset(&z) != Z_OK) {
        out.error = "damaged compressed data";
        break;
      }
      continue;
    }
    // zlib may still hold output when the input runs out, so an empty input alone is no error. No
    // progress on top of it means that the end of the stream is missing.
    if (status == Z_BUF_ERROR && z.avail_in == 0) {
      out.error = "compressed data cut short";
      break;
    }
    if (status != Z_OK) {
      out.error = std::string("damaged compressed data (") + (z.msg != nullptr ? z.msg : "zlib") + ")";
      break;
    }
  }
  inflateEnd(&z);
  if (!out.error.empty()) out.bytes.clear();
  return out;
}

Unpacked Unzstd(std::string_view data, std::size_t limit) {
  Unpacked out;
  const std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(),
                                                                          ZSTD_freeDStream);
  if (!stream) return {{}, "out of memory"};
  ZSTD_inBuffer in{data.data(), data.size(), 0};
  std::array<char, kChunk> buffer;
  // Zero means a finished frame. Starting at 1 sends empty data into the second loop, where it is
  // refused as cut short instead of passing as no bytes.
  std::size_t last = 1;
  while (in.pos < in.size) {
    ZSTD_outBuffer o{buffer.data(), buffer.size(), 0};
    last = ZSTD_decompressStream(stream.get(), &o, &in);
    if (ZSTD_isError(last)) return {{}, std::string("damaged zstd data (") + ZSTD_getErrorName(last) + ")"};
    if (out.bytes.size() + o.pos > limit) return {{}, TooLong(limit)};
    out.bytes.append(buffer.data(), o.pos);
    if (o.pos == 0 && in.pos == in.size) break;
  }
  // Output still held inside the stream.
  while (last != 0) {
    ZSTD_outBuffer o{buffer.data(), buffer.size(), 0};
    last = ZSTD_decompressStream(stream.get(), &o, &in);
    if (ZSTD_isError(last)) return {{}, std::string("damaged zstd data (") + ZSTD_getErrorName(last) + ")"};
    if (out.bytes.size() + o.pos > limit) return {{}, TooLong(limit)};
    out.bytes.append(buffer.data(), o.pos);
    if (o.pos == 0) return {{}, "zstd data cut short"};
  }
  return out;
}

}  // namespace

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned bits = 0;
  int held = 0, padding = 0, count = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    ++count;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int v = Base64Value(c);
    if (v < 0 || padding > 0) return std::nullopt;
    // For "QUI=" the values 16 and 20 make 1044 with 12 bits held; shifting by 4 gives 65, 'A'.
    // The value 8 then gives 'B' and leaves two zero bits. Older bits shift out of the top
    // unnoticed.
    bits = (bits << 6) | unsigned(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(char((bits >> held) & 0xFF));
    }
  }
  // Padding only to a whole group of four; leftover bits must be zero.
  if (padding > 2 || (padding > 0 && count % 4 != 0) || held >= 6 || (bits & ((1u << held) - 1)) != 0)
    return std::nullopt;
  // Text without its padding is taken too: "QUI" gives the same two bytes as "QUI=". Empty text
  // gives empty bytes, not a refusal.
  return out;
}

Unpacked Unpack(std::string_view data, Packing packing, std::size_t limit) {
  if (data.size() > std::size_t(0x7FFFFFFF)) return {{}, "compressed data too long"};
  // Zlib and Gzip share one path because Inflate tells them apart by the header.
  return packing == Packing::Zstd ? Unzstd(data, limit) : Inflate(data, limit);
}

bool IsGzip(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == '\x1F' && bytes[1] == '\x8B'; }

}  // namespace tilka::convert
