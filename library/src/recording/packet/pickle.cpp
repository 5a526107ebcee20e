/*
 * Runs a Python pickle as the stack program it is and returns the plain values it builds, in a
 * Document. decode sets up one Decoder, whose run loop reads an opcode at a time and passes it to
 * step until STOP. Strings and container contents live in two tables of the Document, and a Value
 * on the stack, in the memo or inside a container refers to them by index. Copies of a Value thus
 * share one container, and the result may be a graph with shared parts or even cycles, not just a
 * tree. Malformed input and exceeded limits leave any depth by throwing DecodeError, which decode
 * turns into a failed Result.
 */
#include "library/src/recording/packet/pickle.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

#include "common/utf8.h"
#include "library/src/recording/utf8.h"

namespace quillfen::recording::packet::pickle {
namespace {

// Internal to the decoder: decode catches it, so it does not reach callers.
struct DecodeError {
  std::string message;
};

// Being noreturn, it may stand where a function would otherwise need a return value, as at the end
// of line().
[[noreturn]] void error(std::string message) { throw DecodeError{std::move(message)}; }

// Callers pass 2, 4 or 8 digits; eight fill the 32 bits exactly, and more would push the first
// ones out.
std::optional<std::uint32_t> hex_value(std::string_view digits) {
  std::uint32_t v = 0;
  for (char c : digits) {
    v <<= 4;
    if (c >= '0' && c <= '9') {
      v |= static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      v |= static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      v |= static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
  }
  return v;
}

// Python's "raw-unicode-escape" (protocol 0 UNICODE): bytes are Latin-1 code points,
// except \uXXXX and \UXXXXXXXX after an odd run of backslashes.
std::string decode_raw_unicode_escape(std::string_view in) {
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    const char c = in[i];
    if (c != '\\') {
      unicode::append_utf8(static_cast<unsigned char>(c), out);
      ++i;
      continue;
    }
    // Only the last backslash of an odd run starts an escape; the others are copied one for one,
    // not halved. Three backslashes before u0041 give run 3 and literal 2, so the output is two
    // backslashes and then A. Two backslashes before u0041 are no escape, and the text after them
    // is copied as it stands.
    std::size_t run = 0;
    while (i + run < in.size() && in[i + run] == '\\') ++run;
    const std::size_t after = i + run;
    const bool escape = run % 2 == 1 && after < in.size() && (in[after] == 'u' || in[after] == 'U');
    const std::size_t literal = escape ? run - 1 : run;
    out.append(literal, '\\');
    i += literal;
    if (!escape) continue;
    const std::size_t digits = in[after] == 'u' ? 4 : 8;
    // after is the index of the u itself and is below in.size(), so the subtraction cannot wrap.
    if (in.size() - after - 1 < digits) error("truncated \\u escape in UNICODE");
    const auto cp = hex_value(in.substr(after + 1, digits));
    if (!cp || *cp > 0x10FFFF) error("bad \\u escape in UNICODE");
    unicode::append_utf8(*cp, out);
    i = after + 1 + digits;
  }
  return out;
}

// Python's escape_decode for the quoted Python 2 string of protocol 0 (STRING).
std::string decode_string_escapes(std::string_view in) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const char c = in[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= in.size()) error("trailing backslash in STRING");
    const char e = in[i++];
    switch (e) {
      case '\n': break;
      case '\\': out += '\\'; break;
      case '\'': out += '\''; break;
      case '"': out += '"'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'v': out += '\v'; break;
      case 'a': out += '\a'; break;
      case 'x': {
        if (in.size() - i < 2) error("truncated \\x escape in STRING");
        const auto v = hex_value(in.substr(i, 2));
        if (!v) error("bad \\x escape in STRING");
        // The value goes in as one raw byte, not as UTF-8, because a STRING becomes Kind::bytes.
        out += static_cast<char>(*v);
        i += 2;
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          // Takes one to three octal digits. For \101, v goes 1, 8, 65, which is A; \777 is 511
          // and the mask keeps 255.
          unsigned v = static_cast<unsigned>(e - '0');
          for (int k = 0; k < 2 && i < in.size() && in[i] >= '0' && in[i] <= '7'; ++k) {
            v = v * 8 + static_cast<unsigned>(in[i++] - '0');
          }
          out += static_cast<char>(v & 0xFF);
        } else {
          // Unknown escapes stay as they are, as in Python.
          out += '\\';
          out += e;
        }
    }
  }
  return out;
}

