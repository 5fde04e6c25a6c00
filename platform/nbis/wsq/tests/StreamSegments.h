// A small WSQ segment splitter and joiner for the tests: cuts a stream into its marker segments (a block
// segment keeps its entropy-coded data and restart markers), so tests can reorder, drop, add or change them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sarn::wsq::test {

struct Segment {
  std::uint8_t marker = 0;
  std::vector<std::uint8_t> bytes;  // from the 0xFF of the marker to just before the next segment

  // The bytes after the length field, up to the segment's declared end.
  std::vector<std::uint8_t> Payload() const {
    const std::size_t length = (std::size_t{bytes[2]} << 8) | bytes[3];
    return std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 2 + static_cast<std::ptrdiff_t>(length));
  }
};

inline bool IsRestart(std::uint8_t marker) { return marker >= 0xB0 && marker <= 0xB7; }

inline std::vector<Segment> SplitSegments(const std::vector<std::uint8_t>& stream) {
  std::vector<Segment> segments;
  std::size_t at = 0;
  while (at + 1 < stream.size()) {
    Segment segment;
    segment.marker = stream[at + 1];
    std::size_t end = at + 2;
    if (segment.marker != 0xA0 && segment.marker != 0xA1) {
      end += (std::size_t{stream[at + 2]} << 8) | stream[at + 3];
    }
    if (segment.marker == 0xA3) {  // entropy data runs to the next marker that is not a restart
      while (end + 1 < stream.size() &&
             !(stream[end] == 0xFF && stream[end + 1] != 0x00 && !IsRestart(stream[end + 1]))) {
        ++end;
      }
    }
    segment.bytes.assign(stream.begin() + static_cast<std::ptrdiff_t>(at),
                         stream.begin() + static_cast<std::ptrdiff_t>(end));
    segments.push_back(std::move(segment));
    at = end;
  }
  return segments;
}

inline std::vector<std::uint8_t> JoinSegments(const std::vector<Segment>& segments) {
  std::vector<std::uint8_t> stream;
  for (const Segment& s : segments) stream.insert(stream.end(), s.bytes.begin(), s.bytes.end());
  return stream;
}

inline Segment MakeSegment(std::uint8_t marker, const std::vector<std::uint8_t>& payload) {
  Segment s;
  s.marker = marker;
  const std::size_t length = payload.size() + 2;
  s.bytes = {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)};
  s.bytes.insert(s.bytes.end(), payload.begin(), payload.end());
  return s;
}

inline Segment MakeComment(const std::string& text) {
  return MakeSegment(0xA8, std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::vector<std::uint8_t> Markers(const std::vector<Segment>& segments) {
  std::vector<std::uint8_t> markers;
  for (const Segment& s : segments) markers.push_back(s.marker);
  return markers;
}

}  // namespace sarn::wsq::test
