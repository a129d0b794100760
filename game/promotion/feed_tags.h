#pragma once
// Cuts the values of a feed document out by tag word, without parsing it as XML.

#include <string>
#include <vector>

namespace stablestyle {

// The values of every element whose opening tag begins with "<" + tag, in document order: the
// text behind the first ">" after the opening up to the next "</" + tag, verbatim (attributes
// skipped, nothing trimmed or decoded, nested markup kept). An entry without its closing tag,
// or an opening tag that never ends, ends the list without being added.
std::vector<std::string> feedTagValues(const std::string& document, const std::string& tag);

}  // namespace stablestyle
