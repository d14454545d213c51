/*
 * Reads XML property lists into Value trees and writes them back as text. Reader checks the outer
 * plist element, then descends through value, dict and array; the first problem stops the descent
 * and comes out as a message with its line number. parsePlistQuietly is the base of all the
 * reading functions and does not log. The others add logging, file reading or asset lookup around
 * it. Writing walks the tree the same way, with one tab of indent for each level.
 */
#include "plist/plist.h"

#include "base/base64.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <pugixml.hpp>

#include "base/files.h"
#include "base/log.h"

namespace eng {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Setting bit 0x20 folds ASCII case. It also merges some punctuation, which does no harm here
// because one side is always a word made of letters.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes into the alphabet. The
// reserve rounds up to whole groups: 4 bytes need 8 characters.
std::string encodeBase64(const Value::Data& data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kBase64Alphabet[(n >> shift) & 63];
  }
  size_t rest = data.size() - i;
  // One byte left over gives two characters and "==", two bytes give three and "=". The single
  // byte "M" becomes "TQ==".
  if (rest > 0) {
    uint32_t n = uint32_t{data[i]} << 16;
    if (rest == 2) n |= uint32_t{data[i + 1]} << 8;
    out += kBase64Alphabet[(n >> 18) & 63];
    out += kBase64Alphabet[(n >> 12) & 63];
    out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// "YYYY-MM-DDTHH:MM:SSZ"
bool isIsoDate(std::string_view s) {
  // A 0 stands for any digit and other characters must match exactly. Only the shape is tested, so
  // month 99 passes.
  static constexpr std::string_view kShape = "0000-00-00T00:00:00Z";
  if (s.size() != kShape.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (kShape[i] == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != kShape[i]) return false;
  }
  return true;
}

// Reads one text. The methods that read values return nullopt on failure and leave the details in
// errorLine_ and errorText_, which document turns into the caller's message.
class Reader {
 public:
  explicit Reader(std::string_view src) : src_(src) {}

  std::optional<Value> document(std::string* error) {
    pugi::xml_document doc;
    // Whitespace-only text is normally dropped by the parser. The extra flag keeps it where it is
    // an element's only content, so a string made of spaces survives.
    auto flags = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result = doc.load_buffer(src_.data(), src_.size(), flags, pugi::encoding_auto);
    if (!result) {
      return fail(error, lineAt(result.offset), std::string("bad XML: ") + result.description());
    }
    pugi::xml_node root;
    for (pugi::xml_node child : doc.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        if (!trim(child.value()).empty()) return failAt(error, child, "text outside the <plist> element");
        continue;
      }
      if (child.type() != pugi::node_element) continue;
      if (root) return failAt(error, child, "more than one top-level element");
      root = child;
    }
    if (!root) return fail(error, 1, "no <plist> element");
    if (std::strcmp(root.name(), "plist") != 0) {
      return failAt(error, root, std::string("the top element is <") + root.name() + ">, not <plist>");
    }
    pugi::xml_node item;
    for (pugi::xml_node child : root.children()) {
      if (!isIgnorable(child, &item)) return failAt(error, child, "text inside <plist>");
      if (child.type() != pugi::node_element) continue;
      // isIgnorable stores just the first element in item, so any element that differs from it is
      // a second value.
      if (item != child) return failAt(error, child, "more than one value inside <plist>");
    }
    if (!item) return failAt(error, root, "empty <plist>");
    std::optional<Value> v = value(item, 0);
    // The nested readers only recorded the problem; here it gets its line prefix and reaches the
    // caller.
    if (!v) return fail(error, errorLine_, errorText_);
    return v;
  }

 private:
  // Returns nullopt so that a caller can report and leave in one statement. A null error pointer
  // is accepted and the message dropped.
  std::optional<Value> fail(std::string* error, int line, const std::string& text) {
    if (error) *error = "line " + std::to_string(line) + ": " + text;
    return std::nullopt;
  }
  std::optional<Value> failAt(std::string* error, pugi::xml_node node, const std::string& text) {
    return fail(error, lineOf(node), text);
  }
  // Records the first problem found while reading values.
  std::nullopt_t problem(pugi::xml_node node, std::string text) {
    // Callers pass the nullopt straight up without reading on, so a later problem cannot replace
    // this one.
    errorLine_ = lineOf(node);
    errorText_ = std::move(text);
    return std::nullopt;
  }

  // Lines count from 1: an offset just after the first line feed gives 2. A negative offset, which
  // pugixml uses for an unknown position, gives 1, and one past the end is cut to the text's size.
  int lineAt(ptrdiff_t offset) const {
    if (offset < 0) return 1;
    size_t end = std::min(static_cast<size_t>(offset), src_.size());
    return 1 + static_cast<int>(std::count(src_.begin(), src_.begin() + static_cast<ptrdiff_t>(end), '\n'));
  }
  int lineOf(pugi::xml_node node) const { return lineAt(node.offset_debug()); }

  // Whitespace between elements is layout; comments and the like are dropped
  // by the XML reader already. The first element seen goes to *element.
  static bool isIgnorable(pugi::xml_node node, pugi::xml_node* element) {
    if (node.type() == pugi::node_element) {
      if (!*element) *element = node;
      return true;
    }
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      return trim(node.value()).empty();
    }
    return true;
  }