Integer from_signed(std::int64_t v) {
  Integer i;
  i.negative = v < 0;
  // Negated as unsigned because -v would overflow for the smallest int64: its magnitude, 2^63,
  // still comes out right. For -5 the cast gives 2^64 - 5, and 0 minus that is 5.
  i.magnitude = i.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  return i;
}

// Little-endian two's complement of any length (LONG1, LONG4).
Integer from_twos_complement(std::span<const std::byte> b) {
  Integer out;
  if (b.empty()) return out;
  out.negative = (static_cast<std::uint8_t>(b.back()) & 0x80) != 0;
  // Negation is inverting all bits and adding 1, done byte by byte with this carry. For 00 FF
  // (-256) the first byte gives FF + 1, so 0 and carry 1; the second gives 00 + 1, so the
  // magnitude is 0x100.
  unsigned carry = 1;
  for (std::size_t k = 0; k < b.size(); ++k) {
    unsigned byte = static_cast<std::uint8_t>(b[k]);
    if (out.negative) {
      byte = (~byte & 0xFFU) + carry;
      carry = byte >> 8;
      byte &= 0xFFU;
    }
    // Bytes beyond the eighth may only be zero padding after negation. 2^64 - 1 needs such a ninth
    // byte, 00, to stay positive and still fits; with 01 there it is 2^64 or more and is marked
    // too big.
    if (k < 8) {
      out.magnitude |= static_cast<std::uint64_t>(byte) << (8 * k);
    } else if (byte != 0) {
      out.too_big = true;
    }
  }
  // No partial magnitude is left beside too_big.
  if (out.too_big) out.magnitude = 0;
  if (out.magnitude == 0 && !out.too_big) out.negative = false;
  return out;
}

// Decimal text of INT and LONG (protocol 0): optional sign, digits, optional 'L'.
Integer parse_decimal(std::string_view text) {
  if (!text.empty() && text.back() == 'L') text.remove_suffix(1);
  Integer out;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    out.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) error("empty integer");
  for (char c : text) {
    if (c < '0' || c > '9') error("bad digit in integer");
    const unsigned d = static_cast<unsigned>(c - '0');
    // Remaining characters are still checked after an overflow, so a huge number with a stray
    // letter is an error and not merely too big.
    if (out.too_big) continue;
    // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next digit of
    // 5 gives exactly 2^64 - 1 and passes; for 6 the limit drops to 1844674407370955160 and the
    // number is too big.
    if (out.magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
      out.too_big = true;
      out.magnitude = 0;
    } else {
      out.magnitude = out.magnitude * 10 + d;
    }
  }
  // "-0" becomes plain zero, so zero has a single form.
  if (out.magnitude == 0 && !out.too_big) out.negative = false;
  return out;
}

// Serves one run, which moves the document out. pos_ stays within data_, and the last mark is
// never above the stack size, because pop and top stop at it; take and pop_mark depend on these
// two rules.
class Decoder {
 public:
  Decoder(std::span<const std::byte> data, const Limits& limits) : data_(data), limits_(limits) {}

  Document run() {
    for (;;) {
      const auto op = static_cast<std::uint8_t>(take(1)[0]);
      if (op == '.') {
        // The root must lie above any open MARK. Values left beneath it are not an error: two None
        // values and STOP give None.
        doc_.root = pop();
        if (pos_ != data_.size()) error("bytes after STOP");
        return std::move(doc_);
      }
      step(op);
    }
  }

 private:
  // ---- input
  std::span<const std::byte> take(std::uint64_t n) {
    // Compared by subtraction because n may be any 64-bit length from the input, and pos_ + n
    // could wrap around.
    if (n > data_.size() - pos_) error("pickle ends early");
    auto out = data_.subspan(pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return out;
  }
  // n must not exceed 8. The bytes 2C 01 give 0x2C | 0x01 << 8 = 300.
  std::uint64_t le(std::size_t n) {
    auto b = take(n);
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < n; ++k) v |= static_cast<std::uint64_t>(b[k]) << (8 * k);
    return v;
  }
  std::string_view as_chars(std::span<const std::byte> b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
  }
  // Returns the text without its newline, as a view into the input; a carriage return before it
  // would be kept.
  std::string_view line() {
    for (std::size_t k = pos_; k < data_.size(); ++k) {
      if (data_[k] == std::byte{'\n'}) {
        auto out = as_chars(data_.subspan(pos_, k - pos_));
        pos_ = k + 1;
        return out;
      }
    }
    error("pickle ends inside a text line");
  }

