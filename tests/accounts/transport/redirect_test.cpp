#include "accounts/transport/redirect.h"

#include <gtest/gtest.h>

namespace orlocal::accounts {
namespace {

Answer<std::optional<std::string>> sentOn(const std::string& url, const std::string& location, int status = 301,
                                          std::string_view method = "PROPFIND") {
  return redirectOf(url, method, {status, {{"Location", location}}, "", url});
}

TEST(Redirect, LeadsToAnAddressThatIsWholeAndWithoutUser) {
  EXPECT_EQ(sentOn("https://h/a/b", "/c/#part"), "https://h/c/");
  EXPECT_EQ(sentOn("https://h/a/b", "c"), "https://h/a/c");
  EXPECT_EQ(sentOn("http://h/a", "https://ann:secret@other/c"), "https://other/c");
}

TEST(Redirect, LeadsNowhereWhenItIsNone) {
  EXPECT_EQ(sentOn("https://h/a", "/c", 300), std::nullopt);
  EXPECT_EQ(sentOn("https://h/a", "/c", 201), std::nullopt);
  EXPECT_EQ(sentOn("https://h/a", "/c", 303, "PUT"), std::nullopt);
  EXPECT_EQ(sentOn("https://h/a", "/c", 303, "GET"), "https://h/c");
  EXPECT_EQ(redirectOf("https://h/a", "GET", {301, {}, "", ""}), std::nullopt);
}

TEST(Redirect, NeverLeavesTls) {
  for (const char* target : {"http://h/a", "HTTP://h/", "http://other/", "//"}) {
    const auto sent = sentOn("https://h/a", target);
    ASSERT_FALSE(sent) << target;
    EXPECT_EQ(sent.error().trouble, Trouble::kUntrusted);
  }
}

TEST(Redirect, DoesNotTellAPasswordInItsSentence) {
  const auto sent = sentOn("https://h/a?token=geheim", "http://ann:geheim@other/b?c=geheim");
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error().message, "https://h/a leads to http://other/b, where we do not go.");
}

}  // namespace
}  // namespace orlocal::accounts
