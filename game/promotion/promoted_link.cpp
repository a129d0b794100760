/*
 * Decides whether a link may leave the game and, if so, sends it out. openPromotedLink asks
 * isOpenableLink first, so a refused link ends in a log warning and never reaches leaveGame.
 */
#include "promotion/promoted_link.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "services/way_out.h"
#include "stage/stage.h"

namespace stablestyle {

namespace {

constexpr std::array<std::string_view, 3> kOpenableSchemes = {"http", "https", "market"};

std::string lowerScheme(const std::string& link) {
  const std::size_t colon = link.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = link.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

// A line break, a tab or any other control character (DEL included); bytes of UTF-8 are not.
bool hasControlCharacter(const std::string& link) {
  return std::any_of(link.begin(), link.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the test below
    // 0x20. The cast makes it 195.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

bool isOpenableLink(const std::string& link) {
  if (hasControlCharacter(link)) return false;
  const std::string scheme = lowerScheme(link);
  return std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) !=
         kOpenableSchemes.end();
}

bool openPromotedLink(stage::Stage& stage, const std::string& link) {
  if (!isOpenableLink(link)) {
    stage.log().warning("promotion link not opened (scheme or characters not allowed): %s",
                        link.c_str());
    return false;
  }
  leaveGame(stage, link);
  return true;
}

}  // namespace stablestyle