  // ---- stack
  std::size_t floor() const { return marks_.empty() ? 0 : marks_.back(); }
  // The one place where the stack grows, so max_stack holds for every opcode.
  void push(Value v) {
    if (stack_.size() >= limits_.max_stack) error("stack limit exceeded");
    stack_.push_back(v);
  }
  // Values below the last MARK are out of reach until that mark is removed, so an opcode cannot
  // consume part of an enclosing group.
  Value pop() {
    if (stack_.size() <= floor()) error("stack underflow");
    Value v = stack_.back();
    stack_.pop_back();
    return v;
  }
  // The reference ends with the next push or pop.
  Value& top() {
    if (stack_.size() <= floor()) error("stack underflow");
    return stack_.back();
  }
  // Items since the last MARK, which is removed.
  std::vector<Value> pop_mark() {
    if (marks_.empty()) error("no MARK on the stack");
    const std::size_t from = marks_.back();
    marks_.pop_back();
    // Copied in push order, so element 0 is the oldest item. The vector is empty when nothing
    // followed the MARK.
    std::vector<Value> items(stack_.begin() + static_cast<std::ptrdiff_t>(from), stack_.end());
    stack_.resize(from);
    return items;
  }

  // ---- values
  Value make_string(Kind kind, std::string s) {
    Value v;
    v.kind = kind;
    // The tables only grow during a decode, so an index stays good while a reference into them may
    // not.
    v.index = static_cast<std::uint32_t>(doc_.strings.size());
    doc_.strings.push_back(std::move(s));
    return v;
  }
  Value make_text(std::span<const std::byte> utf8) {
    // Surrogates are allowed because Python pickles a str with lone surrogates by encoding them
    // this way.
    if (!is_valid_utf8(utf8, /*allow_surrogates=*/true)) error("str is not valid UTF-8");
    return make_string(Kind::text, std::string(as_chars(utf8)));
  }
  Value make_bytes(std::span<const std::byte> b) { return make_string(Kind::bytes, std::string(as_chars(b))); }
  Value make_container(Kind kind, std::vector<Value> items = {}) {
    Value v;
    v.kind = kind;
    v.index = static_cast<std::uint32_t>(doc_.containers.size());
    doc_.containers.push_back(std::move(items));
    return v;
  }
  Value make_int(Integer i) {
    Value v;
    v.kind = Kind::integer;
    v.integer = i;
    return v;
  }
  Value make_bool(bool b) {
    Value v;
    v.kind = Kind::boolean;
    v.boolean = b;
    return v;
  }
  // Stands for an instance of some class: an empty container, with the class and its arguments
  // dropped.
  Value make_object() { return make_container(Kind::object); }
  // Checks the kind before the index is used, since for a string kind it would point into the
  // other table. The reference holds only until the next make_container, so callers add their
  // items at once.
  std::vector<Value>& items(const Value& v, Kind expected, const char* op) {
    if (v.kind != expected) error(std::string(op) + " on a value of the wrong kind");
    return doc_.containers[v.index];
  }

  // ---- memo
  void memo_put(std::uint64_t index) {
    // At the limit an existing entry may still be overwritten, as that does not make the memo
    // larger.
    if (memo_.size() >= limits_.max_memo && memo_.find(index) == memo_.end()) {
      error("memo limit exceeded");
    }
    // Stores the Value, not the contents. A list memoized while empty and filled later is
    // therefore seen filled by every later get, which is how pickles express shared and recursive
    // objects.
    memo_[index] = top();
  }
  void memo_get(std::uint64_t index) {
    auto it = memo_.find(index);
    if (it == memo_.end()) error("memo entry missing");
    push(it->second);
  }
  std::uint64_t line_index() {
    const Integer i = parse_decimal(line());
    if (!i.fits_unsigned()) error("bad memo index");
    return i.magnitude;
  }

