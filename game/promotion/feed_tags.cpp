/*
 * Collects tag values in one forward pass of plain text searches.
 */
#include "promotion/feed_tags.h"

namespace stablestyle {

std::vector<std::string> feedTagValues(const std::string& document, const std::string& tag) {
  std::vector<std::string> values;
  const std::string open = "<" + tag;
  const std::string close = "</" + tag;
  std::size_t p = 0;
  while (true) {
    const std::size_t tagAt = document.find(open, p);
    if (tagAt == std::string::npos) return values;
    const std::size_t gt = document.find('>', tagAt);
    if (gt == std::string::npos) return values;
    const std::size_t valueAt = gt + 1;
    const std::size_t closeAt = document.find(close, valueAt);
    if (closeAt == std::string::npos) return values;
    // For the tag "link" in "<link>a</link>", the ">" is at 5, the value starts at 6 and the
    // closing tag at 7, so one character is copied.
    values.push_back(document.substr(valueAt, closeAt - valueAt));
    p = closeAt;
  }
}

}  // namespace stablestyle
