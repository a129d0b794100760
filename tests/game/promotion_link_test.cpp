// Which promotion links may reach the URL opener.

#include <gtest/gtest.h>

#include "promotion/promoted_link.h"

namespace {

// The link is a C string that ends at its first zero byte, so a zero byte inside a link cannot be
// tested through this table.
struct LinkCase {
  const char* link;
  bool openable;
};

class PromotionLink : public ::testing::TestWithParam<LinkCase> {};

// The link is printed on failure because the generated case names carry just an index.
TEST_P(PromotionLink, OnlyWebAndStoreSchemesWithoutControlCharactersAreOpenable) {
  EXPECT_EQ(stablestyle::isOpenableLink(GetParam().link), GetParam().openable) << GetParam().link;
}

// The scheme is compared whole and without regard to case: "HTTPS:" and "Market:" pass, "httpx:"
// does not. "market:" needs no slashes after it. A leading space is refused rather than trimmed,
// and a link without a scheme is refused too. Bytes above DEL, as in the last case, are not
// control characters.
INSTANTIATE_TEST_SUITE_P(
    Schemes, PromotionLink,
    ::testing::Values(LinkCase{"http://example.org/app", true},
                      LinkCase{"https://play.example.org/store/apps/details?id=a.b", true},
                      LinkCase{"HTTPS://EXAMPLE.ORG/", true},
                      LinkCase{"market://details?id=org.example.ponies", true},
                      LinkCase{"Market:details?id=x", true}, LinkCase{"file:///etc/passwd", false},
                      LinkCase{"javascript:alert(1)", false},
                      LinkCase{"intent://scan/#Intent;scheme=zxing;end", false},
                      LinkCase{"content://contacts/people/1", false},
                      LinkCase{"httpx://example.org", false},
                      LinkCase{" http://example.org", false}, LinkCase{"example.org/app", false},
                      LinkCase{"//example.org/app", false}, LinkCase{"", false},
                      // A control character anywhere (a line break, a tab, DEL) is refused.
                      LinkCase{"https://example.org/app\nmarket://details?id=x", false},
                      LinkCase{"market://details?id=x\r", false},
                      LinkCase{"http://example.org/\tapp", false},
                      LinkCase{"http://example.org/\x7f", false},
                      LinkCase{"https://example.org/caf\xc3\xa9", true}));

}  // namespace