  // ---- objects: only recognised by name, never resolved
  bool is_global(const Value& v, std::string_view module, std::string_view name) const {
    if (v.kind != Kind::global) return false;
    const std::string& s = doc_.strings[v.index];
    return s.size() == module.size() + 1 + name.size() && s.compare(0, module.size(), module) == 0 &&
           s[module.size()] == '\n' && s.compare(module.size() + 1, name.size(), name) == 0;
  }
  // Python 3 writes bytes for protocols below 3 as a call of _codecs.encode on Latin-1 text, and
  // empty bytes as a call of bytes with no arguments. These two are turned back into Kind::bytes;
  // any other call gives an opaque object.
  Value reduce(const Value& callable, const Value& args) {
    if (args.kind != Kind::tuple) error("REDUCE arguments are not a tuple");
    const auto& a = doc_.containers[args.index];
    if (is_global(callable, "_codecs", "encode") && a.size() == 2 && a[0].kind == Kind::text &&
        a[1].kind == Kind::text &&
        (doc_.strings[a[1].index] == "latin1" || doc_.strings[a[1].index] == "latin-1")) {
      return latin1_bytes(doc_.strings[a[0].index]);
    }
    if ((is_global(callable, "__builtin__", "bytes") || is_global(callable, "builtins", "bytes")) &&
        a.empty()) {
      return make_string(Kind::bytes, {});
    }
    return make_object();
  }
  // Undoes UTF-8 to get one byte per code point: C3 A9 becomes E9, while C4 80 is 0x100 and is
  // refused. The argument refers into doc_.strings, so the result is gathered in a separate string
  // and added to that table only after the last read.
  Value latin1_bytes(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      if (b < 0x80) {
        out += static_cast<char>(b);
        ++i;
      } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
        const unsigned cp = ((b & 0x1FU) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3FU);
        if (cp > 0xFF) error("latin1 text out of range");
        out += static_cast<char>(cp);
        i += 2;
      } else {
        error("latin1 text out of range");
      }
    }
    return make_string(Kind::bytes, std::move(out));
  }
  // The newline separates the parts, as is_global expects. Both views may point into doc_.strings,
  // so they are joined before make_string can move that table.
  Value global_from(std::string_view module, std::string_view name) {
    std::string s;
    s.reserve(module.size() + 1 + name.size());
    s.append(module).append(1, '\n').append(name);
    return make_string(Kind::global, std::move(s));
  }

  // A dict is a flat list of key, value, key, value, hence the even count. Repeated keys are all
  // kept in input order, so the reader of the document decides which one wins.
  void add_pairs(const Value& dict, std::vector<Value>&& pairs) {
    if (pairs.size() % 2 != 0) error("odd number of items for a dict");
    auto& d = items(dict, Kind::dict, "SETITEMS");
    d.insert(d.end(), pairs.begin(), pairs.end());
  }

  // Executes one opcode; its operands are taken from the input first, so run always continues at
  // the next opcode.
  void step(std::uint8_t op) {
    switch (op) {
      // --- framing and protocol
      case 0x80: {  // PROTO
        const auto v = static_cast<std::uint8_t>(take(1)[0]);
        // The number is checked but not remembered: opcodes of any protocol are accepted whatever
        // it says, and protocols 0 and 1 have no PROTO at all.
        if (v > 5) error("unsupported pickle protocol");
        break;
      }
      case 0x95: {  // FRAME: only a read-ahead hint; its length must fit
        const std::uint64_t n = le(8);
        if (n > data_.size() - pos_) error("frame runs past the end");
        break;
      }
      // --- constants
      case 'N': push(Value{}); break;
      case 0x88: push(make_bool(true)); break;
      case 0x89: push(make_bool(false)); break;
      // --- integers
      case 'I': {
        const std::string_view t = line();
        // Protocols 0 and 1 write False and True as I00 and I01; a plain I1 remains the integer 1.
        if (t == "00" || t == "01") {
          push(make_bool(t == "01"));
        } else {
          push(make_int(parse_decimal(t)));
        }
        break;
      }
      case 'L': push(make_int(parse_decimal(line()))); break;
      // Four bytes are signed: FB FF FF FF is -5. The one- and two-byte forms below are unsigned.
      case 'J': push(make_int(from_signed(static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4)))))); break;
      case 'K': push(make_int(from_signed(static_cast<std::int64_t>(le(1))))); break;
      case 'M': push(make_int(from_signed(static_cast<std::int64_t>(le(2))))); break;
      case 0x8a: push(make_int(from_twos_complement(take(le(1))))); break;
      case 0x8b: {
        const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4)));
        if (n < 0) error("negative LONG4 length");
        push(make_int(from_twos_complement(take(static_cast<std::uint64_t>(n)))));
        break;
      }
      // --- floats
      case 'F': {
        const std::string_view t = line();
        double d = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
        // The number must fill the whole line, so text left over after it is an error.
        if (r.ec != std::errc() || r.ptr != t.data() + t.size()) error("bad FLOAT text");
        Value v;
        v.kind = Kind::floating;
        v.floating = d;
        push(v);
        break;
      }
      case 'G': {
        auto b = take(8);
        std::uint64_t bits = 0;
        // The only big-endian field here, so le() does not serve: 3F F0 followed by six zero bytes
        // is 1.0.
        for (std::size_t k = 0; k < 8; ++k) bits = bits << 8 | static_cast<std::uint64_t>(b[k]);
        Value v;
        v.kind = Kind::floating;
        std::memcpy(&v.floating, &bits, sizeof bits);
        push(v);
        break;
      }
      // --- Python 2 byte strings
      case 'S': {
        std::string_view t = line();
        // The size test comes first: a lone quote equals itself at both ends, and size - 2 below
        // would wrap.
        if (t.size() < 2 || t.front() != t.back() || (t.front() != '\'' && t.front() != '"')) {
          error("STRING is not quoted");
        }
        push(make_string(Kind::bytes, decode_string_escapes(t.substr(1, t.size() - 2))));
        break;
      }
      case 'T': {
        const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4)));
        if (n < 0) error("negative BINSTRING length");
        push(make_bytes(take(static_cast<std::uint64_t>(n))));
        break;
      }
      case 'U': push(make_bytes(take(le(1)))); break;
      // --- bytes
      case 'B': push(make_bytes(take(le(4)))); break;
      case 'C': push(make_bytes(take(le(1)))); break;
      // take checks the 64-bit length against the input before anything is copied, so an oversized
      // length fails without an allocation.
      case 0x8e: push(make_bytes(take(le(8)))); break;
      // A bytearray; it becomes Kind::bytes, so the document does not tell the two apart.
      case 0x96: push(make_bytes(take(le(8)))); break;
      // --- text
      case 'V': push(make_string(Kind::text, decode_raw_unicode_escape(line()))); break;
      case 'X': push(make_text(take(le(4)))); break;
      case 0x8c: push(make_text(take(le(1)))); break;
      case 0x8d: push(make_text(take(le(8)))); break;
      // --- tuples
      case ')': push(make_container(Kind::tuple)); break;
      case 't': push(make_container(Kind::tuple, pop_mark())); break;
      case 0x85:
      case 0x86:
      case 0x87: {
        // 0x85, 0x86 and 0x87 mean one, two and three items.
        const std::size_t n = static_cast<std::size_t>(op - 0x84);
        std::vector<Value> t(n);
        // Filled from the back because the last item is on top: with 1 and then 2 pushed, t[1]
        // gets 2 first and t[0] gets 1.
        for (std::size_t k = n; k-- > 0;) t[k] = pop();
        push(make_container(Kind::tuple, std::move(t)));
        break;
      }
      // --- lists
      case ']': push(make_container(Kind::list)); break;
      case 'l': push(make_container(Kind::list, pop_mark())); break;
      case 'a': {
        const Value v = pop();
        items(top(), Kind::list, "APPEND").push_back(v);
        break;
      }
      case 'e': {
        // The items have to go first; only then is the list beneath the MARK on top. This order
        // recurs in the dict and set opcodes.
        auto added = pop_mark();
        auto& l = items(top(), Kind::list, "APPENDS");
        l.insert(l.end(), added.begin(), added.end());
        break;
      }
      // --- dicts
      case '}': push(make_container(Kind::dict)); break;
      case 'd': {
        auto pairs = pop_mark();
        if (pairs.size() % 2 != 0) error("odd number of items for a dict");
        push(make_container(Kind::dict, std::move(pairs)));
        break;
      }
      case 's': {
        // The value was pushed after the key, so it comes off first.
        const Value value = pop();
        const Value key = pop();
        add_pairs(top(), {key, value});
        break;
      }
      case 'u': {
        auto pairs = pop_mark();
        add_pairs(top(), std::move(pairs));
        break;
      }
      // --- sets
      case 0x8f: push(make_container(Kind::set)); break;
      case 0x90: {
        auto added = pop_mark();
        auto& s = items(top(), Kind::set, "ADDITEMS");
        // Duplicates are not removed, so a set may list an equal value twice.
        s.insert(s.end(), added.begin(), added.end());
        break;
      }
      case 0x91: push(make_container(Kind::set, pop_mark())); break;
      // --- stack manipulation
      case '(':
        if (marks_.size() >= limits_.max_marks) error("nesting limit exceeded");
        marks_.push_back(stack_.size());
        break;
      case '0':
        // With nothing above the last MARK, POP removes the mark itself; with no mark either,
        // pop_mark reports the error.
        if (stack_.size() > floor()) {
          stack_.pop_back();
        } else {
          pop_mark();
        }
        break;
      case '1': pop_mark(); break;
      // Copies the Value only: both entries refer to the same container, and adding to one shows
      // in the other.
      case '2': push(top()); break;
      // --- memo
      case 'p': memo_put(line_index()); break;
      case 'q': memo_put(le(1)); break;
      case 'r': memo_put(le(4)); break;
      // MEMOIZE carries no index and uses the number of entries so far, as Python does.
      case 0x94: memo_put(memo_.size()); break;
      case 'g': memo_get(line_index()); break;
      case 'h': memo_get(le(1)); break;
      case 'j': memo_get(le(4)); break;
      // --- globals and instances: names only, nothing is resolved or called
      case 'c': {
        // Read in two statements because the module line comes before the name line, and the order
        // of evaluation of call arguments is not fixed.
        const std::string_view module = line();
        const std::string_view name = line();
        push(global_from(module, name));
        break;
      }
      case 0x93: {
        // Pushed module first, so the name is popped first.
        const Value name = pop();
        const Value module = pop();
        if (name.kind != Kind::text || module.kind != Kind::text) error("STACK_GLOBAL needs two str");
        push(global_from(doc_.strings[module.index], doc_.strings[name.index]));
        break;
      }
      case 'R': {
        const Value args = pop();
        const Value callable = pop();
        push(reduce(callable, args));
        break;
      }
      case 0x81: {  // NEWOBJ
        const Value args = pop();
        pop();  // the class
        if (args.kind != Kind::tuple) error("NEWOBJ arguments are not a tuple");
        push(make_object());
        break;
      }
      case 0x92: {  // NEWOBJ_EX
        const Value kwargs = pop();
        const Value args = pop();
        pop();  // the class
        if (args.kind != Kind::tuple || kwargs.kind != Kind::dict) error("bad NEWOBJ_EX arguments");
        push(make_object());
        break;
      }
      case 'b': {  // BUILD: the state would be applied to the object; it is dropped
        pop();
        // Called only for its check: the object that stays must exist above the last MARK.
        top();
        break;
      }
      case 'i': {  // INST
        // The two lines name the module and the class. They must be consumed although unused, or
        // their text would be run as opcodes.
        line();
        line();
        pop_mark();
        push(make_object());
        break;
      }
      case 'o': {  // OBJ
        auto parts = pop_mark();
        // The class is the first item after the MARK and the arguments follow it, so an empty
        // group is malformed.
        if (parts.empty()) error("OBJ without a class");
        push(make_object());
        break;
      }
      default:
        // PERSID, BINPERSID, EXT1/2/4, NEXT_BUFFER, READONLY_BUFFER need outside help;
        // anything else is not an opcode.
        error("unsupported opcode " + std::to_string(op));
    }
  }

  std::span<const std::byte> data_;
  // Held by reference, so the Limits must outlive the Decoder.
  const Limits& limits_;
  std::size_t pos_ = 0;
  std::vector<Value> stack_;
  // The stack size at each open MARK, innermost last.
  std::vector<std::size_t> marks_;
  // A map because the input chooses the indices: one entry numbered four billion costs no more
  // than one numbered zero.
  std::unordered_map<std::uint64_t, Value> memo_;
  Document doc_;
};

}  // namespace

Result<Document> decode(std::span<const std::byte> data, const Limits& limits) {
  // The Decoder lives only for this expression; the document has been moved out of it by the time
  // it is destroyed.
  try {
    return Decoder(data, limits).run();
  } catch (const DecodeError& e) {
    return fail(e.message);
  } catch (const std::bad_alloc&) {
    return fail("out of memory while decoding a pickle");
  }
}

}  // namespace quillfen::recording::packet::pickle