  // The character content of a leaf element; nullopt if it has child elements.
  std::optional<std::string> text(pugi::xml_node node) {
    std::string out;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        // Plain text and CDATA sections may alternate within one element, so the pieces are joined
        // in order. Nothing is trimmed here; callers that want it trimmed do so themselves.
        out += child.value();
      } else if (child.type() == pugi::node_element) {
        return problem(child, std::string("<") + child.name() + "> inside <" + node.name() + ">");
      }
    }
    return out;
  }

  // Reads any element according to its name. depth is the number of containers around the node, so
  // a leaf directly inside plist has depth 0.
  std::optional<Value> value(pugi::xml_node node, int depth) {
    std::string_view name = node.name();
    if (name == "dict" || name == "array") {
      // Bounds the recursion between value, dict and array, so that deeply nested input gives an
      // error and does not exhaust the stack. A container at exactly kMaxPlistDepth is still
      // accepted.
      if (depth + 1 > kMaxPlistDepth) {
        return problem(node, "containers nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
      }
      return name == "dict" ? dict(node, depth + 1) : array(node, depth + 1);
    }
    if (name == "true" || name == "false") {
      auto t = text(node);
      if (!t) return std::nullopt;
      // Both the empty form and a pair of tags with only whitespace between them are accepted.
      if (!trim(*t).empty()) return problem(node, std::string("text inside <") + node.name() + ">");
      return Value(name == "true");
    }
    auto t = text(node);
    if (!t) return std::nullopt;
    // Strings keep their surrounding whitespace, unlike the numbers and dates, which are trimmed
    // first.
    if (name == "string") return Value(std::move(*t));
    if (name == "integer") return integer(node, trim(*t));
    if (name == "real") return real(node, trim(*t));
    if (name == "data") {
      auto bytes = eng::decodeBase64(*t);
      if (!bytes) return problem(node, "bad base64 in <data>");
      return Value::data(std::move(*bytes));
    }
    if (name == "date") {
      std::string_view iso = trim(*t);
      if (!isIsoDate(iso)) return problem(node, "bad date \"" + std::string(iso) + "\"");
      return Value::date(std::string(iso));
    }
    // dict handles its own keys, so this is reached for a key in an array or directly inside
    // plist.
    if (name == "key") return problem(node, "<key> outside a <dict>");
    return problem(node, "unknown element <" + std::string(name) + ">");
  }

  // from_chars understands a minus but not a plus, so the plus is removed by hand. That would let
  // "+-5" through as -5, which the last condition below refuses. Trailing characters, as in "12a",
  // and an empty text are errors, and so is a value that does not fit in 64 signed bits.
  std::optional<Value> integer(pugi::xml_node node, std::string_view t) {
    std::string_view digits = t;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int64_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec == std::errc::result_out_of_range) {
      return problem(node, "integer out of range: " + std::string(t));
    }
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
        (digits.front() == '-' && t.front() == '+')) {
      return problem(node, "bad integer \"" + std::string(t) + "\"");
    }
    return Value(n);
  }

  // The sign is taken off first so that it works alike for numbers and the words for infinity; it
  // is ignored for NaN. A second minus, as in "--5", would be accepted by from_chars and is
  // therefore refused explicitly. A number too large for a double, such as 1e999, is an error and
  // does not become infinity.
  std::optional<Value> real(pugi::xml_node node, std::string_view t) {
    std::string_view body = t;
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
      negative = body.front() == '-';
      body.remove_prefix(1);
    }
    if (equalsIgnoreCase(body, "nan")) return Value(std::numeric_limits<double>::quiet_NaN());
    if (equalsIgnoreCase(body, "inf") || equalsIgnoreCase(body, "infinity")) {
      double inf = std::numeric_limits<double>::infinity();
      return Value(negative ? -inf : inf);
    }
    double d = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
    if (ec == std::errc::result_out_of_range) return problem(node, "real out of range: " + std::string(t));
    if (ec != std::errc() || end != body.data() + body.size() || body.empty() || body.front() == '-') {
      return problem(node, "bad real \"" + std::string(t) + "\"");
    }
    return Value(negative ? -d : d);
  }

  // depth already includes this array, so it is passed on to the items unchanged. One bad item
  // makes the whole array fail.
  std::optional<Value> array(pugi::xml_node node, int depth) {
    Value::Array items;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        if (!trim(child.value()).empty()) return problem(child, "text inside <array>");
        continue;
      }
      if (child.type() != pugi::node_element) continue;
      auto v = value(child, depth);
      if (!v) return std::nullopt;
      items.push_back(std::move(*v));
    }
    return Value(std::move(items));
  }

  // Alternates between two states: with key unset the next element must be a key, and with key set
  // it must be a value. Ending while a key is still waiting is an error.
  std::optional<Value> dict(pugi::xml_node node, int depth) {
    Value::Dict entries;
    std::optional<std::string> key;
    pugi::xml_node keyNode;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        if (!trim(child.value()).empty()) return problem(child, "text inside <dict>");
        continue;
      }
      if (child.type() != pugi::node_element) continue;
      bool isKey = std::strcmp(child.name(), "key") == 0;
      if (!key) {
        if (!isKey) return problem(child, std::string("<") + child.name() + "> where a <key> belongs");
        key = text(child);
        if (!key) return std::nullopt;
        // Remembered so that a missing value is reported at the line of its key and not at the
        // element that follows.
        keyNode = child;
        continue;
      }
      if (isKey) return problem(keyNode, "key \"" + *key + "\" has no value");
      auto v = value(child, depth);
      if (!v) return std::nullopt;
      // A repeated key keeps its first place and takes the later value.
      entries.set(std::move(*key), std::move(*v));
      // Moving the string out leaves the optional engaged, so without the reset the next key
      // element would be taken for a missing value.
      key.reset();
    }
    if (key) return problem(keyNode, "key \"" + *key + "\" has no value");
    return Value(std::move(entries));
  }

  // A view of the caller's text, used for parsing and for counting lines; the text must outlive
  // the reader.
  std::string_view src_;
  int errorLine_ = 1;
  std::string errorText_;
};

void appendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // A literal carriage return would be read back as a line feed.
      case '\r':
        out += "&#13;";
        break;
      default:
        // Other control characters become numeric references, so byte 1 is written as "&#1;". The
        // cast to unsigned keeps bytes of 0x80 and above, such as UTF-8 sequences, out of this
        // branch.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        } else {
          out += c;
        }
    }
  }
}

// to_chars without a precision gives the shortest text that reads back as the same double, which
// fits easily in the buffer. A whole value such as 1.0 comes out as "1"; the real element around
// it preserves its type. The special words are ones that Reader accepts.
std::string realText(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "+infinity" : "-infinity";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, result.ptr);
}

void write(std::string& out, const Value& v, int indent) {
  std::string pad(static_cast<size_t>(indent), '\t');
  switch (v.type()) {
    case Value::Type::Null:
      // The format has no null, so nothing is written. In an array the following items move up by
      // one place.
      return;
    case Value::Type::Bool:
      out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n");
      return;
    case Value::Type::Integer:
      out += pad + "<integer>" + std::to_string(v.asInt()) + "</integer>\n";
      return;
    case Value::Type::Real:
      out += pad + "<real>" + realText(v.asDouble()) + "</real>\n";
      return;
    case Value::Type::String:
      out += pad + "<string>";
      appendEscaped(out, v.asString());
      out += "</string>\n";
      return;
    case Value::Type::Data:
      out += pad + "<data>" + encodeBase64(v.asData()) + "</data>\n";
      return;
    case Value::Type::Date:
      out += pad + "<date>";
      appendEscaped(out, v.asDate());
      out += "</date>\n";
      return;
    case Value::Type::Array:
      out += pad + "<array>\n";
      for (const Value& item : v.asArray()) write(out, item, indent + 1);
      out += pad + "</array>\n";
      return;
    case Value::Type::Dict:
      out += pad + "<dict>\n";
      for (const auto& [key, item] : v.asDict()) {
        // The key has to go along with its null value, since a key without a value would make the
        // dictionary unreadable.
        if (item.isNull()) continue;
        out += pad + "\t<key>";
        appendEscaped(out, key);
        out += "</key>\n";
        write(out, item, indent + 1);
      }
      out += pad + "</dict>\n";
      return;
  }
}

}  // namespace

