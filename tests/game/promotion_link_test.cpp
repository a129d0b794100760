// Which promotion links may reach the URL opener.

#include <gtest/gtest.h>

#include "promotion/promoted_link.h"

namespace {

struct LinkCase {
  const char* link;
  bool openable;
};

class PromotionLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(PromotionLink, OnlyWebAndStoreSchemesAreOpenable) {
  EXPECT_EQ(stablestyle::isOpenableLink(GetParam().link), GetParam().openable) << GetParam().link;
}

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
                      LinkCase{"//example.org/app", false}, LinkCase{"", false}));

}  // namespace
