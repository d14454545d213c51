#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plist/value.h"

namespace eng {

// XML property lists: a <plist> element holding one value, written with the
// elements dict (alternating <key> and value), array, string, integer, real,
// true, false, data (base64) and date (ISO 8601, "2024-03-01T12:00:00Z").
// Integers are 64-bit; containers nest at most kMaxPlistDepth deep.
constexpr int kMaxPlistDepth = 256;

// The value of the document, or nullopt, one log line and a reason (with
// the line) in error for anything malformed: bad XML, unknown elements, a
// key without a value, bad base64, integers out of range, too deep a
// nesting. Never throws.
std::optional<Value> parsePlist(std::string_view xml, std::string& error);
std::optional<Value> parsePlist(std::string_view xml);
// As parsePlist without the log line, for readers that name the file and
// the reason in a line of their own.
std::optional<Value> parsePlistQuietly(std::string_view xml, std::string& error);

// As parsePlist, from a file; the one log line of a failure names the file.
std::optional<Value> loadPlistFile(const std::string& path, std::string& error);
std::optional<Value> loadPlistFile(const std::string& path);
// A file from the app's assets (eng::Files).
std::optional<Value> loadPlistAsset(const std::string& name, std::string& error);
std::optional<Value> loadPlistAsset(const std::string& name);

// The value as a plist document that parsePlist reads back equal. A property
// list has no null: null elements and entries are left out.
std::string writePlist(const Value& value);

}  // namespace eng