// Leaves logging to the caller, which can add context such as a file name. Exceptions are turned
// into an ordinary failure with a reason.
std::optional<Value> parsePlistQuietly(std::string_view xml, std::string& error) {
  try {
    return Reader(xml).document(&error);
  } catch (const std::exception& e) {  // allocation failures inside the XML reader
    error = std::string("cannot read: ") + e.what();
    return std::nullopt;
  }
}

std::optional<Value> parsePlist(std::string_view xml) {
  std::string error;
  return parsePlist(xml, error);
}

// error is written only on failure; after a success it keeps whatever it held before.
std::optional<Value> parsePlist(std::string_view xml, std::string& error) {
  std::string reason;
  std::optional<Value> v = parsePlistQuietly(xml, reason);
  if (!v) {
    logf("plist: %s", reason.c_str());
    error = reason;
  }
  return v;
}

std::optional<Value> loadPlistFile(const std::string& path) {
  std::string error;
  return loadPlistFile(path, error);
}

// A failed read and a failed parse both leave their text in reason and v empty, so a single log
// line with the path covers the two cases.
std::optional<Value> loadPlistFile(const std::string& path, std::string& error) {
  std::string reason;
  auto bytes = readFileBytes(path, FileKind::Document, &reason);
  std::optional<Value> v;
  if (bytes) {
    v = parsePlistQuietly(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), reason);
  }
  if (!v) {
    logf("plist: %s: %s", path.c_str(), reason.c_str());
    error = reason;
  }
  return v;
}

// Only resolves the asset name to a path; failures are logged and returned by loadPlistFile.
std::optional<Value> loadPlistAsset(const std::string& name, std::string& error) {
  return loadPlistFile(Files::instance().assetPath(name), error);
}

std::optional<Value> loadPlistAsset(const std::string& name) {
  std::string error;
  return loadPlistAsset(name, error);
}

// The root value starts at indent 0, level with the plist element around it.
std::string writePlist(const Value& value) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  write(out, value, 0);
  out += "</plist>\n";
  return out;
}

}  // namespace eng
