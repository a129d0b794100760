// Feeds arbitrary documents to the feed's tag extraction. The input's first line is the tag
// word, the rest the document. Every value must be the text between an opening tag's ">" and
// the next closing tag, in document order, holding no closing tag itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "promotion/feed_tags.h"

namespace {

void check(bool promise) {
  if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string tag = input.substr(0, newline);
  const std::string document = newline == std::string::npos ? "" : input.substr(newline + 1);
  const std::string open = "<" + tag;
  const std::string close = "</" + tag;

  std::size_t p = 0;
  for (const std::string& value : stablestyle::feedTagValues(document, tag)) {
    check(value.find(close) == std::string::npos);
    const std::size_t tagAt = document.find(open, p);
    check(tagAt != std::string::npos);
    const std::size_t valueAt = document.find('>', tagAt) + 1;
    check(valueAt != 0 && document.compare(valueAt, value.size(), value) == 0);
    p = valueAt + value.size();
    check(document.compare(p, close.size(), close) == 0);
  }
  return 0;
}
